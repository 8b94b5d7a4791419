// Image arithmetic, end to end: the values inside the marked rectangle, the lines
// around it and the displayed part afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "multi_session.h"

namespace bandscope::testing {
namespace {

// Rows and pixels count from 0, and the modulus keeps the values within a byte. At the rectangle's
// first pixel, row 17 and column 36, this gives 17 + 72 = 89 and SecondValue gives 51 + 36 = 87.
int CurrentValue(int l, int p) {
  return (l + 2 * p) % 256;
}
int SecondValue(int l, int p) {
  return (3 * l + p) % 256;
}

// (100, 50) to (199, 99) on the full image placed at 64, 32: image lines 18..67,
// pixels 37..136.
constexpr AreaRect kRect = {100, 50, 199, 99};
// Columns are x - 64, so 100 and 199 give 36 and 135. Rows are y - 32 - 1, so 50 and 99 give 17
// and 66. Both ends belong to the rectangle, which makes 50 rows of 100 pixels.
constexpr int kFirstRow = 17;  // 0-based store rows and columns
constexpr int kLastRow = 66;
constexpr int kFirstColumn = 36;
constexpr int kLastColumn = 135;

struct Operation {
  const char* name;
  const char* keys;  // in the arithmetic box
  std::function<int(int, int)> result;
};

class ImageArithmeticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.WriteImage("CUR", kFullLines, kFullLength, 0, CurrentValue);
    session.WriteImage("SECOND", kFullLines, kFullLength, 0, SecondValue);
  }
  // CUR as the first summand, SECOND the next, `box` keys, the displayed image, the
  // rectangle.
  int RunArithmetic(const std::string& box, const std::string& marking) {
    // The y takes the loaded CUR as first summand where a file name would otherwise be typed. The
    // Space leaves the displayed image, which waits for a key before the marking starts.
    return session.Run(std::string(kPastTitle) + LoadImageKeys("CUR") + kToMultiMenu +
                       ChooseMultiItem(4) + "ySECOND<Enter>" + box + "<Enter><Space>" + marking);
  }
  HeadlessSession session;
};

void ExpectDisplayedRectangle() {
  const AppState& state = TestSession().state;
  EXPECT_EQ(state.displayArea, (DisplayArea{18, 67, 37, 136, 100, 49, 64, 32}));
  EXPECT_EQ(state.areaRect.x1, 133);
  EXPECT_EQ(state.areaRect.y1, 65);
  // The ends of the next marking rectangle drop their fractions: 159.88 gives 159, and 78.94 below
  // gives 78.
  EXPECT_EQ(state.areaRect.x2, 159);  // 100 + 100 / 1.67 = 159.88
  EXPECT_EQ(state.areaRect.y2, 78);   // 49 + 50 / 1.67 = 78.94
  EXPECT_TRUE(state.pixelExactDisplay);
}

TEST_F(ImageArithmeticTest, CombinesInsideTheRectangle) {
  // Sums stop at 255 and differences at 0: row 17, column 100 has 217 + 151 = 368, stored as 255,
  // and row 66, column 36 has 138 - 234, stored as 0. The average rounds a half up: 91 and 88 at
  // row 17, column 37 give 90.
  const std::vector<Operation> operations = {
      {"addition", "", [](int p, int q) { return std::min(p + q, 255); }},
      {"average", "<Right>", [](int p, int q) { return (p + q + 1) / 2; }},
      {"subtraction", "<Right*2>", [](int p, int q) { return std::max(p - q, 0); }},
  };
  for (const Operation& op : operations) {
    // Each run loads CUR again, so no operation works on the result of the one before.
    EXPECT_EQ(RunArithmetic(op.keys, MarkRectangle(kFullImageStartRect, kRect)), 3) << op.name;
    EXPECT_EQ(Cells(2, 30, 19), " M A I N   M E N U ") << op.name;
    ExpectDisplayedRectangle();
    for (int l = 0; l < kFullLines; ++l) {
      const std::vector<std::uint8_t> row = StoreRow(l, kFullLength);
      const bool inLines = l >= kFirstRow && l <= kLastRow;
      for (int p = 0; p < kFullLength; ++p) {
        const bool inColumns = p >= kFirstColumn && p <= kLastColumn;
        // Outside the rectangle's columns its lines now hold the second image.
        const int expected = !inLines    ? CurrentValue(l, p)
                             : inColumns ? op.result(CurrentValue(l, p), SecondValue(l, p))
                                         : SecondValue(l, p);
        ASSERT_EQ(row[p], expected) << op.name << " line " << l << " pixel " << p;
      }
    }
  }
}

