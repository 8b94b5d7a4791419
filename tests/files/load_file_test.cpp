// "Load image.", "Load LUT." and "Load palette." end to end: names, retry questions,
// header checks, what an image load sets, LUT and palette files.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "files/files_script.h"
#include "screen/image_store.h"

namespace bandscope::testing {
namespace {

// The tests put files into a HeadlessSession's directory, drive the program from the title screen
// with a key script, and then check the state, the text rows and the stored pixels. A script that
// runs out leaves the current question or message on the screen, which is how prompts are caught
// in mid-dialog. Each Run begins with a new state but keeps the session's directory, so one test
// can run several scripts on the same files, while steps that build on each other must share one
// script. Expected pixels come from the function that filled the image file.
constexpr int kImageRow = 6;
const std::string kNotFound = "File not found - try again [y/n] ?";
const std::string kIllegal = "Illegal data in header - try again [y/n] ?";
const std::string kPleaseAnswer = "Please answer the question [y/n] !";

// Reads one 0-based row of the ImageStore. The buffer fits the widest legal line, 512 pixels; only
// the first width bytes are fetched, so callers must not compare beyond them.
std::array<std::uint8_t, 512> StoreRow(int row, int width) {
  std::array<std::uint8_t, 512> bytes{};
  FetchImageRow(bytes, row, width, 0, width);
  return bytes;
}

// row is the place in the store and line is the argument handed to pixel, that is, the line of the
// image file. ASSERT_EQ leaves only this helper at the first wrong pixel, so a shifted row gives
// one failure and the calling test goes on.
void ExpectRowHolds(int row, int width, int(pixel)(int, int), int line) {
  const auto bytes = StoreRow(row, width);
  for (int p = 0; p < width; ++p) {
    ASSERT_EQ(bytes[p], pixel(line, p)) << "row " << row << " pixel " << p;
  }
}

// The base of the name ends at a dot or a blank and is matched without regard to case, so an
// extension such as XYZ is dropped and all five spellings reach SCENE.HDR and SCENE.DAT. For 16
// pixels quadCount is (16 - 1) / 4 + 1 = 4.
TEST(LoadImage, TypedNameFindsHeaderAndData) {
  for (const std::string typed : {"SCENE", "SCENE.DAT", "SCENE.XYZ", "SCENE X", "scene"}) {
    HeadlessSession session;
    session.WriteImage("SCENE", 10, 16, 0, Pattern);
    EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys(typed)), 3) << typed;
    const AppState& state = TestSession().state;
    EXPECT_TRUE(state.imageLoaded) << typed;
    EXPECT_EQ(state.imageSize.lineCount, 10) << typed;
    EXPECT_EQ(state.imageSize.lineLength, 16) << typed;
    EXPECT_EQ(state.imageSize.quadCount, 4) << typed;
    ExpectRowHolds(9, 16, Pattern, 9);
    // The menu stays open after the load.
    EXPECT_NE(HeadlessSession::TextRow(kImageRow).find("Load image."), std::string::npos);
  }
}

TEST(LoadImage, EmptyNameIsNotFound) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  session.Run(kPastTitle + LoadImageKeys(""));
  // The message has 34 characters and the dialog row 45, columns 17 to 61. The 11 blanks behind it
  // show that nothing of the name field is left on the row.
  EXPECT_EQ(Cells(kImageRow, 17, 45), kNotFound + std::string(45 - kNotFound.size(), ' '));
  EXPECT_EQ(HeadlessSession::Attr(kImageRow, 17), 0x2E);
  EXPECT_FALSE(TestSession().state.imageLoaded);
}

TEST(LoadImage, RetryRule) {
  struct Case {
    const char* answers;
    bool loaded;
  };
  // A key other than y, n or Esc only repeats the question, however often it comes: "x1<Space>" is
  // three such keys before the Y. After y or Y the rest of the script is typed into the name
  // field.
  const Case cases[] = {
      {"ySCENE<Enter>", true},
      {"YSCENE<Enter>", true},
      {"xySCENE<Enter>", true},
      {"x1<Space>YSCENE<Enter>", true},
      {"n", false},
      {"N", false},
      {"<Esc>", false},
      {"xn", false},
  };
  for (const Case& c : cases) {
    HeadlessSession session;
    session.WriteImage("SCENE", 10, 16, 0, Pattern);
    session.Run(kPastTitle + LoadImageKeys("NOSUCH") + c.answers);
    const AppState& state = TestSession().state;
    EXPECT_EQ(state.imageLoaded, c.loaded) << c.answers;
    // Either way the dialog is over and the menu waits for its keys.
    EXPECT_NE(HeadlessSession::TextRow(kImageRow).find("Load image."), std::string::npos)
        << c.answers;
  }
}

