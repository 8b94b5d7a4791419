// The histogram count against counting one by one: rows of every awkward length and
// counts across 16 bits.
#include "display/histogram_kernels.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "support/kernel_data.h"

namespace bandscope {
namespace {

TEST(AccumulateHistogram, AddsEveryByteOfTheRowToItsBin) {
  HistogramCounts counts{};
  // The 5 is there before the call, and two sevens must make it 7: counts add up from row to row.
  // The total of 5 + 6 = 11 then shows that no other bin was touched.
  counts[7] = 5;
  const std::vector<std::uint8_t> row = {0, 7, 7, 255, 0, 0};
  AccumulateHistogram(counts, row);
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(counts[7], 7);
  EXPECT_EQ(counts[255], 1);
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 11);
}

TEST(AccumulateHistogram, CountsPastSixteenBits) {
  HistogramCounts counts{};
  const std::vector<std::uint8_t> row(512, 0);
  // 512 x 256 = 131072 zeros, twice the 65536 at which a sixteen-bit counter would wrap.
  for (int line = 0; line < 256; ++line) AccumulateHistogram(counts, row);
  EXPECT_EQ(counts[0], 131072);
}

TEST(ScaleHistogram, LargestCountOfOneGivesEveryCountedBarAtLeastOnePixel) {
  HistogramCounts counts{};
  counts[3] = 1;
  counts[200] = 1;
  BarHeights heights{};
  ScaleHistogram(counts, heights, false);
  // (1 x 256) div 1 = 256 remainder 0 >= 1 div 2 = 0: one more; empty bins too.
  EXPECT_EQ(heights[3], 257);
  EXPECT_EQ(heights[200], 257);
  EXPECT_EQ(heights[0], 1);
}

TEST(ScaleHistogram, BelowSixteenBitsScalesByTheLargestCountAndRounds) {
  HistogramCounts counts{};
  counts[0] = 1000;  // the largest: 256
  counts[1] = 500;   // 128 exactly
  counts[2] = 3;     // 768 div 1000 = 0, remainder 768 >= 500: 1
  counts[3] = 1;     // 256 < 500: 0
  BarHeights heights{};
  ScaleHistogram(counts, heights, false);
  EXPECT_EQ(heights[0], 256);
  EXPECT_EQ(heights[1], 128);
  EXPECT_EQ(heights[2], 1);
  EXPECT_EQ(heights[3], 0);
  EXPECT_EQ(heights[4], 0);
}

TEST(ScaleHistogram, FromSixteenBitsOnDividesByMaxOver256) {
  HistogramCounts counts{};
  counts[0] = 131072;  // d = 512
  counts[9] = 256;     // 0 remainder 256 >= 256: 1
  counts[10] = 255;    // remainder 255 < 256: 0
  counts[11] = 1024;   // 2
  BarHeights heights{};
  ScaleHistogram(counts, heights, false);
  EXPECT_EQ(heights[0], 256);
  EXPECT_EQ(heights[9], 1);
  EXPECT_EQ(heights[10], 0);
  EXPECT_EQ(heights[11], 2);
  EXPECT_EQ(heights[1], 0);
}

TEST(ScaleHistogram, MaskedGreyLevelNeitherScalesNorGetsABar) {
  HistogramCounts counts{};
  counts[255] = 100000;
  counts[10] = 40;
  counts[11] = 20;
  BarHeights heights{};
  heights.fill(99);
  // With the mask the largest count is the 40 in bin 10, so bin 11 gets 20 x 256 / 40 = 128, and
  // the 99 in bin 255 must be overwritten with 0.
  ScaleHistogram(counts, heights, true);
  EXPECT_EQ(heights[10], 256);
  EXPECT_EQ(heights[11], 128);
  EXPECT_EQ(heights[255], 0);
  // Without it bin 255 sets the scale: d = 100000 div 256 = 390, and 100000 div 390 = 256
  // remainder 160, less than 195. The 40 in bin 10 is below 195 too and rounds to 0.
  ScaleHistogram(counts, heights, false);
  EXPECT_EQ(heights[255], 256);
  EXPECT_EQ(heights[10], 0);
}

TEST(ScaleHistogram, NothingToScaleGivesFlatBars) {
  HistogramCounts counts{};
  counts[255] = 50;  // only masked pixels
  BarHeights heights{};
  heights.fill(3);
  // The largest unmasked count is 0 here, which must give zeros instead of a division by it.
  ScaleHistogram(counts, heights, true);
  for (const auto h : heights) EXPECT_EQ(h, 0);
}

struct PercentCase {
  const char* name;
  int lines;
  int pixels;
  std::vector<std::pair<int, int>> counts;    // index, count
  std::vector<std::pair<int, int>> expected;  // index, percent; others 0
};

class ComputeBinPercentsTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(ComputeBinPercentsTest, CarriesTheUncoveredPartIntoTheNextBin) {
  const PercentCase& c = GetParam();
  HistogramCounts counts{};
  for (const auto& [index, count] : c.counts) counts[index] = count;
  BinPercents percents{};
  percents.fill(-1);
  ComputeBinPercents(counts, c.lines, c.pixels, percents);
  BinPercents expected{};
  for (const auto& [index, percent] : c.expected)
    expected[index] = static_cast<std::int16_t>(percent);
  EXPECT_EQ(percents, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, ComputeBinPercentsTest,
    ::testing::Values(
        // 200 pixels: two single pixels are worth 1 % together.
        PercentCase{
            "LargeAreaCarriesWholePixels", 2, 100, {{0, 1}, {1, 1}, {2, 198}}, {{1, 1}, {2, 99}}},
        PercentCase{"LargeAreaSumsToHundred", 3, 100, {{0, 1}, {1, 1}, {2, 298}}, {{2, 100}}},
        // 99 pixels: the single-precision rule takes its carry back once it reaches
        // zero, where the whole-pixel rule would carry one more percent into bin 3.
        PercentCase{
            "SmallAreaRoundsInSinglePrecision", 9, 11, {{0, 50}, {1, 49}}, {{0, 50}, {1, 50}}},
        PercentCase{
            "SmallAreaDropsFractions", 1, 3, {{0, 1}, {1, 1}, {2, 1}}, {{0, 33}, {1, 33}, {2, 33}}},
        PercentCase{"EmptyAreaGivesZeros", 0, 10, {}, {}}),
    [](const ::testing::TestParamInfo<PercentCase>& param) { return param.param.name; });

using testing::AllGreyLevels;
using testing::kAwkwardCounts;
using testing::RandomBytes;

TEST(AccumulateHistogramKernel, MatchesCountingOneByOneOnRowsOfEveryLength) {
  // The awkward lengths, and lengths about the size from which the count is spread over
  // several tables, up to a whole image and a few bytes.
  std::vector<int> lengths = kAwkwardCounts;
  lengths.insert(lengths.end(), {4095, 4096, 4097, 4103, 4104, 4111, 131072 + 5});
  for (const int count : lengths) {
    const std::vector<std::uint8_t> row = RandomBytes(static_cast<std::size_t>(count), 30);
    HistogramCounts counts{};
    counts[17] = 1000;
    HistogramCounts want = counts;
    for (const std::uint8_t v : row) ++want[v];
    AccumulateHistogram(counts, row);
    ASSERT_EQ(counts, want) << "count " << count;
  }
  const std::vector<std::uint8_t> levels = AllGreyLevels(3);
  HistogramCounts counts{};
  AccumulateHistogram(counts, std::span(levels).subspan(1));
  EXPECT_EQ(counts[0], 2);
  for (int g = 1; g < kBinCount; ++g) ASSERT_EQ(counts[g], 3) << g;
}

TEST(AccumulateHistogramKernel, CountsPassSixteenBitsInOneCallAndAcrossCalls) {
  // 65535 + 1 and beyond in one row of a single grey level.
  const std::vector<std::uint8_t> flat(65537, 200);
  HistogramCounts counts{};
  AccumulateHistogram(counts, std::span(flat).first(65535));
  EXPECT_EQ(counts[200], 65535);
  AccumulateHistogram(counts, std::span(flat).first(1));
  EXPECT_EQ(counts[200], 65536);
  AccumulateHistogram(counts, flat);
  EXPECT_EQ(counts[200], 65536 + 65537);
  // A full 512 x 256 image of one level, row by row.
  HistogramCounts image{};
  const std::vector<std::uint8_t> row(512, 255);
  for (int line = 0; line < 256; ++line) AccumulateHistogram(image, row);
  EXPECT_EQ(image[255], 131072);
  EXPECT_EQ(image[254], 0);
}

}  // namespace
}  // namespace bandscope
