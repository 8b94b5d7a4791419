/*
 * Checks the five figures computed from a grey-level histogram and the fixed-width text record
 * made from them. The histograms are small enough to work out by hand, and the counts go in
 * together with the total number of pixels and a flag that leaves level 255 out. Some tests
 * compare the figures themselves, others the formatted record, where the column positions matter
 * because the record is laid under labels on the screen.
 */
#include "display/histogram_statistics.h"

#include <gtest/gtest.h>

namespace bandscope {
namespace {

// With a single level the variance is zero, so skewness and pointedness have no spread to be
// divided by. They must come out as 0, not as a NaN in the record.
TEST(ComputeStatistics, OneGreyLevelOverAFullImageIsAllZero) {
  HistogramCounts counts{};
  counts[0] = 131072;
  const HistogramStatistics s = ComputeStatistics(counts, 131072, false);
  EXPECT_EQ(FormatStatisticsRecord(s),
            "        0.0000           0.0000         0.0000         0.0000        0.0000");
}

TEST(ComputeStatistics, TwoLevelsTwoApartInEqualCounts) {
  HistogramCounts counts{};
  counts[0] = 300;
  counts[2] = 300;
  const HistogramStatistics s = ComputeStatistics(counts, 600, false);
  // Both levels lie one away from the mean 1, so the second and fourth moments are 1 and the third
  // cancels to 0. Pointedness is the plain ratio, with no 3 subtracted, and two equal halves give
  // one bit of entropy.
  EXPECT_FLOAT_EQ(s.mean, 1.0F);
  EXPECT_FLOAT_EQ(s.standardDeviation, 1.0F);
  EXPECT_FLOAT_EQ(s.skewness, 0.0F);
  EXPECT_FLOAT_EQ(s.pointedness, 1.0F);
  EXPECT_FLOAT_EQ(s.entropy, 1.0F);
  EXPECT_EQ(FormatStatisticsRecord(s),
            "        1.0000           1.0000         0.0000         1.0000        1.0000");
}

TEST(ComputeStatistics, MaskLeavesTheMaskedLevelOutOfCountAndSums) {
  HistogramCounts counts{};
  counts[10] = 50;
  counts[12] = 50;
  counts[255] = 400;
  // The total passed in still includes the masked pixels. The mean is 1100 / 100 = 11; dividing by
  // the full 500 would give 2.2.
  const HistogramStatistics masked = ComputeStatistics(counts, 500, true);
  EXPECT_FLOAT_EQ(masked.mean, 11.0F);
  EXPECT_FLOAT_EQ(masked.standardDeviation, 1.0F);
  EXPECT_FLOAT_EQ(masked.entropy, 1.0F);
  const HistogramStatistics unmasked = ComputeStatistics(counts, 500, false);
  EXPECT_GT(unmasked.mean, 200.0F);
}

TEST(ComputeStatistics, SkewedHistogram) {
  // Levels 0, 0, 0, 4: mean 1, variance 3, third and fourth moments 6 and 21.
  HistogramCounts counts{};
  counts[0] = 3;
  counts[4] = 1;
  const HistogramStatistics s = ComputeStatistics(counts, 4, false);
  EXPECT_FLOAT_EQ(s.mean, 1.0F);
  EXPECT_NEAR(s.standardDeviation, 1.7320508F, 1e-5F);
  EXPECT_NEAR(s.skewness, 1.1547005F, 1e-5F);  // 6 / (3 sqrt 3)
  // Fourth moment over squared variance: 21 / 9.
  EXPECT_NEAR(s.pointedness, 2.3333333F, 1e-5F);
  // In bits: 0.75 x log2(4/3) + 0.25 x log2(4) = 0.3113 + 0.5.
  EXPECT_NEAR(s.entropy, 0.8112781F, 1e-5F);
}

// Masking leaves a pixel count of zero, which must not be used as a divisor.
TEST(ComputeStatistics, EveryPixelMaskedShowsZeros) {
  HistogramCounts counts{};
  counts[255] = 1000;
  const HistogramStatistics s = ComputeStatistics(counts, 1000, true);
  EXPECT_EQ(FormatStatisticsRecord(s),
            "        0.0000           0.0000         0.0000         0.0000        0.0000");
}

TEST(FormatStatisticsRecord, PlacesTheValuesBelowTheirLabels) {
  const HistogramStatistics s{127.5F, -3.25F, 12.0F, 1234.56789F, 7.0F};
  const std::string record = FormatStatisticsRecord(s);
  ASSERT_EQ(record.size(), 75U);
  // The first character is carriage control; the rest lands on text row 1 from column 0.
  const std::string row = record.substr(1);
  EXPECT_EQ(row.substr(4, 9), " 127.5000");
  EXPECT_EQ(row.substr(21, 9), "  -3.2500");
  EXPECT_EQ(row.substr(36, 9), "  12.0000");
  // This value fills all nine characters and is rounded in the fourth decimal, so the blanks
  // checked at 50 and 60 show that a full field does not run into its surroundings.
  EXPECT_EQ(row.substr(51, 9), "1234.5679");
  EXPECT_EQ(row.substr(65, 9), "   7.0000");
  for (const int blank : {0, 3, 13, 20, 30, 35, 45, 50, 60, 64}) EXPECT_EQ(row[blank], ' ');
}

struct FieldCase {
  float value;
  const char* text;
};

class FormatFixedTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FormatFixedTest, NineCharactersFourDecimalsOrAsterisks) {
  EXPECT_EQ(FormatFixed9_4(GetParam().value), GetParam().text);
}

// Values that round to zero lose their minus sign. Nine characters hold four digits before the
// point, or three after a minus sign; 10000.0000 and -1000.0000 need ten and turn into asterisks.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatFixedTest,
    ::testing::Values(FieldCase{0.0F, "   0.0000"}, FieldCase{-0.0F, "   0.0000"},
                      FieldCase{-0.00001F, "   0.0000"}, FieldCase{0.5F, "   0.5000"},
                      FieldCase{9999.5F, "9999.5000"}, FieldCase{10000.0F, "*********"},
                      FieldCase{-999.5F, "-999.5000"}, FieldCase{-1000.0F, "*********"},
                      FieldCase{1.0e20F, "*********"}));

}  // namespace
}  // namespace bandscope
