// "Print image." end to end: the byte stream the printer receives for the displayed part.
#include <gtest/gtest.h>

#include <numeric>

#include "machine/machine.h"
#include "ops/ops_scripts.h"
#include "print_script.h"

namespace bandscope::testing {
namespace {

constexpr int kLines = 3;

// Grey levels that differ along a line, so each cell shows where it came from.
int Ramp(int line, int pixel) {
  return (pixel * 16 + line) % 256;
}

// The slots the initial lut gives a line of Ramp from pixel `first` (1-based).
std::vector<int> RampSlots(int line, int first, int count) {
  std::vector<int> slots;
  for (int p = first; p < first + count; ++p) slots.push_back(Ramp(line, p - 1) / 16);
  return slots;
}

std::vector<int> AllSlots() {
  std::vector<int> slots(16);
  std::iota(slots.begin(), slots.end(), 0);
  return slots;
}

// Prints an image `width` pixels wide and kLines high; returns the printer stream.
std::string PrintImage(HeadlessSession& session, int width, const std::string& extraKeys = "") {
  session.WriteImage("IMG", kLines, width, 0, Ramp);
  EXPECT_EQ(session.Run(kPastTitle + LoadImageKeys("IMG") + extraKeys + std::string(kPrintKeys)),
            3);
  return session.ReadFile("LPT1.PRN");
}

void ExpectLegend(const PrintedBlock& block) {
  ASSERT_EQ(block.size(), 5u);
  for (const PrintedRow& row : block) EXPECT_EQ(row, Cells(AllSlots()));
}

void ExpectStrip(const PrintedBlock& block, int firstPixel, int width) {
  ASSERT_EQ(block.size(), static_cast<std::size_t>(kLines));
  for (int line = 0; line < kLines; ++line) {
    EXPECT_EQ(block[line], Cells(RampSlots(line, firstPixel, width)))
        << "line " << line + 1 << " of the strip from pixel " << firstPixel;
  }
}

TEST(PrintImage, WideImagePrintsStripsOfAHundredWithTheLegendAfterTheFirst) {
  HeadlessSession session;
  const auto blocks = ReadBlocks(PrintImage(session, 512));
  ASSERT_EQ(blocks.size(), 7u);
  ExpectStrip(blocks[0], 1, 100);
  ExpectLegend(blocks[1]);
  ExpectStrip(blocks[2], 101, 100);
  ExpectStrip(blocks[3], 201, 100);
  ExpectStrip(blocks[4], 301, 100);
  ExpectStrip(blocks[5], 401, 100);
  ExpectStrip(blocks[6], 501, 12);
  // Printing leaves the state as it was.
  EXPECT_EQ(TestSession().state.displayArea, (DisplayArea{1, kLines, 1, 512, 64, 158, 64, 158}));
  EXPECT_EQ(TestSession().state.lut, InitialLut());
}

TEST(PrintImage, NarrowImagePrintsOneStripThenTheLegend) {
  HeadlessSession session;
  const std::string stream = PrintImage(session, 60);
  // Line advance, 13/216 inch spacing, 240 columns of bit image.
  EXPECT_EQ(stream.substr(0, 9), kRowRecordStart + std::string("\xF0\x00", 2));
  const auto blocks = ReadBlocks(stream);
  ASSERT_EQ(blocks.size(), 2u);
  ExpectStrip(blocks[0], 1, 60);
  ExpectLegend(blocks[1]);
  EXPECT_EQ(stream.substr(stream.size() - 4), kClosingRecord);
}

TEST(PrintImage, WidthAMultipleOfAHundredEndsWithAnEmptyPass) {
  HeadlessSession session;
  const std::string stream = PrintImage(session, 200);
  const auto blocks = ReadBlocks(stream);
  ASSERT_EQ(blocks.size(), 4u);
  ExpectStrip(blocks[0], 1, 100);
  ExpectLegend(blocks[1]);
  ExpectStrip(blocks[2], 101, 100);
  ASSERT_EQ(blocks[3].size(), static_cast<std::size_t>(kLines));
  for (const PrintedRow& row : blocks[3]) EXPECT_TRUE(row.empty());
  EXPECT_NE(stream.find(kRowRecordStart + std::string("\x00\x00", 2)), std::string::npos);
}

TEST(PrintImage, BlackAndNearlyWhiteCells) {
  HeadlessSession session;
  session.WriteImage("IMG", 1, 2, 0, [](int, int p) { return p == 0 ? 0 : 255; });
  ASSERT_EQ(session.Run(kPastTitle + LoadImageKeys("IMG") + std::string(kPrintKeys)), 3);
  const std::string stream = session.ReadFile("LPT1.PRN");
  EXPECT_EQ(stream.substr(0, 17), kRowRecordStart + std::string("\x08\x00", 2) +
                                      std::string("\x0F\x0F\x0F\x0F\x00\x00\x04\x00", 8));
}

TEST(PrintImage, TheLutDecidesTheShadesAndThePaletteDoesNot) {
  HeadlessSession plain;
  const std::string baseline = PrintImage(plain, 60);

  HeadlessSession recoloured;
  recoloured.WriteFile("RED.PAL", std::vector<std::uint8_t>(20, 4));
  EXPECT_EQ(PrintImage(recoloured, 60, LoadPaletteKeys("RED")), baseline);

  // Entries above 15 print the shade of their low four bits, as the screen shows them.
  HeadlessSession restretched;
  std::vector<std::uint8_t> lut(256);
  for (int g = 0; g < 256; ++g) lut[g] = static_cast<std::uint8_t>(g % 2 == 0 ? 3 : 16 + 9);
  restretched.WriteFile("ODD.STR", lut);
  const std::string stream = PrintImage(restretched, 60, LoadLutKeys("ODD"));
  EXPECT_NE(stream, baseline);
  const auto blocks = ReadBlocks(stream);
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_EQ(blocks[0].size(), static_cast<std::size_t>(kLines));
  for (int line = 0; line < kLines; ++line) {
    std::vector<int> slots;
    for (int p = 0; p < 60; ++p) slots.push_back(Ramp(line, p) % 2 == 0 ? 3 : 9);
    EXPECT_EQ(blocks[0][line], Cells(slots)) << "line " << line + 1;
  }
  ExpectLegend(blocks[1]);
}

TEST(PrintImage, SubimagePrintsOnlyItsLinesAndPixels) {
  HeadlessSession session;
  WriteBigImage(session);
  // The subimage of lines 18..117 and pixels 37..236 of the 512 x 256 image.
  const std::string keys = LoadAndDisplay("BIG") + std::string(kSubimageItem) +
                           MoveCorner(-134, -67) + MoveCorner(-71, -36, true) + "<Space><Enter>x" +
                           std::string(kPrintKeys);
  ASSERT_EQ(session.Run(keys), 3);
  ASSERT_EQ(TestSession().state.displayArea, (DisplayArea{18, 117, 37, 236, 100, 49, 64, 32}));
  const auto blocks = ReadBlocks(session.ReadFile("LPT1.PRN"));
  ASSERT_EQ(blocks.size(), 4u);
  for (const int strip : {0, 2}) {
    const int firstPixel = strip == 0 ? 37 : 137;
    ASSERT_EQ(blocks[strip].size(), 100u);
    for (int row = 0; row < 100; ++row) {
      std::vector<int> slots;
      for (int p = firstPixel; p < firstPixel + 100; ++p)
        slots.push_back(BigGrey(17 + row, p - 1) / 16);
      EXPECT_EQ(blocks[strip][row], Cells(slots)) << "line " << 18 + row;
    }
  }
  ExpectLegend(blocks[1]);
  EXPECT_EQ(blocks[3].size(), 100u);
}

TEST(PrintImage, PrinterFaultStopsTheStripAndPrintsNothingMore) {
  HeadlessSession healthy;
  const std::string full = PrintImage(healthy, 512);

  // Paper runs out inside the second row of the first strip, in the middle of a cell.
  const std::uint64_t taken = 9 + 400 + 9 + 4 * 10 + 2;
  HeadlessSession faulty;
  faulty.printerFailAfter = taken;
  const std::string stream = PrintImage(faulty, 512);
  ASSERT_GE(stream.size(), taken);
  EXPECT_EQ(stream.substr(0, taken), full.substr(0, taken));
  // The strip's closing record still goes out; the legend and the other strips do not.
  EXPECT_EQ(stream.substr(taken), kClosingRecord);
}

}  // namespace
}  // namespace bandscope::testing
