/*
 * Drives the row kernels with small hand-made rows and compares whole results, so a byte written
 * outside the asked range shows up as well as a wrong value. Masking and ratio rows change their
 * first row in place, while combining writes into its second. The ratio tests fit together: the
 * parameters computed from the start rectangle, 240 and -116, are the ones the row test then
 * stretches with.
 */
#include "multi/multi_row_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "multi/ratio_images.h"

namespace bandscope {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The comparison is strict: a mask byte equal to the threshold of 99 leaves the pixel alone, and
// 100 is the first to set it to 255.
TEST(MaskRowTest, MasksOnlyAboveTheThreshold) {
  const Bytes mask = {0, 98, 99, 100, 101, 255};
  Bytes image = {10, 20, 30, 40, 50, 60};
  MaskRow(static_cast<int>(image.size()), 99, image, mask);
  EXPECT_EQ(image, (Bytes{10, 20, 30, 255, 255, 255}));
}

TEST(MaskRowTest, ThresholdUsesItsLowByteAndCount) {
  const Bytes mask = {0, 1, 200, 255, 255};
  Bytes image = {7, 7, 7, 7, 7};
  MaskRow(4, 255, image, mask);  // nothing lies above 255
  EXPECT_EQ(image, (Bytes{7, 7, 7, 7, 7}));
  MaskRow(4, 0x100, image, mask);  // low byte 0: everything above 0, the 5th untouched
  EXPECT_EQ(image, (Bytes{7, 255, 255, 255, 7}));
}

TEST(RatioParamsTest, StartRectangleGivesTheDocumentedStretch) {
  const RatioParams params = ComputeRatioParams(kRatioStartRect);
  EXPECT_EQ(params.k, 240);
  EXPECT_EQ(params.offset, -116);
}

TEST(RatioParamsTest, NarrowRatioRangeIsCappedAt255) {
  // den 101 and 102 at num 156 and 150: s1 - s2 is about 0.074, so 255 / it is far
  // above 255.
  const RatioParams params = ComputeRatioParams({291, 131, 292, 137});
  EXPECT_EQ(params.k, 255);
  // off = -(255 x 150 / 102) = -375.0
  EXPECT_EQ(params.offset, -375);
}

TEST(RatioRowTest, StretchesWrapsAndHandlesZeroDenominators) {
  struct Case {
    std::uint8_t numerator;
    std::uint8_t denominator;
    std::uint8_t expected;
  };
  // Each result is numerator x 240 div denominator - 116, cut to its low byte. For 156 over 101
  // that is 37440 div 101 = 370, less 116 = 254; rounding the quotient up would give 255. A zero
  // denominator skips the formula.
  const std::array<Case, 7> cases = {{
      {100, 100, 124},
      {156, 101, 254},
      {87, 180, 0},
      {0, 50, 140},    // -116 wraps
      {200, 100, 108}, // 364 wraps
      {7, 0, 255},
      {0, 0, 0},
  }};
  Bytes a;
  Bytes b;
  for (const Case& c : cases) {
    a.push_back(c.numerator);
    b.push_back(c.denominator);
  }
  RatioRow(static_cast<int>(a.size()), {240, -116}, a, b);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(a[i], cases[i].expected) << "pair " << int{cases[i].numerator} << ", "
                                       << int{cases[i].denominator};
  }
}

TEST(RatioRowTest, UsesTheLow16BitsOfTheParameters) {
  Bytes a = {255, 10};
  const Bytes b = {1, 3};
  // k 0x10002 counts as 2, offset 0x10005 as 5: 255 x 2 + 5 = 515 -> 3; 10 x 2 div 3 + 5 = 11.
  RatioRow(2, {0x10002, 0x10005}, a, b);
  EXPECT_EQ(a, (Bytes{3, 11}));
}

TEST(CombineRowsTest, AdditionAverageAndSubtractionSaturate) {
  struct Case {
    int op;
    std::uint8_t p;
    std::uint8_t q;
    std::uint8_t expected;
  };
  // An odd sum averages upwards, 7 giving 4, and 255 + 255 must not be cut to a byte before it is
  // halved. Subtraction takes the second row from the first and stops at 0.
  const std::array<Case, 10> cases = {{
      {kArithmeticAddition, 200, 100, 255},
      {kArithmeticAddition, 100, 55, 155},
      {kArithmeticAverage, 3, 4, 4},
      {kArithmeticAverage, 3, 5, 4},
      {kArithmeticAverage, 255, 255, 255},
      {kArithmeticSubtraction, 3, 4, 0},
      {kArithmeticSubtraction, 4, 3, 1},
      {kArithmeticSubtraction, 0, 255, 0},
      {0, 250, 10, 255},  // unknown operations add
      {9, 1, 2, 3},
  }};
  for (const Case& c : cases) {
    const Bytes a = {c.p};
    Bytes b = {c.q};
    CombineRows(c.op, 0, 1, a, b);
    EXPECT_EQ(b[0], c.expected) << "op " << c.op << ": " << int{c.p} << ", " << int{c.q};
  }
}

TEST(CombineRowsTest, WritesOnlyTheOffsetRangeOfTheSecondRow) {
  const Bytes a = {10, 20, 30};
  Bytes b = {1, 2, 3, 4, 5, 6};
  // The offset of 2 moves only the place in b; a is read from its start, so b[2] becomes 3 + 10 =
  // 13.
  CombineRows(kArithmeticAddition, 2, 3, a, b);
  EXPECT_EQ(b, (Bytes{1, 2, 13, 24, 35, 6}));
}

}  // namespace
}  // namespace bandscope
