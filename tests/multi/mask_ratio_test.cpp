// Radiometric masking and two band ratioing, end to end.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hostile/hostile_script.h"
#include "machine/machine.h"
#include "multi_session.h"

namespace bandscope::testing {
namespace {

constexpr int kSmall = 40;

int MaskValue(int l, int p) {
  return (l * kSmall + p) % 200;
}
int SecondValue(int l, int p) {
  return (7 * l + p) % 250;
}

class MaskingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.WriteImage("MASK", kSmall, kSmall, 0, MaskValue);
    session.WriteImage("SECOND", kSmall, kSmall, 0, SecondValue);
  }

  // Masking with the mask line moved `rightPresses` bins, then Enter; `after` follows
  // in the main menu.
  int RunMasking(int rightPresses, const std::string& second = "SECOND",
                 const std::string& after = "") {
    return session.Run(std::string(kPastTitle) + kToMultiMenu + ChooseMultiItem(1) + "MASK<Enter>" +
                       second + "<Enter>" + Press("Right", rightPresses) + "<Enter>" + after);
  }

  HeadlessSession session;
};

TEST_F(MaskingTest, PixelsAboveTheRangeBecome255) {
  struct Case {
    int rightPresses;
    int highestKept;
  };
  // Range 0..99: a mask value of 100 masks, 99 keeps. Range 0..255 masks nothing.
  for (const Case c : {Case{99, 99}, Case{255, 255}, Case{0, 0}}) {
    EXPECT_EQ(RunMasking(c.rightPresses), 3);
    EXPECT_EQ(Cells(2, 30, 19), " M A I N   M E N U ") << "back in the main loop";
    const AppState& state = TestSession().state;
    EXPECT_TRUE(state.maskActive);
    EXPECT_EQ(state.histogramArea.firstLine, -1);
    EXPECT_FALSE(state.pixelExactDisplay);
    for (int l = 0; l < kSmall; ++l) {
      const std::vector<std::uint8_t> row = StoreRow(l, kSmall);
      for (int p = 0; p < kSmall; ++p) {
        const int expected = MaskValue(l, p) > c.highestKept ? 255 : SecondValue(l, p);
        ASSERT_EQ(row[p], expected)
            << "range 0.." << c.highestKept << " line " << l << " pixel " << p;
      }
    }
  }
  // The two values at the edge of 0..99: line 2, pixels 19 and 20 hold 99 and 100.
  EXPECT_EQ(RunMasking(99), 3);
  EXPECT_EQ(StoreRow(2, kSmall)[19], SecondValue(2, 19));
  EXPECT_EQ(StoreRow(2, kSmall)[20], 255);
}

// A 37-pixel image stored in records of 40 is drawn pixel by pixel; after masking it
// still shows all 37 pixels of a line, not the 32 of whole bytes.
TEST_F(MaskingTest, AnImageWithFillKeepsEveryPixelOnTheScreen) {
  const auto lastPixelHigh = [](int, int p) { return p == 36 ? 250 : 0; };
  session.WriteImage("MASK", kSmall, kSmall, 3, lastPixelHigh);
  session.WriteImage("SECOND", kSmall, kSmall, 3, SecondValue);
  EXPECT_EQ(RunMasking(99, "SECOND", ChooseItem(selection::kDisplayImage)), 3);
  const AppState& state = TestSession().state;
  EXPECT_TRUE(state.pixelExactDisplay);
  const DisplayArea& area = state.displayArea;
  ASSERT_EQ(area.lastPixel, 37);
  // Image pixel 37 of line 1 (masked to 255, slot 15) on screen row originTop + 1.
  EXPECT_EQ(HeadlessSession::Pixel(1, area.originLeft + 36, area.originTop), 15);
  EXPECT_EQ(HeadlessSession::Pixel(1, area.originLeft + 35, area.originTop),
            state.lut[static_cast<std::size_t>(SecondValue(0, 35))] & 15);
}

