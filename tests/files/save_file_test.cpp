// "Save image.", "Save LUT." and "Save palette." end to end: what is written, the
// free-space test, drive letters, and that a failed save leaves the old files alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "files/files_script.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

// The scripts load an image or tables where needed, save under a typed name, and the tests then
// compare the files in the session's directory byte for byte. What the disk reports as free is set
// through diskFree before Run. A fresh session holds HLPINF.TXT and WriteImage adds two files, so
// a count of 3 means that nothing was saved and 5 that exactly one image was. Messages are read
// from the dialog row on which the script ran out.
const std::string kInsufficient = "Insufficient space on disk !";
const std::string kWriteError = "Write error - file not saved !";

// Lists plain names, subdirectories included but not entered. A set makes comparisons independent
// of the order in which the directory is read, and any stray file left by a save shows up as a
// difference.
std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Builds the expected data file: in each record the first pixels bytes come from pixel and the
// rest, up to recordLength, are zero.
std::string Records(int lines, int recordLength, int pixels, int(pixel)(int, int)) {
  std::string data;
  for (int l = 0; l < lines; ++l) {
    for (int p = 0; p < recordLength; ++p) {
      data.push_back(static_cast<char>(p < pixels ? pixel(l, p) : 0));
    }
  }
  return data;
}

TEST(SaveImage, FullImageWritesDataThenHeader) {
  HeadlessSession session;
  session.WriteImage("SCENE", 256, 512, 0, Pattern);
  session.Run(kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys("OUT.DAT"));
  EXPECT_EQ(session.ReadFile("OUT.DAT"), Records(256, 512, 512, Pattern));
  // The header is four numbers, each right-aligned in five columns, then CR and LF, 22 bytes in
  // all: first record, lines, record length, fill.
  EXPECT_EQ(session.ReadFile("OUT.HDR"), "    1  256  512    0\r\n");
  EXPECT_EQ(FilesIn(session.dir()),
            (std::set<std::string>{"HLPINF.TXT", "SCENE.DAT", "SCENE.HDR", "OUT.DAT", "OUT.HDR"}));
}

TEST(SaveImage, NarrowAreaGetsZeroFillAndLoadsBack) {
  HeadlessSession session;
  // Records of 304 bytes whose last three bytes are not zero, shown 301 pixels wide.
  session.WriteImage("WIDE", 120, 304, 0, Pattern);
  session.WriteFile("WIDE.HDR", HeadlessSession::Header(1, 120, 304, 3));
  session.Run(kPastTitle + LoadImageKeys("WIDE") + SaveImageKeys("NARROW.DAT"));
  // The 301 pixels shown are written as records of 304 bytes with 3 of fill. The fill must be
  // written as zeros; copying the stored line whole would bring along the source's last three
  // bytes.
  EXPECT_EQ(session.ReadFile("NARROW.DAT"), Records(120, 304, 301, Pattern));
  EXPECT_EQ(session.ReadFile("NARROW.HDR"), "    1  120  304    3\r\n");

  session.Run(kPastTitle + LoadImageKeys("NARROW"));
  EXPECT_EQ(TestSession().state.displayArea.lastPixel, 301);
  EXPECT_TRUE(TestSession().state.pixelExactDisplay);
}

TEST(SaveImage, NamesAsTyped) {
  // The data file gets the name as typed, less the drive prefix, with its case, blank and absent
  // extension kept. The header name is cut at the dot or blank and gets an upper-case .HDR, so
  // "c:out.dat" gives out.dat and out.HDR.
  const struct {
    const char* typed;
    const char* data;
    const char* header;
  } cases[] = {
      {"SCENE2", "SCENE2", "SCENE2.HDR"},
      {"C:OUT.DAT", "OUT.DAT", "OUT.HDR"},
      {"c:out.dat", "out.dat", "out.HDR"},
      {"OUT X", "OUT X", "OUT.HDR"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZA", "ABCDEFGHIJKLMNOPQRSTUVWXYZA",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZA.HDR"},
  };
  for (const auto& c : cases) {
    HeadlessSession session;
    session.WriteImage("SCENE", 10, 16, 0, Pattern);
    session.Run(kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys(c.typed));
    EXPECT_TRUE(session.HasFile(c.data)) << c.typed;
    EXPECT_TRUE(session.HasFile(c.header)) << c.typed;
    EXPECT_EQ(FilesIn(session.dir()).size(), 5u) << c.typed;
  }
}