// The second bad answer matters because the hint has by then replaced the original question: the
// dialog must still be waiting for y or n, not for a name.
TEST(LoadImage, OtherAnswerAsksAgainOnTheSameRow) {
  HeadlessSession session;
  session.Run(kPastTitle + LoadImageKeys("NOSUCH") + "x");
  EXPECT_EQ(Cells(kImageRow, 17, 34), kPleaseAnswer);
  session.Run(kPastTitle + LoadImageKeys("NOSUCH") + "xq");
  EXPECT_EQ(Cells(kImageRow, 17, 34), kPleaseAnswer);
  // "y" brings the name prompt back.
  session.Run(kPastTitle + LoadImageKeys("NOSUCH") + "xy");
  EXPECT_EQ(Cells(kImageRow, 17, 15), "Enter filename:");
}

TEST(LoadImage, HeaderLimits) {
  struct Case {
    int firstRecord, lines, recordLength, pad;
    bool legal;
  };
  const Case cases[] = {
      {1, 256, 512, 0, true}, {1, 257, 512, 0, false}, {1, 256, 513, 0, false},
      {1, 1, 1, 0, true},     {1, 0, 16, 0, false},    {1, -5, 16, 0, false},
      {1, 10, 0, 0, false},   {1, 10, -16, 0, false},  {0, 10, 16, 0, false},
      {-3, 10, 16, 0, false}, {1, 10, 16, 15, true},   {1, 10, 16, 16, false},
      {1, 10, 16, -1, false},
  };
  for (const Case& c : cases) {
    HeadlessSession session;
    // A data file cannot have -5 lines, so sizes are raised to at least 1. The data file thus
    // exists in each case, and a refusal can only come from the header, which is overwritten next
    // with the values under test.
    const int dataLines = std::max(c.lines, 1);
    const int dataLength = std::max(c.recordLength, 1);
    session.WriteImage("SCENE", dataLines, dataLength, 0, Pattern);
    session.WriteFile("SCENE.HDR",
                      HeadlessSession::Header(c.firstRecord, c.lines, c.recordLength, c.pad));
    session.Run(kPastTitle + LoadImageKeys("SCENE"));
    const std::string what = std::to_string(c.firstRecord) + "," + std::to_string(c.lines) + "," +
                             std::to_string(c.recordLength) + "," + std::to_string(c.pad);
    EXPECT_EQ(TestSession().state.imageLoaded, c.legal) << what;
    if (!c.legal) {
      EXPECT_EQ(Cells(kImageRow, 17, 42), kIllegal) << what;
      // A refused header must leave the state as it started: the toggle is not flipped and no size
      // is taken over from the bad header.
      EXPECT_FALSE(TestSession().state.imageToggle) << what;
      EXPECT_EQ(TestSession().state.imageSize.lineCount, 0) << what;
    }
  }
}

// 257 lines is one more than allowed. The answers follow the same rule as for a file that is not
// found. The last run expects no image although the run before it loaded one, because each Run
// starts from a new state.
TEST(LoadImage, IllegalHeaderRetryRule) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  session.WriteFile("BIG.HDR", HeadlessSession::Header(1, 257, 16, 0));
  session.Run(kPastTitle + LoadImageKeys("BIG") + "x");
  EXPECT_EQ(Cells(kImageRow, 17, 34), kPleaseAnswer);
  session.Run(kPastTitle + LoadImageKeys("BIG") + "xYSCENE<Enter>");
  EXPECT_TRUE(TestSession().state.imageLoaded);
  session.Run(kPastTitle + LoadImageKeys("BIG") + "n");
  EXPECT_FALSE(TestSession().state.imageLoaded);
}