TEST_F(MaskingTest, SecondImageLinesStartAtItsFirstRecord) {
  session.WriteImage("SECOND", kSmall, kSmall, 0, SecondValue, /*firstRecord=*/3);
  EXPECT_EQ(RunMasking(255), 3);
  for (int l : {0, 39}) {
    const std::vector<std::uint8_t> row = StoreRow(l, kSmall);
    for (int p = 0; p < kSmall; ++p) ASSERT_EQ(row[p], SecondValue(l, p)) << l << ", " << p;
  }
}

TEST_F(MaskingTest, HistogramAfterMaskingLeavesOut255) {
  int masked = 0;
  for (int l = 0; l < kSmall; ++l) {
    for (int p = 0; p < kSmall; ++p) masked += MaskValue(l, p) > 99 ? 1 : 0;
  }
  EXPECT_EQ(RunMasking(99, "SECOND", ChooseItem(selection::kHistogram)), 3);
  const AppState& state = TestSession().state;
  EXPECT_EQ(state.histogram[255], masked);
  EXPECT_EQ(state.barHeights[255], 0);
  EXPECT_GT(state.barHeights[SecondValue(0, 0)], 0);
}

TEST_F(MaskingTest, EscOnTheRangeScreenLeavesTheMaskImage) {
  EXPECT_EQ(session.Run(std::string(kPastTitle) + kToMultiMenu + ChooseMultiItem(1) +
                        "MASK<Enter>SECOND<Enter><Right*5><Esc>"),
            3);
  EXPECT_EQ(Cells(2, 23, 32), " M U L T I - I M A G E  M E N U ");
  EXPECT_EQ(HeadlessSession::Attr(7, 29), 0x1C);
  EXPECT_FALSE(TestSession().state.maskActive);
  EXPECT_EQ(StoreRow(3, kSmall)[7], MaskValue(3, 7));
}

TEST_F(MaskingTest, ShortSecondFileLeavesTheRemainingMaskLines) {
  session.WriteImage("SECOND", 10, kSmall, 0, SecondValue);
  session.WriteFile("SECOND.HDR", HeadlessSession::Header(1, kSmall, kSmall, 0));
  EXPECT_EQ(RunMasking(99), 3);
  EXPECT_TRUE(TestSession().state.maskActive);
  EXPECT_EQ(StoreRow(5, kSmall)[0], SecondValue(5, 0));  // mask 0: the second image
  for (int l = 10; l < kSmall; ++l) {
    const std::vector<std::uint8_t> row = StoreRow(l, kSmall);
    for (int p = 0; p < kSmall; ++p) ASSERT_EQ(row[p], MaskValue(l, p)) << l << ", " << p;
  }
}

// A read that fails in the second image's data ends it there, as a short file would:
// the lines before the fault are combined, the rest keep the current image's values.
TEST_F(MaskingTest, ReadFaultInTheSecondImageActsAsItsEnd) {
  const std::string script = std::string(kPastTitle) + kToMultiMenu + ChooseMultiItem(1) +
                             "MASK<Enter>SECOND<Enter>" + Press("Right", 99) + "<Enter>";
  ASSERT_EQ(session.Run(script), 3);
  std::vector<std::vector<std::uint8_t>> combined;
  for (int l = 0; l < kSmall; ++l) combined.push_back(StoreRow(l, kSmall));

  DiskFaults faults;
  const auto bytesOf = [this](const char* name) {
    return static_cast<std::uint64_t>(session.ReadFile(name).size());
  };
  // Past the first image and the second header, a little way into the second data.
  faults.readFailAfter =
      bytesOf("MASK.HDR") + bytesOf("MASK.DAT") + bytesOf("SECOND.HDR") + kSmall + 3;
  EXPECT_EQ(RunWithDiskFaults(session, script, faults), 3);
  EXPECT_TRUE(TestSession().state.maskActive);
  int cut = 0;
  while (cut < kSmall && StoreRow(cut, kSmall) == combined[static_cast<std::size_t>(cut)]) ++cut;
  EXPECT_GE(cut, 1) << "the line read before the fault is combined";
  EXPECT_LT(cut, kSmall) << "the fault ended the second image";
  for (int l = cut; l < kSmall; ++l) {
    const std::vector<std::uint8_t> row = StoreRow(l, kSmall);
    for (int p = 0; p < kSmall; ++p) ASSERT_EQ(row[p], MaskValue(l, p)) << l << ", " << p;
  }
}

