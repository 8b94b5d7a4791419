// Files no well-behaved program writes (tests/hostile/fixtures, see its README), each
// loaded end to end with the outcome the user should see: a message, a quiet return
// to the name prompt or the menu, or a load that reads what it can.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/files_script.h"
#include "hostile_script.h"
#include "screen/graphics_services.h"
#include "screen/image_store.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kFixtureRecord = 16;
const std::string kDisplay = ChooseItem(selection::kDisplayImage);
const std::string kNotFound = "File not found - try again [y/n] ?";
const std::string kIllegal = "Illegal data in header - try again [y/n] ?";
const std::string kPrompt = "Enter filename:";

const fs::path kFixtures = fs::path(__FILE__).parent_path() / "fixtures";

std::string Fixture(const std::string& name) {
  std::ifstream in(kFixtures / name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies NAME.HDR and, when there is one, NAME.DAT into the session.
void CopyImage(const HeadlessSession& session, const std::string& name) {
  session.WriteFile(name + ".HDR", Fixture(name + ".HDR"));
  if (fs::exists(kFixtures / (name + ".DAT"))) {
    session.WriteFile(name + ".DAT", Fixture(name + ".DAT"));
  }
}

int FixturePixel(int line, int pixel) {
  return (line * 7 + pixel * 3) % 256;
}

void ExpectStoreRow(int row, int width, int line) {
  std::array<std::uint8_t, 512> bytes{};
  FetchImageRow(bytes, row, width, 0, width);
  for (int p = 0; p < width; ++p) {
    ASSERT_EQ(bytes[p], FixturePixel(line, p)) << "row " << row << " pixel " << p;
  }
}

std::string DialogText(int row) {
  return Cells(row, kDialogColumn, 45);
}
std::string Padded(const std::string& text) {
  return text + std::string(45 - text.size(), ' ');
}

TEST(HostileHeaders, RefusedWithTheirMessageAndNothingLoaded) {
  struct Case {
    const char* name;
    std::string shown;  // the dialog row after the load was asked for
  };
  const Case cases[] = {
      // A field that is not a signed integer: the name is asked for again, no message.
      {"LETTERS", kPrompt},
      {"SIGNMID", kPrompt},
      {"TWOSIGNS", kPrompt},
      {"BINARY", kPrompt},
      // Numbers the image cannot have.
      {"HUGE", kIllegal},
      {"NEGATIVE", kIllegal},
      {"ZERO", kIllegal},
      {"BIGPAD", kIllegal},
      {"LONGLINE", kIllegal},
      // A good header whose data file is missing: the load has nothing to read.
      {"NODATA", kNotFound},
  };
  for (const Case& c : cases) {
    HeadlessSession session;
    CopyImage(session, c.name);
    EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys(c.name)), 3) << c.name;
    EXPECT_EQ(DialogText(kImageRow).substr(0, c.shown.size()), c.shown) << c.name;
    EXPECT_TRUE(TheMachine().video.CursorVisible()) << c.name;
    EXPECT_FALSE(TestSession().state.imageLoaded) << c.name;
    EXPECT_EQ(TestSession().state.imageSize.lineCount, 0) << c.name;
  }
}

TEST(HostileHeaders, EmptyHeaderReturnsToTheMenuQuietly) {
  HeadlessSession session;
  CopyImage(session, "EMPTY");
  // Back in the menu, Esc ends the program: the dialog is over.
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("EMPTY") + kQuit), 0);
  EXPECT_FALSE(TestSession().state.imageLoaded);
  EXPECT_EQ(session.Output().find("try again"), std::string::npos);
}

