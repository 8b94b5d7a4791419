// The stretch and fit rules of import on known data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "interop/block_fit.h"
#include "interop/byte_scaling.h"

namespace bandscope::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CumulativeCountRange, TwoAndNinetyEightPercentOfTheValidValues) {
  std::vector<double> values(100);
  std::iota(values.rbegin(), values.rend(), 0.0);  // 99 .. 0, order must not matter
  const auto range = CumulativeCountRange(values);
  ASSERT_TRUE(range);
  // 2 of 100 values are <= 1, 98 are <= 97.
  EXPECT_EQ(range->low, 1.0);
  EXPECT_EQ(range->high, 97.0);

  // No data counts nowhere: the same 100 values among NaNs give the same range.
  values.insert(values.begin(), 50, kNaN);
  const auto withNoData = CumulativeCountRange(values);
  ASSERT_TRUE(withNoData);
  EXPECT_EQ(withNoData->low, 1.0);
  EXPECT_EQ(withNoData->high, 97.0);
}

TEST(CumulativeCountRange, SkewedAndTinySets) {
  // 90 zeros and 10 hundreds: 98 % is reached only at 100.
  std::vector<double> skewed(90, 0.0);
  skewed.insert(skewed.end(), 10, 100.0);
  EXPECT_EQ(CumulativeCountRange(skewed)->low, 0.0);
  EXPECT_EQ(CumulativeCountRange(skewed)->high, 100.0);
  const std::vector<double> one = {7.5};
  EXPECT_EQ(CumulativeCountRange(one)->low, 7.5);
  EXPECT_EQ(CumulativeCountRange(one)->high, 7.5);
  const std::vector<double> none = {kNaN, kNaN};
  EXPECT_FALSE(CumulativeCountRange(none));
}

TEST(StretchToBytes, LinearBetweenLowAndHighClampedOutside) {
  const std::vector<double> values = {-5.0, 10.0, 10.2, 60.0, 110.0, 500.0, kNaN, 35.0};
  std::vector<std::uint8_t> out(values.size());
  StretchToBytes(values, ValueRange{10.0, 110.0}, out);
  // round((v - 10) * 2.55): 0.51 -> 1, 127.5 -> 128, 63.75 -> 64.
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 1, 128, 255, 255, 0, 64}));

  // A flat range splits at its value.
  StretchToBytes(values, ValueRange{10.0, 10.0}, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 255, 0, 255}));
}

TEST(RoundToBytes, RoundsAndClamps) {
  const std::vector<double> values = {0.0, 0.49, 0.5, 254.6, 300.0, -1.0, kNaN};
  std::vector<std::uint8_t> out(values.size());
  RoundToBytes(values, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 1, 255, 255, 0, 0}));
}

TEST(FitBlockSize, SmallestWholeBlockThatFits) {
  const struct {
    int width, height, block, outWidth, outHeight;
  } cases[] = {
      {512, 256, 1, 512, 256},   {100, 30, 1, 100, 30},    {513, 10, 2, 257, 5},
      {2048, 1024, 4, 512, 256}, {1030, 300, 3, 344, 100}, {300, 1000, 4, 75, 250},
      {5000, 100, 10, 500, 10},
  };
  for (const auto& c : cases) {
    const int block = FitBlockSize(c.width, c.height);
    EXPECT_EQ(block, c.block) << c.width << " x " << c.height;
    EXPECT_EQ(ReducedLength(c.width, block), c.outWidth) << c.width;
    EXPECT_EQ(ReducedLength(c.height, block), c.outHeight) << c.height;
    EXPECT_LE(ReducedLength(c.width, block), kMaxImportPixels);
    EXPECT_LE(ReducedLength(c.height, block), kMaxImportLines);
  }
}

TEST(AverageBlockStrip, MeansOfWholeAndPartialBlocksWithoutNoData) {
  // Two rows of five values, blocks of 2: columns {0,1}, {2,3} and the partial {4}.
  const std::vector<double> strip = {1, 3, 10, kNaN, 7,  //
                                     5, 7, 20, 30, 9};
  std::vector<double> out(3);
  AverageBlockStrip(strip, 5, 2, 2, out);
  EXPECT_DOUBLE_EQ(out[0], 4.0);
  EXPECT_DOUBLE_EQ(out[1], 20.0);  // the NaN is left out
  EXPECT_DOUBLE_EQ(out[2], 8.0);

  // A last strip of one row, and a block of no data.
  const std::vector<double> last = {kNaN, kNaN, 2, 4, 6};
  AverageBlockStrip(last, 5, 1, 2, out);
  EXPECT_TRUE(std::isnan(out[0]));
  EXPECT_DOUBLE_EQ(out[1], 3.0);
  EXPECT_DOUBLE_EQ(out[2], 6.0);
}

}  // namespace
}  // namespace bandscope::testing