TEST_F(ImageArithmeticTest, BoxMovesBothWaysAndWraps) {
  // Left from "Addition." wraps to "Subtraction.", Up wraps back, Down like Left.
  EXPECT_EQ(RunArithmetic("<Left><Up><Down>", MarkRectangle(kFullImageStartRect, kRect)), 3);
  // This pixel holds 89 and 87, which the three operations turn into 176, 88 and 2, so it alone
  // shows which choice was taken.
  const int p = CurrentValue(kFirstRow, kFirstColumn);
  const int q = SecondValue(kFirstRow, kFirstColumn);
  EXPECT_EQ(StoreRow(kFirstRow, kFullLength)[kFirstColumn], std::max(p - q, 0));
}

TEST_F(ImageArithmeticTest, BoxShowsItsChoicesInItsPalette) {
  EXPECT_EQ(session.Run(std::string(kPastTitle) + LoadImageKeys("CUR") + kToMultiMenu +
                        ChooseMultiItem(4) + "ySECOND<Enter><Right>"),
            3);
  EXPECT_EQ(Cells(19, 20, 9), "Addition.");
  EXPECT_EQ(HeadlessSession::Attr(19, 20), 0x26);
  EXPECT_EQ(HeadlessSession::Attr(19, 34), 0x2C);
  EXPECT_EQ(Cells(19, 47, 12), "Subtraction.");
  // Slot 6 is the low half of attribute 0x26, the ink of a choice that is not highlighted.
  EXPECT_EQ(TheMachine().video.Palette()[6], 0x3F);
}

TEST_F(ImageArithmeticTest, NoRectangleLeavesTheImage) {
  EXPECT_EQ(RunArithmetic("", "<Esc>"), 3);
  EXPECT_EQ(Cells(2, 23, 32), " M U L T I - I M A G E  M E N U ");
  EXPECT_EQ(StoreRow(kFirstRow, kFullLength)[kFirstColumn], CurrentValue(kFirstRow, kFirstColumn));
  EXPECT_EQ(TestSession().state.displayArea.firstLine, 1);
}

TEST_F(ImageArithmeticTest, ShortSecondFileStillShowsTheRectangle) {
  constexpr int kSecondLines = 30;  // image lines 18..30 are combined
  session.WriteImage("SECOND", kSecondLines, kFullLength, 0, SecondValue);
  // This has to follow WriteImage, whose header it replaces: the header now promises kFullLines
  // lines while the data ends after 30.
  session.WriteFile("SECOND.HDR", HeadlessSession::Header(1, kFullLines, kFullLength, 0));
  EXPECT_EQ(RunArithmetic("", MarkRectangle(kFullImageStartRect, kRect)), 3);
  EXPECT_EQ(Cells(2, 30, 19), " M A I N   M E N U ");
  ExpectDisplayedRectangle();
  const int p = CurrentValue(kSecondLines - 1, kFirstColumn);
  const int q = SecondValue(kSecondLines - 1, kFirstColumn);
  EXPECT_EQ(StoreRow(kSecondLines - 1, kFullLength)[kFirstColumn], std::min(p + q, 255));
  // Rows past the end of the short file keep CUR over their whole width, including the columns
  // outside the rectangle.
  for (int l = kSecondLines; l <= kLastRow; ++l) {
    const std::vector<std::uint8_t> row = StoreRow(l, kFullLength);
    for (int c = 0; c < kFullLength; ++c) ASSERT_EQ(row[c], CurrentValue(l, c)) << l << ", " << c;
  }
}

TEST_F(ImageArithmeticTest, LoadedFirstSummandIsDisplayedBeforeMarking) {
  session.WriteImage("FIRST", kFullLines, kFullLength, 0, [](int, int) { return 200; });
  // This script stops at the displayed first summand so that the screen can be examined; the
  // second script repeats it and goes on to the marking.
  EXPECT_EQ(session.Run(std::string(kPastTitle) + kToMultiMenu + ChooseMultiItem(4) +
                        "FIRST<Enter>SECOND<Enter><Enter>"),
            3);
  EXPECT_EQ(TheMachine().video.Mode(), 16) << "the image shown, waiting for a key";
  EXPECT_EQ(HeadlessSession::Pixel(1, 64 + 10, 32 + 10), 200 / 16);
  EXPECT_EQ(session.Run(std::string(kPastTitle) + kToMultiMenu + ChooseMultiItem(4) +
                        "FIRST<Enter>SECOND<Enter><Enter><Space>" +
                        MarkRectangle(kFullImageStartRect, kRect)),
            3);
  // 200 + 87 = 287, held at 255.
  EXPECT_EQ(StoreRow(kFirstRow, kFullLength)[kFirstColumn],
            std::min(200 + SecondValue(kFirstRow, kFirstColumn), 255));
}

}  // namespace
}  // namespace bandscope::testing