TEST(SaveImage, ReplacesAnExistingFile) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  session.WriteFile("OUT.DAT", "old data");
  session.WriteFile("OUT.HDR", "old header");
  session.Run(kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys("OUT.DAT"));
  EXPECT_EQ(session.ReadFile("OUT.DAT"), Records(10, 16, 16, Pattern));
  EXPECT_EQ(session.ReadFile("OUT.HDR"), "    1   10   16    0\r\n");
}

TEST(SaveImage, FreeSpaceCountsPixelBytesOnly) {
  // 10 lines of 13 pixels: the test needs 130 bytes, the files take 160 and 22.
  const struct {
    // Exactly 130 bytes free is enough, since 10 * 13 = 130, and 129 is not. The LUT and palette
    // saves differ: they need more than the file's size. On refusal neither file may be created.
    std::uint64_t free;
    bool written;
  } cases[] = {{129, false}, {130, true}, {0, false}};
  for (const auto& c : cases) {
    HeadlessSession session;
    session.WriteImage("SCENE", 10, 16, 3, Pattern);
    session.diskFree = c.free;
    session.Run(kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys("OUT.DAT"));
    EXPECT_EQ(session.HasFile("OUT.DAT"), c.written) << c.free;
    EXPECT_EQ(session.HasFile("OUT.HDR"), c.written) << c.free;
    if (!c.written) {
      EXPECT_EQ(Cells(6, 17, 28), kInsufficient) << c.free;
    }
  }
}

// A drive other than C: counts as having no free space, so the save stops at the space test with
// that message and not with a write error.
TEST(SaveImage, DriveThatDoesNotExistHasNoRoom) {
  for (const std::string typed : {"B:SCENE.DAT", "b:scene.dat", "A:OUT"}) {
    HeadlessSession session;
    session.WriteImage("SCENE", 10, 16, 0, Pattern);
    session.Run(kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys(typed));
    EXPECT_EQ(Cells(6, 17, 28), kInsufficient) << typed;
    EXPECT_EQ(FilesIn(session.dir()).size(), 3u) << typed;
  }
}

TEST(SaveImage, WriteErrorKeepsTheOldFiles) {
  // A directory where the data file should go, and a directory that does not exist:
  // both fail for every user, root included.
  for (const std::string typed : {"OUT.DAT", "NODIR/OUT.DAT"}) {
    HeadlessSession session;
    session.WriteImage("SCENE", 10, 16, 0, Pattern);
    fs::create_directory(session.dir() / "OUT.DAT");
    session.WriteFile("OUT.HDR", "old header");
    const auto before = FilesIn(session.dir());
    session.Run(kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys(typed));
    EXPECT_EQ(Cells(6, 17, 45), kWriteError + std::string(45 - kWriteError.size(), ' ')) << typed;
    EXPECT_EQ(FilesIn(session.dir()), before) << typed;
    EXPECT_EQ(session.ReadFile("OUT.HDR"), "old header") << typed;
    EXPECT_TRUE(fs::is_directory(session.dir() / "OUT.DAT")) << typed;
    // A key closes the message and the menu is back.
    session.Run(kPastTitle + LoadImageKeys("SCENE") + SaveImageKeys(typed) + "<Space>");
    EXPECT_NE(HeadlessSession::TextRow(6).find("Save image."), std::string::npos) << typed;
  }
}