TEST(LoadImage, FullSizeImagePlacement) {
  HeadlessSession session;
  session.WriteImage("SCENE", 256, 512, 0, Pattern);
  session.Run(kPastTitle + LoadImageKeys("SCENE"));
  const AppState& state = TestSession().state;
  // The fields are first and last line, first and last pixel, left and top of the area, then left
  // and top of the origin. The image is centred: (640 - 512) / 2 = 64 from the left, and 32 + (256
  // - 256) / 2 = 32 from the top.
  EXPECT_EQ(state.displayArea, (DisplayArea{1, 256, 1, 512, 64, 32, 64, 32}));
  // The numbers fit a corner one third into the image and sides of 4/15 of it, rounded down: 64 +
  // 170 = 234 and 234 + 136 = 370 across, 32 + 85 = 117 and 117 + 68 = 185 down.
  EXPECT_EQ(state.areaRect.x1, 234);
  EXPECT_EQ(state.areaRect.y1, 117);
  EXPECT_EQ(state.areaRect.x2, 370);
  EXPECT_EQ(state.areaRect.y2, 185);
  EXPECT_EQ(state.histogramArea.firstLine, -1);
  EXPECT_TRUE(state.imageToggle);
  EXPECT_FALSE(state.maskActive);
  EXPECT_FALSE(state.pixelExactDisplay);
  EXPECT_EQ(state.imageSize.quadCount, 128);
  ExpectRowHolds(0, 512, Pattern, 0);
  ExpectRowHolds(255, 512, Pattern, 255);
}

TEST(LoadImage, PlacementOfOtherSizes) {
  struct Case {
    int lines, recordLength, pad;
    DisplayArea area;
    AreaRect rect;
  };
  // The left edge is half the free width, rounded to the nearest multiple of 8: 100 pixels leave
  // 270, which becomes 272, and 300 leave 170, which becomes 168. The top is 32 + (256 - lines) /
  // 2, rounded down, so one line gives 159. In the first case the rectangle starts 101 pixels in,
  // a third of the 304-byte record and not of the 300 pixels shown.
  const Case cases[] = {
      {200, 304, 4, {1, 200, 1, 300, 168, 60, 168, 60}, {269, 126, 350, 179}},
      {100, 100, 0, {1, 100, 1, 100, 272, 110, 272, 110}, {305, 143, 331, 169}},
      {1, 1, 0, {1, 1, 1, 1, 320, 159, 320, 159}, {320, 159, 320, 159}},
  };
  for (const Case& c : cases) {
    HeadlessSession session;
    session.WriteImage("SCENE", c.lines, c.recordLength, c.pad, Pattern);
    session.Run(kPastTitle + LoadImageKeys("SCENE"));
    const AppState& state = TestSession().state;
    EXPECT_EQ(state.displayArea, c.area) << c.recordLength;
    EXPECT_EQ(state.areaRect.x1, c.rect.x1) << c.recordLength;
    EXPECT_EQ(state.areaRect.y1, c.rect.y1) << c.recordLength;
    EXPECT_EQ(state.areaRect.x2, c.rect.x2) << c.recordLength;
    EXPECT_EQ(state.areaRect.y2, c.rect.y2) << c.recordLength;
  }
}

TEST(LoadImage, FirstRecordEleven) {
  HeadlessSession session;
  session.WriteImage("SCENE", 100, 64, 0, Pattern, 11);
  session.Run(kPastTitle + LoadImageKeys("SCENE"));
  EXPECT_EQ(TestSession().state.imageSize.lineCount, 100);
  // Records 11..110 are image lines 0..99; records 1..10 (zeros) are not read.
  ExpectRowHolds(0, 64, Pattern, 0);
  ExpectRowHolds(99, 64, Pattern, 99);
}

// Fill bytes are left out of the display area, 304 - 4 = 300, but stay part of the stored line:
// lineLength remains 304 and quadCount is (304 - 1) / 4 + 1 = 76.
TEST(LoadImage, FillBytesSelectThePixelExactDisplay) {
  HeadlessSession session;
  session.WriteImage("FILLED", 200, 304, 4, Pattern);
  session.WriteImage("PLAIN", 10, 16, 0, Pattern);
  session.Run(kPastTitle + LoadImageKeys("FILLED"));
  EXPECT_TRUE(TestSession().state.pixelExactDisplay);
  EXPECT_EQ(TestSession().state.displayArea.lastPixel, 300);
  EXPECT_EQ(TestSession().state.imageSize.lineLength, 304);
  EXPECT_EQ(TestSession().state.imageSize.quadCount, 76);
  // A following load without fill leaves the flag set.
  session.Run(kPastTitle + LoadImageKeys("FILLED") + LoadImageKeys("PLAIN"));
  EXPECT_TRUE(TestSession().state.pixelExactDisplay);
  EXPECT_EQ(TestSession().state.displayArea.lastPixel, 16);
  EXPECT_FALSE(TestSession().state.imageToggle);  // flipped twice
}