TEST(HostileHeaders, OddButReadableHeadersLoad) {
  struct Case {
    const char* typed;
    int lines;
    int recordLength;
  };
  const Case cases[] = {
      {"SIGNED", 10, 16},                         // +1 +10 "+ 16" -0
      {"NOEOL", 10, 16},                          // no line end
      {"ODDLEN", 4, 13},                          // records of 13 bytes
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012", 10, 16},  // the whole 29-character field
  };
  for (const Case& c : cases) {
    HeadlessSession session;
    CopyImage(session, c.typed);
    EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys(c.typed) + kDisplay), 3) << c.typed;
    const AppState& state = TestSession().state;
    ASSERT_TRUE(state.imageLoaded) << c.typed;
    EXPECT_EQ(state.imageSize.lineCount, c.lines) << c.typed;
    EXPECT_EQ(state.imageSize.lineLength, c.recordLength) << c.typed;
    EXPECT_EQ(state.imageSize.quadCount, (c.recordLength - 1) / 4 + 1) << c.typed;
    for (int row = 0; row < c.lines; ++row) ExpectStoreRow(row, c.recordLength, row);
    EXPECT_EQ(HeadlessSession::Pixel(kImagePage, state.displayArea.originLeft,
                                     state.displayArea.originTop),
              state.lut[FixturePixel(0, 0)] & 15)
        << c.typed;
  }
}

TEST(HostileHeaders, ShortDataFileReadsItsWholeRecordsOnly) {
  HeadlessSession session;
  CopyImage(session, "SHORT");  // 20 lines announced, 5 records and 7 bytes there
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("SHORT") + kDisplay), 3);
  const AppState& state = TestSession().state;
  ASSERT_TRUE(state.imageLoaded);
  EXPECT_EQ(state.imageSize.lineCount, 20);
  EXPECT_EQ(state.displayArea.lastLine, 20);
  for (int row = 0; row < 5; ++row) ExpectStoreRow(row, kFixtureRecord, row);
  // The part of a sixth record is not stored: the rest keep the (empty) store's bytes.
  std::array<std::uint8_t, kFixtureRecord> sixth{};
  FetchImageRow(sixth, 5, kFixtureRecord, 0, kFixtureRecord);
  EXPECT_EQ(sixth, (std::array<std::uint8_t, kFixtureRecord>{}));
}

TEST(HostileTables, LutEntriesAbove15AreKeptAndDrawnByTheirLowBits) {
  HeadlessSession session;
  CopyImage(session, "SIGNED");
  session.WriteFile("LUTHIGH.STR", Fixture("LUTHIGH.STR"));
  // LUT first, then back up to "Load image." and on to the display.
  EXPECT_EQ(session.Run(kPastTitle + LoadLutKeys("LUTHIGH") + "<Up>" + LoadImageKeys("SIGNED") +
                        kDisplay),
            3);
  const AppState& state = TestSession().state;
  const std::string file = Fixture("LUTHIGH.STR");
  for (int g = 0; g < kLutSize; ++g) {
    ASSERT_EQ(state.lut[g], static_cast<std::uint8_t>(file[g])) << g;
  }
  for (int line = 0; line < 10; ++line) {
    for (int p = 0; p < kFixtureRecord; ++p) {
      ASSERT_EQ(HeadlessSession::Pixel(kImagePage, state.displayArea.originLeft + p,
                                       state.displayArea.originTop + line),
                state.lut[FixturePixel(line, p)] & 15)
          << line << " " << p;
    }
  }
}

TEST(HostileTables, PaletteValuesAbove63AreKeptAndShownAsSixBits) {
  HeadlessSession session;
  CopyImage(session, "SIGNED");
  session.WriteFile("PALHIGH.PAL", Fixture("PALHIGH.PAL"));
  EXPECT_EQ(session.Run(kPastTitle + LoadPaletteKeys("PALHIGH") + "<Up*2>" +
                        LoadImageKeys("SIGNED") + kDisplay),
            3);
  const std::string file = Fixture("PALHIGH.PAL");
  for (int i = 0; i < kPaletteBytes; ++i) {
    EXPECT_EQ(TestSession().state.palette[i], static_cast<std::uint8_t>(file[i])) << i;
  }
  for (int slot = 0; slot < 16; ++slot) {
    EXPECT_EQ(TheMachine().video.Palette()[slot], static_cast<std::uint8_t>(file[slot]) & 0x3F)
        << slot;
  }
}

TEST(HostileTables, ShortLutReplacesOnlyItsLeadingEntries) {
  HeadlessSession session;
  session.WriteFile("SHORTLUT.STR", Fixture("SHORTLUT.STR"));
  session.Run(kPastTitle + LoadLutKeys("SHORTLUT"));
  const Lut& lut = TestSession().state.lut;
  for (int g = 0; g < kLutSize; ++g) EXPECT_EQ(lut[g], g < 10 ? 15 : g / 16) << g;
}