TEST(SaveImage, DialogWindowAndPrompt) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  // The script stops inside the name field, so the dialog window is still on the screen. "<Right>"
  // leads from "Load image." to "Save image." on the same row.
  session.Run(kPastTitle + LoadImageKeys("SCENE") + "<Right><Enter>");
  EXPECT_EQ(Cells(6, 17, 45), "Enter a filename:" + std::string(28, ' '));
  EXPECT_EQ(Cells(5, 15, 1), "\xD5");
  EXPECT_EQ(Cells(7, 63, 1), "\xBE");
  for (const int row : {5, 6, 7}) {
    EXPECT_EQ(HeadlessSession::Attr(row, 15), 0x2E) << row;
    EXPECT_EQ(HeadlessSession::Attr(row, 63), 0x2E) << row;
  }
  EXPECT_EQ(TheMachine().video.Cursor(0).row, 6);
  // The prompt starts in column 17 and is 17 characters long, so it ends in column 33; after one
  // blank the name is typed from column 35.
  EXPECT_EQ(TheMachine().video.Cursor(0).column, 35);
}

TEST(SaveImage, EscWritesNothing) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  session.Run(kPastTitle + LoadImageKeys("SCENE") + "<Right><Enter>OUT<Esc>");
  EXPECT_EQ(FilesIn(session.dir()).size(), 3u);
}

TEST(SaveLutAndPalette, RoundTrip) {
  HeadlessSession session;
  std::vector<std::uint8_t> lut(256);
  // The values run backwards, 15 for grey levels 0 to 15 down to 0 for 240 to 255, and the palette
  // falls from 63 to 44, so a table saved in the wrong order or cut short would not compare equal.
  for (int g = 0; g < 256; ++g) lut[g] = static_cast<std::uint8_t>(15 - g / 16);
  std::vector<std::uint8_t> palette(20);
  for (int i = 0; i < 20; ++i) palette[i] = static_cast<std::uint8_t>(63 - i);
  session.WriteFile("IN.STR", lut);
  session.WriteFile("IN.PAL", palette);
  // Load both, save both under new names, then load the saved ones by their base.
  session.Run(kPastTitle + LoadLutKeys("IN") + "<Up>" + LoadPaletteKeys("IN") + "<Up*2>" +
              SaveLutKeys("GREY.STR") + "<Left><Up>" + SavePaletteKeys("GREY.PAL"));
  EXPECT_EQ(Bytes(session.ReadFile("GREY.STR")), lut);
  EXPECT_EQ(Bytes(session.ReadFile("GREY.PAL")), palette);
  // A new Run starts with the initial tables, so equality below can only come from the saved
  // files.
  session.Run(kPastTitle + LoadLutKeys("GREY") + "<Up>" + LoadPaletteKeys("GREY"));
  EXPECT_TRUE(std::equal(lut.begin(), lut.end(), TestSession().state.lut.begin()));
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), TestSession().state.palette.begin()));
}

TEST(SaveLutAndPalette, FreeSpaceMustExceedTheFile) {
  const struct {
    bool lut;
    std::uint64_t free;
    bool written;
  } cases[] = {{true, 256, false}, {true, 257, true}, {false, 20, false}, {false, 21, true}};
  for (const auto& c : cases) {
    HeadlessSession session;
    session.diskFree = c.free;
    session.Run(kPastTitle + (c.lut ? SaveLutKeys("OUT") : SavePaletteKeys("OUT")));
    EXPECT_EQ(session.HasFile("OUT"), c.written) << c.lut << " " << c.free;
    if (!c.written) {
      EXPECT_EQ(Cells(c.lut ? 8 : 10, 17, 28), kInsufficient) << c.free;
    }
  }
}

TEST(SaveLutAndPalette, WriteError) {
  HeadlessSession session;
  fs::create_directory(session.dir() / "TAKEN.STR");
  session.Run(kPastTitle + SaveLutKeys("TAKEN.STR"));
  EXPECT_EQ(Cells(8, 17, 30), kWriteError);
  session.Run(kPastTitle + SavePaletteKeys("NODIR/X.PAL"));
  EXPECT_EQ(Cells(10, 17, 30), kWriteError);
  // Neither failed save may leave a partial file; TAKEN.STR is the directory made above.
  EXPECT_EQ(FilesIn(session.dir()), (std::set<std::string>{"HLPINF.TXT", "TAKEN.STR"}));
}

}  // namespace
}  // namespace bandscope::testing