// The documented ratio case: numerator and denominator pairs on line 1.
struct RatioPair {
  int numerator;
  int denominator;
  int expected;
};
constexpr std::array<RatioPair, 7> kPairs = {{
    {100, 100, 124},
    {156, 101, 254},
    {87, 180, 0},
    {0, 50, 140},
    {200, 100, 108},
    {7, 0, 255},
    {0, 0, 0},
}};

int Numerator(int l, int p) {
  return l == 0 && p < static_cast<int>(kPairs.size()) ? kPairs[p].numerator : (l * 3 + p) % 256;
}
int Denominator(int l, int p) {
  return l == 0 && p < static_cast<int>(kPairs.size()) ? kPairs[p].denominator : 60 + l + p;
}

class RatioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.WriteImage("NUM", kSmall, kSmall, 0, Numerator);
    session.WriteImage("DEN", kSmall, kSmall, 0, Denominator);
  }
  int RunRatio(const std::string& marking) {
    return session.Run(std::string(kPastTitle) + kToMultiMenu + ChooseMultiItem(2) +
                       "NUM<Enter>DEN<Enter>" + marking);
  }
  HeadlessSession session;
};

TEST_F(RatioTest, StartRectangleAcceptedStretchesTheRatios) {
  EXPECT_EQ(RunRatio("<Space><Enter>"), 3);
  EXPECT_EQ(Cells(2, 30, 19), " M A I N   M E N U ");
  const std::vector<std::uint8_t> row = StoreRow(0, kSmall);
  for (std::size_t i = 0; i < kPairs.size(); ++i) {
    EXPECT_EQ(row[i], kPairs[i].expected)
        << "pair " << kPairs[i].numerator << ", " << kPairs[i].denominator;
  }
  EXPECT_FALSE(TestSession().state.maskActive);
  // Page 1 keeps the ratio scattergram: the numerator up, the denominator across.
  EXPECT_EQ(HeadlessSession::Pixel(1, 192 + 101, 286 - 156), 15);
  EXPECT_EQ(HeadlessSession::Pixel(1, 192 + 180, 286 - 87), 15);
  EXPECT_EQ(HeadlessSession::Pixel(1, 192 + 156, 286 - 101), 0);
}

TEST_F(RatioTest, NoRectangleLeavesTheNumerator) {
  EXPECT_EQ(RunRatio("<Esc>"), 3);
  EXPECT_EQ(Cells(2, 23, 32), " M U L T I - I M A G E  M E N U ");
  EXPECT_EQ(StoreRow(0, kSmall)[0], kPairs[0].numerator);
}

TEST_F(RatioTest, ShortDenominatorFileLeavesTheLaterLines) {
  session.WriteImage("DEN", 5, kSmall, 0, Denominator);
  session.WriteFile("DEN.HDR", HeadlessSession::Header(1, kSmall, kSmall, 0));
  EXPECT_EQ(RunRatio("<Space><Enter>"), 3);
  EXPECT_EQ(StoreRow(0, kSmall)[1], kPairs[1].expected);
  for (int l = 5; l < kSmall; ++l) {
    const std::vector<std::uint8_t> row = StoreRow(l, kSmall);
    for (int p = 0; p < kSmall; ++p) ASSERT_EQ(row[p], Numerator(l, p)) << l << ", " << p;
  }
}

}  // namespace
}  // namespace bandscope::testing