// A directory or a FIFO named like a program file is not a file to read: opening a
// FIFO would wait for a writer forever.
TEST(HostileNames, DirectoriesAndFifosAreNotFilesToLoad) {
  struct Case {
    const char* special;
    std::string keys;
    int row;
  };
  const Case cases[] = {
      {"SPECIAL.HDR", LoadImageKeys("SPECIAL"), kImageRow},
      {"SPECIAL.STR", LoadLutKeys("SPECIAL"), kLutRow},
      {"SPECIAL.PAL", LoadPaletteKeys("SPECIAL"), kPaletteRow},
      // A good header whose data file is special: asked like a missing one.
      {"SCENE.DAT", LoadImageKeys("SCENE"), kImageRow},
  };
  for (const Case& c : cases) {
    for (const bool fifo : {false, true}) {
      HeadlessSession session;
      session.WriteFile("SCENE.HDR", HeadlessSession::Header(1, 10, 16, 0));
      const fs::path path = session.dir() / c.special;
      if (fifo) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else {
        fs::create_directory(path);
      }
      const std::string what = std::string(c.special) + (fifo ? " as a FIFO" : " as a directory");
      EXPECT_EQ(session.Run(kPastTitle + c.keys), 3) << what;
      EXPECT_EQ(DialogText(c.row), Padded(kNotFound)) << what;
      EXPECT_FALSE(TestSession().state.imageLoaded) << what;
      EXPECT_EQ(TestSession().state.lut, InitialLut()) << what;
    }
  }
}

TEST(HostileNames, SavingOverADirectoryIsAWriteErrorAndTheDirectoryStays) {
  struct Case {
    std::string keys;
    int row;
  };
  const Case cases[] = {
      {SaveImageKeys("FOLDER"), kImageRow},     // the data file's name
      {SaveImageKeys("IMAGE.DAT"), kImageRow},  // the header's name, IMAGE.HDR
      {SaveLutKeys("FOLDER"), kLutRow},
      {SavePaletteKeys("FOLDER"), kPaletteRow},
  };
  for (const Case& c : cases) {
    HeadlessSession session;
    CopyImage(session, "SIGNED");
    fs::create_directory(session.dir() / "FOLDER");
    fs::create_directory(session.dir() / "IMAGE.HDR");
    session.WriteFile("FOLDER/INSIDE", "kept");
    session.Run(kPastTitle + LoadImageKeys("SIGNED") + c.keys);
    EXPECT_EQ(DialogText(c.row), Padded(kWriteError)) << c.keys;
    EXPECT_TRUE(fs::is_directory(session.dir() / "FOLDER")) << c.keys;
    EXPECT_TRUE(fs::is_directory(session.dir() / "IMAGE.HDR")) << c.keys;
    EXPECT_EQ(session.ReadFile("FOLDER/INSIDE"), "kept") << c.keys;
    EXPECT_FALSE(session.HasFile("IMAGE.DAT")) << c.keys;
  }
}

// The header, written after the data under the same name, used to replace the image
// just saved, and the user was not told.
TEST(HostileNames, AnImageSavedUnderItsHeadersNameIsRefused) {
  for (const std::string typed : {"X.HDR", "x.hdr"}) {
    HeadlessSession session;
    CopyImage(session, "SIGNED");
    session.WriteFile("X.HDR", "kept");
    session.Run(kPastTitle + LoadImageKeys("SIGNED") + SaveImageKeys(typed));
    EXPECT_EQ(DialogText(kImageRow), Padded(kWriteError)) << typed;
    EXPECT_EQ(session.ReadFile("X.HDR"), "kept") << typed;
  }
}

TEST(HostileNames, TwentySevenCharacterSaveNameGetsItsHeader) {
  HeadlessSession session;
  CopyImage(session, "SIGNED");
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0";  // fills the save field
  session.Run(kPastTitle + LoadImageKeys("SIGNED") + SaveImageKeys(name));
  ASSERT_TRUE(session.HasFile(name));
  ASSERT_TRUE(session.HasFile(name + ".HDR"));
  EXPECT_EQ(session.ReadFile(name + ".HDR"), "    1   10   16    0\r\n");
  EXPECT_EQ(session.ReadFile(name), Fixture("SIGNED.DAT"));
}

}  // namespace
}  // namespace bandscope::testing
