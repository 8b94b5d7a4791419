/*
 * Checks the smoothing and Roberts kernels on single blocks, where the expected value is worked
 * out by hand, and on whole rows against a direct formula. Except in the row-order test, output
 * rows start as -1, which neither kernel yields for grey values, so entries that must stay
 * unwritten can be told apart. SmoothRow fills entries 1..count from the columns on either side,
 * while RobertsRow fills 0..count - 1 using the column to the right.
 */
#include "ops/filter_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bandscope {
namespace {

using Row = std::vector<std::int16_t>;

struct SmoothCase {
  const char* name;
  Row row1, row2, row3;
  std::int16_t expected;
};

class SmoothBlock : public ::testing::TestWithParam<SmoothCase> {};

// One 3 x 3 block: the mean is rounded up from a remainder of 5 on.
TEST_P(SmoothBlock, RoundsTheMeanHalfUp) {
  const SmoothCase& c = GetParam();
  Row out(3, -1);
  SmoothRow(1, c.row1, c.row2, c.row3, out);
  EXPECT_EQ(out[1], c.expected);
  EXPECT_EQ(out[0], -1) << "the first entry is not written";
  EXPECT_EQ(out[2], -1) << "entries past count are not written";
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, SmoothBlock,
    ::testing::Values(SmoothCase{"OneToNine", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 5},       // 45
                      SmoothCase{"Sum50", {1, 2, 3}, {4, 5, 6}, {7, 8, 14}, 6},          // 50
                      SmoothCase{"Sum49", {1, 2, 3}, {4, 5, 6}, {7, 8, 13}, 5},          // 49
                      SmoothCase{"AllWhite", {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, 255},
                      SmoothCase{"Zero", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0}),
    [](const auto& test) { return test.param.name; });

// A whole row against a direct 3 x 3 sum, so the column sums must slide correctly.
TEST(SmoothRow, SlidingColumnSumsMatchDirectSums) {
  constexpr int kWidth = 512;
  Row rows[3];
  for (int r = 0; r < 3; ++r) {
    rows[r].resize(kWidth);
    for (int i = 0; i < kWidth; ++i) rows[r][i] = static_cast<std::int16_t>((i * 37 + r * 101) % 256);
  }
  Row out(kWidth, -1);
  SmoothRow(kWidth - 2, rows[0], rows[1], rows[2], out);
  for (int j = 1; j <= kWidth - 2; ++j) {
    int sum = 0;
    for (int r = 0; r < 3; ++r) sum += rows[r][j - 1] + rows[r][j] + rows[r][j + 1];
    // Nine is odd, so no mean falls on an exact half, and a remainder of 5 is the first above it.
    // At j = 1 the sum is 111 + 414 + 461 = 986 = 109 x 9 + 5, which rounds to 110.
    const int expected = sum / 9 + (sum % 9 >= 5 ? 1 : 0);
    ASSERT_EQ(out[j], expected) << "column " << j;
  }
  EXPECT_EQ(out[0], -1);
  EXPECT_EQ(out[kWidth - 1], -1);
}

TEST(SmoothRow, OrderOfTheRowsDoesNotMatter) {
  const Row a = {10, 200, 30, 40}, b = {0, 90, 255, 7}, c = {100, 1, 2, 250};
  Row out1(4, 0), out2(4, 0);
  // A count of 2 fills entries 1 and 2: the column sums 110, 291, 287 and 297 give 688 and 875,
  // hence 76 and 97 in either order.
  SmoothRow(2, a, b, c, out1);
  SmoothRow(2, c, a, b, out2);
  EXPECT_EQ(out1, out2);
}

struct RobertsCase {
  const char* name;
  Row a, b;
  std::int16_t expected;
};

class RobertsBlock : public ::testing::TestWithParam<RobertsCase> {};

// The sum of the two diagonal differences can reach 510 and is wrapped, not clamped: |10 - 250| +
// |40 - 200| = 400 gives 400 - 256 = 144.
TEST_P(RobertsBlock, KeepsTheLowEightBits) {
  const RobertsCase& c = GetParam();
  Row out(2, -1);
  RobertsRow(1, c.a, c.b, out);
  EXPECT_EQ(out[0], c.expected);
  EXPECT_EQ(out[1], -1);
  RobertsRow(1, c.b, c.a, out);
  EXPECT_EQ(out[0], c.expected) << "symmetric in the two rows";
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, RobertsBlock,
    ::testing::Values(RobertsCase{"Sum400", {10, 200}, {40, 250}, 144},  // 240 + 160
                      RobertsCase{"Sum300", {0, 0}, {100, 200}, 44},
                      RobertsCase{"Constant", {77, 77}, {77, 77}, 0},
                      RobertsCase{"Sum510", {0, 0}, {255, 255}, 254}),
    [](const auto& test) { return test.param.name; });

TEST(RobertsRow, WholeRowAgainstTheFormula) {
  const Row a = {5, 250, 0, 128, 64, 3};
  const Row b = {250, 5, 255, 0, 64, 200};
  Row out(6, -1);
  RobertsRow(5, a, b, out);
  for (int i = 0; i < 5; ++i) {
    // For i = 4 this is |64 - 200| + |64 - 3| = 136 + 61 = 197. The last column has no right-hand
    // neighbour, which is why six columns give five results.
    EXPECT_EQ(out[i], (std::abs(a[i] - b[i + 1]) + std::abs(b[i] - a[i + 1])) % 256) << i;
  }
  EXPECT_EQ(out[5], -1);
}

}  // namespace
}  // namespace bandscope