// Pattern reaches at most 9 * 7 + 15 * 3 = 108 on a 10 x 16 image, so a constant 200 differs from
// it at every pixel and shows which of two loads a row came from.
int Bright(int, int) {
  return 200;
}

// Data that ends early is not an error. The size still comes from the header, the half record is
// dropped whole, and rows 4 to 9 keep what the first image put there. Both loads must be in one
// script for that.
TEST(LoadImage, ShortDataKeepsThePreviousLines) {
  HeadlessSession session;
  session.WriteImage("FIRST", 10, 16, 0, Bright);
  session.WriteImage("SHORT", 10, 16, 0, Pattern);
  // Four whole records and half of the fifth.
  session.WriteFile("SHORT.DAT", session.ReadFile("SHORT.DAT").substr(0, 4 * 16 + 8));
  session.Run(kPastTitle + LoadImageKeys("FIRST") + LoadImageKeys("SHORT"));
  const AppState& state = TestSession().state;
  EXPECT_TRUE(state.imageLoaded);
  EXPECT_EQ(state.imageSize.lineCount, 10);
  EXPECT_EQ(state.displayArea.lastLine, 10);
  for (int row = 0; row < 4; ++row) ExpectRowHolds(row, 16, Pattern, row);
  for (int row = 4; row < 10; ++row) ExpectRowHolds(row, 16, Bright, row);
}

// 13 pixels need a fourth, partly used group: (13 - 1) / 4 + 1 = 4. Comparing all 13 pixels makes
// sure the single pixel in that last group is stored too.
TEST(LoadImage, RecordLengthNotAMultipleOfFour) {
  HeadlessSession session;
  session.WriteImage("ODD", 10, 13, 0, Pattern);
  session.Run(kPastTitle + LoadImageKeys("ODD"));
  EXPECT_EQ(TestSession().state.imageSize.quadCount, 4);
  for (int row = 0; row < 10; ++row) ExpectRowHolds(row, 13, Pattern, row);
}

// The header is good here but there is no data file, which brings up the same question as an
// absent header. The size that was read must not reach the state before the data file is known to
// exist.
TEST(LoadImage, MissingDataFileChangesNothing) {
  HeadlessSession session;
  session.WriteFile("SCENE.HDR", HeadlessSession::Header(1, 10, 16, 0));
  session.Run(kPastTitle + LoadImageKeys("SCENE"));
  EXPECT_EQ(Cells(kImageRow, 17, 34), kNotFound);
  const AppState& state = TestSession().state;
  EXPECT_FALSE(state.imageLoaded);
  EXPECT_FALSE(state.imageToggle);
  EXPECT_EQ(state.imageSize.lineCount, 0);
  session.WriteImage("OTHER", 10, 16, 0, Pattern);
  session.Run(kPastTitle + LoadImageKeys("SCENE") + "yOTHER<Enter>");
  EXPECT_TRUE(TestSession().state.imageLoaded);
}

TEST(LoadImage, UnreadableOrEmptyHeader) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  session.WriteFile("WORDS.HDR", "one two three four\r\n");
  session.WriteFile("EMPTY.HDR", "");
  // Not integers: the name prompt again, no message.
  session.Run(kPastTitle + LoadImageKeys("WORDS"));
  EXPECT_EQ(Cells(kImageRow, 17, 15), "Enter filename:");
  // The name is typed from column 33, so these five blanks show that "WORDS" has been wiped from
  // the field.
  EXPECT_EQ(Cells(kImageRow, 33, 5), "     ");
  session.Run(kPastTitle + LoadImageKeys("WORDS") + "SCENE<Enter>");
  EXPECT_TRUE(TestSession().state.imageLoaded);
  // Empty: the dialog ends and nothing is loaded.
  session.Run(kPastTitle + LoadImageKeys("EMPTY"));
  EXPECT_FALSE(TestSession().state.imageLoaded);
  EXPECT_NE(HeadlessSession::TextRow(kImageRow).find("Load image."), std::string::npos);
}

