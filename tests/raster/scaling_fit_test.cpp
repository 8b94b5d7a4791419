// The stretch and fit rules of import on known data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numeric>
#include <vector>

#include "raster/block_fit.h"
#include "raster/byte_scaling.h"

namespace bandscope::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMaxDouble = std::numeric_limits<double>::max();
constexpr int kMaxInt = std::numeric_limits<int>::max();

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

TEST(CumulativeCountRange, InfinitiesCountNowhereLikeNoData) {
  std::vector<double> finite(100);
  std::iota(finite.begin(), finite.end(), -20.0);
  const ValueRange expected = *CumulativeCountRange(finite);
  const std::vector<double> extras[] = {{kInf}, {-kInf}, {kInf, -kInf, kNaN}};
  for (const auto& extra : extras) {
    std::vector<double> values = finite;
    // Many of them, at both ends of the order: enough to move either end if they counted.
    for (int i = 0; i < 30; ++i) values.insert(values.begin() + i * 4, extra.begin(), extra.end());
    const auto range = CumulativeCountRange(values);
    ASSERT_TRUE(range) << extra.size();
    EXPECT_EQ(range->low, expected.low) << extra[0];
    EXPECT_EQ(range->high, expected.high) << extra[0];
    EXPECT_FALSE(CumulativeCountRange(extra)) << extra[0];  // nothing finite
  }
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

TEST(StretchToBytes, InfinitiesBecomeZeroLikeNoData) {
  const std::vector<double> values = {kInf, -kInf, kNaN, 20.0};
  std::vector<std::uint8_t> out(values.size(), 99);
  for (const ValueRange range : {ValueRange{10.0, 110.0}, ValueRange{10.0, 10.0}}) {
    StretchToBytes(values, range, out);
    EXPECT_EQ(out[0], 0) << range.high;
    EXPECT_EQ(out[1], 0) << range.high;
    EXPECT_EQ(out[2], 0) << range.high;
    EXPECT_NE(out[3], 0) << range.high;  // the finite value is stretched as usual
  }
}

TEST(StretchToBytes, RangesAsWideAsDoublesGo) {
  // (v - low) * 255 overflows a double for all but the first range; the greys must still
  // be the fraction of the range times 255, and values outside still clamp.
  const ValueRange ranges[] = {
      {0.0, 1e300}, {0.0, kMaxDouble}, {-kMaxDouble, kMaxDouble}, {-1e307, 1e307}};
  // Fractions whose grey is not halfway between two whole numbers.
  const double fractions[] = {0.0, 0.2, 0.25, 0.6, 0.75, 1.0};
  for (const ValueRange range : ranges) {
    std::vector<double> values;
    for (const double f : fractions) values.push_back(range.low * (1 - f) + range.high * f);
    values.push_back(-kMaxDouble);
    values.push_back(kMaxDouble);
    std::vector<std::uint8_t> out(values.size());
    StretchToBytes(values, range, out);
    for (std::size_t i = 0; i < std::size(fractions); ++i) {
      EXPECT_EQ(out[i], std::lround(fractions[i] * 255)) << range.high << " at " << fractions[i];
    }
    EXPECT_EQ(out[std::size(fractions)], 0) << range.high;
    EXPECT_EQ(out[std::size(fractions) + 1], 255) << range.high;
  }
}

TEST(RoundToBytes, RoundsAndClamps) {
  const std::vector<double> values = {0.0, 0.49, 0.5, 254.6, 300.0, -1.0, kNaN, kInf, -kInf};
  std::vector<std::uint8_t> out(values.size());
  RoundToBytes(values, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 1, 255, 255, 0, 0, 0, 0}));
}

TEST(FitBlockSize, SmallestWholeBlockThatFits) {
  const struct {
    int width, height, block, outWidth, outHeight;
  } cases[] = {
      {512, 256, 1, 512, 256},
      {100, 30, 1, 100, 30},
      {513, 10, 2, 257, 5},
      {2048, 1024, 4, 512, 256},
      {1030, 300, 3, 344, 100},
      {300, 1000, 4, 75, 250},
      {5000, 100, 10, 500, 10},
      // Sizes near the largest int must not overflow on the way.
      {2000000000, 1, 3906250, 512, 1},
      {kMaxInt, 1, 4194304, 512, 1},
      {1, kMaxInt, 8388608, 1, 256},
      {kMaxInt, kMaxInt, 8388608, 256, 256},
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
                                     5, 7, 20, 30,   9};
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

TEST(StripBytes, RowsOfTheStripTimesTheWidthWithoutOverflow) {
  const struct {
    int width, height;
    std::int64_t bytes;
    bool withinBound;
  } cases[] = {
      {2048, 1024, 2048 * 4 * 8, true},  // blocks of 4: strips of 4 rows
      {100000, 1, 100000 * 8, true},     // a single row however large the block
      {2000000000, 1, std::int64_t{2000000000} * 8, false},
      {1, 2000000000, std::int64_t{7812500} * 8, true},
      {kMaxInt, kMaxInt, std::int64_t{kMaxInt} * 8388608 * 8, false},
  };
  for (const auto& c : cases) {
    const std::int64_t bytes = StripBytes(c.width, c.height, FitBlockSize(c.width, c.height));
    EXPECT_EQ(bytes, c.bytes) << c.width << " x " << c.height;
    EXPECT_EQ(bytes <= kMaxStripBytes, c.withinBound) << c.width << " x " << c.height;
  }
}

TEST(AverageBlockStrip, InfinitiesLeftOutAndNoOverflowNearTheLargestDouble) {
  // One row, blocks of 2: {inf, 4}, {-inf, inf}, {max, max}, {max, max / 2}.
  const std::vector<double> strip = {kInf,       4.0,        -kInf,      kInf,
                                     kMaxDouble, kMaxDouble, kMaxDouble, kMaxDouble / 2};
  std::vector<double> out(4);
  AverageBlockStrip(strip, 8, 1, 2, out);
  EXPECT_DOUBLE_EQ(out[0], 4.0);
  EXPECT_TRUE(std::isnan(out[1]));  // nothing finite: no data
  EXPECT_EQ(out[2], kMaxDouble);
  EXPECT_DOUBLE_EQ(out[3], kMaxDouble * 0.75);
}

}  // namespace
}  // namespace bandscope::testing