// C: stands for the session's directory, in either case of the letter. A: and B: hold no files, so
// the name is not found there even though SCENE exists on C:.
TEST(LoadImage, DriveLetters) {
  const struct {
    const char* typed;
    bool loaded;
  } cases[] = {{"C:SCENE", true}, {"c:scene.dat", true}, {"B:SCENE", false}, {"A:SCENE", false}};
  for (const auto& c : cases) {
    HeadlessSession session;
    session.WriteImage("SCENE", 10, 16, 0, Pattern);
    session.Run(kPastTitle + LoadImageKeys(c.typed));
    EXPECT_EQ(TestSession().state.imageLoaded, c.loaded) << c.typed;
    if (!c.loaded) {
      EXPECT_EQ(Cells(kImageRow, 17, 34), kNotFound) << c.typed;
    }
  }
}

// The dot in the directory name must not end the base. Cutting at the first dot of the whole path
// would leave just "data".
TEST(LoadImage, DirectoryPartBeforeTheBase) {
  HeadlessSession session;
  std::filesystem::create_directory(session.dir() / "data.v2");
  session.WriteImage("data.v2/scene", 10, 16, 0, Pattern);
  session.Run(kPastTitle + LoadImageKeys("data.v2/scene"));
  EXPECT_TRUE(TestSession().state.imageLoaded);
}

TEST(LoadImage, EscInTheNameField) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  session.Run(kPastTitle + "<Enter>SCE<Esc>");
  EXPECT_FALSE(TestSession().state.imageLoaded);
  EXPECT_NE(HeadlessSession::TextRow(kImageRow).find("Load image."), std::string::npos);
}

std::vector<std::uint8_t> Counting(int count, int start) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(start + i));
  return bytes;
}

TEST(LoadLutAndPalette, WholeFiles) {
  HeadlessSession session;
  session.WriteImage("SCENE", 10, 16, 0, Pattern);
  session.WriteFile("GREY.STR", Counting(256, 0));  // entries 16 and above too
  session.WriteFile("WARM.PAL", Counting(20, 50));  // values above 63 too
  // LoadPaletteKeys counts its steps from the first menu item, but the highlight is still on the
  // LUT item after that load; "<Up>" takes it back.
  session.Run(kPastTitle + LoadImageKeys("SCENE") + LoadLutKeys("GREY") + "<Up>" +
              LoadPaletteKeys("warm.pal"));
  const AppState& state = TestSession().state;
  for (int g = 0; g < 256; ++g) EXPECT_EQ(state.lut[g], g);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(state.palette[i], 50 + i);
  // 16 x 10 pixels are placed at (640 - 16) / 2 = 312 and 32 + (256 - 10) / 2 = 155. The LUT and
  // palette loads that follow must not move the area.
  EXPECT_EQ(state.displayArea, (DisplayArea{1, 10, 1, 16, 312, 155, 312, 155}));
  EXPECT_TRUE(state.imageLoaded);
}

// A short file is accepted: its bytes replace entries from 0 on, here LUT entries 0 to 9 with 100
// to 109 and palette entries 0 to 4 with 30 to 34. The others keep their initial values. No image
// is needed for either load.
TEST(LoadLutAndPalette, ShortFilesReplaceTheLeadingEntries) {
  HeadlessSession session;
  session.WriteFile("SHORT.STR", Counting(10, 100));
  session.WriteFile("SHORT.PAL", Counting(5, 30));
  session.Run(kPastTitle + LoadLutKeys("SHORT") + "<Up>" + LoadPaletteKeys("SHORT"));
  const AppState& state = TestSession().state;
  const Lut initialLut = InitialLut();
  for (int g = 0; g < 256; ++g) EXPECT_EQ(state.lut[g], g < 10 ? 100 + g : initialLut[g]);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(state.palette[i], i < 5 ? 30 + i : kInitialPalette[i]);
  }
  EXPECT_FALSE(state.imageLoaded);
}

// Each dialog asks on the row of its own menu item, 8 for the LUT and 10 for the palette, with the
// same texts and the same answer rule as the image dialog.
TEST(LoadLutAndPalette, NotFoundOnTheirRows) {
  HeadlessSession session;
  session.Run(kPastTitle + LoadLutKeys("NOSUCH"));
  EXPECT_EQ(Cells(8, 17, 34), kNotFound);
  session.Run(kPastTitle + LoadPaletteKeys("NOSUCH"));
  EXPECT_EQ(Cells(10, 17, 34), kNotFound);
  session.Run(kPastTitle + LoadPaletteKeys("NOSUCH") + "x");
  EXPECT_EQ(Cells(10, 17, 34), kPleaseAnswer);
}

}  // namespace
}  // namespace bandscope::testing
