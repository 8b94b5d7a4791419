// The two filter kernels against their rules as plain 16-bit loops, on grey levels and
// on the whole 16-bit range (where the sums wrap), for rows of every awkward length.
#include "ops/filter_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/kernel_data.h"

namespace bandscope {
namespace {

using Row = std::vector<std::int16_t>;

struct SmoothCase {
  const char* name;
  Row row1, row2, row3;
  std::int16_t expected;
};

// Inside bandscope, plain testing means bandscope::testing, so Google Test's own namespace needs
// the leading ::.
class SmoothBlock : public ::testing::TestWithParam<SmoothCase> {};

// One 3 x 3 block: the mean is rounded up from a remainder of 5 on.
TEST_P(SmoothBlock, RoundsTheMeanHalfUp) {
  const SmoothCase& c = GetParam();
  // No mean of grey levels is negative, so an entry that is still -1 was not written.
  Row out(3, -1);
  // A count of 1 reads columns 0..2 of each row and writes out[1]: an output has the index of its
  // centre column, 1..count.
  SmoothRow(1, c.row1, c.row2, c.row3, out);
  EXPECT_EQ(out[1], c.expected);
  EXPECT_EQ(out[0], -1) << "the first entry is not written";
  EXPECT_EQ(out[2], -1) << "entries past count are not written";
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, SmoothBlock,
    ::testing::Values(SmoothCase{"OneToNine", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 5},  // 45
                      SmoothCase{"Sum50", {1, 2, 3}, {4, 5, 6}, {7, 8, 14}, 6},     // 50
                      SmoothCase{"Sum49", {1, 2, 3}, {4, 5, 6}, {7, 8, 13}, 5},     // 49
                      SmoothCase{
                          "AllWhite", {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, 255},
                      SmoothCase{"Zero", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0}),
    [](const auto& test) { return test.param.name; });

// A whole row against a direct 3 x 3 sum, so the column sums must slide correctly.
TEST(SmoothRow, SlidingColumnSumsMatchDirectSums) {
  constexpr int kWidth = 512;
  Row rows[3];
  for (int r = 0; r < 3; ++r) {
    rows[r].resize(kWidth);
    for (int i = 0; i < kWidth; ++i)
      rows[r][i] = static_cast<std::int16_t>((i * 37 + r * 101) % 256);
  }
  Row out(kWidth, -1);
  // The first and last columns lack a neighbour on one side, so the count is two less than the
  // width.
  SmoothRow(kWidth - 2, rows[0], rows[1], rows[2], out);
  for (int j = 1; j <= kWidth - 2; ++j) {
    int sum = 0;
    for (int r = 0; r < 3; ++r) sum += rows[r][j - 1] + rows[r][j] + rows[r][j + 1];
    // Nine is odd, so no mean falls exactly on a half: a remainder of 4 lies below it and 5 above.
    // Testing the remainder gives the rounding in whole numbers.
    const int expected = sum / 9 + (sum % 9 >= 5 ? 1 : 0);
    ASSERT_EQ(out[j], expected) << "column " << j;
  }
  EXPECT_EQ(out[0], -1);
  EXPECT_EQ(out[kWidth - 1], -1);
}

TEST(SmoothRow, OrderOfTheRowsDoesNotMatter) {
  const Row a = {10, 200, 30, 40}, b = {0, 90, 255, 7}, c = {100, 1, 2, 250};
  Row out1(4, 0), out2(4, 0);
  // The column sums are 110, 291, 287 and 297 in either order, so the means are 688 / 9 = 76
  // (remainder 4) and 875 / 9 = 97 (remainder 2).
  SmoothRow(2, a, b, c, out1);
  SmoothRow(2, c, a, b, out2);
  EXPECT_EQ(out1, out2);
}

// Two rows of count + 1 = 2 entries give one output, |a[0] - b[1]| + |b[0] - a[1]|, cut to 8 bits:
// Sum400 becomes 400 - 256 = 144.
struct RobertsCase {
  const char* name;
  Row a, b;
  std::int16_t expected;
};

class RobertsBlock : public ::testing::TestWithParam<RobertsCase> {};

TEST_P(RobertsBlock, KeepsTheLowEightBits) {
  const RobertsCase& c = GetParam();
  Row out(2, -1);
  RobertsRow(1, c.a, c.b, out);
  EXPECT_EQ(out[0], c.expected);
  EXPECT_EQ(out[1], -1);
  // Swapping the rows only exchanges the two differences, which leaves their sum alone.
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
  // An output has the index of its left column here, unlike SmoothRow's centre column. Five
  // outputs fill out[0..4], and the sixth column serves only as a right neighbour.
  RobertsRow(5, a, b, out);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(out[i], (std::abs(a[i] - b[i + 1]) + std::abs(b[i] - a[i + 1])) % 256) << i;
  }
  EXPECT_EQ(out[5], -1);
}

using testing::kAwkwardCounts;
using testing::RandomRow;

// Neither kernel can produce this value: a 16-bit sum over 9 stays within -3640..3641 and a
// gradient within 0..255. On full-range rows -1 would be a possible mean and could not mark
// untouched entries.
constexpr std::int16_t kUnwritten = -12345;

// The running set of three column sums, in 16-bit arithmetic.
std::vector<std::int16_t> ReferenceSmooth(int count, const std::vector<std::int16_t>& r1,
                                          const std::vector<std::int16_t>& r2,
                                          const std::vector<std::int16_t>& r3) {
  std::vector<std::int16_t> out(r1.size(), kUnwritten);
  // The addition is done in int and the cast wraps it to 16 bits, so 32767 + 1 + 0 becomes -32768.
  const auto column = [&](int i) { return static_cast<std::int16_t>(r1[i] + r2[i] + r3[i]); };
  // With a count of 0 no column is read. Otherwise the loop reads up to column count + 1, so each
  // row needs count + 2 entries.
  std::int16_t left = count > 0 ? column(0) : 0;
  std::int16_t middle = count > 0 ? column(1) : 0;
  for (int j = 1; j <= count; ++j) {
    const std::int16_t right = column(j + 1);
    const auto sum = static_cast<std::int16_t>(left + middle + right);
    // Division truncates towards zero, so a wrapped, negative sum has a remainder of 0 or less and
    // is never rounded up: -14 gives -1, not -2.
    out[j] = static_cast<std::int16_t>(sum / 9 + (sum % 9 >= 5 ? 1 : 0));
    left = middle;
    middle = right;
  }
  return out;
}

std::vector<std::int16_t> ReferenceRoberts(int count, const std::vector<std::int16_t>& a,
                                           const std::vector<std::int16_t>& b) {
  std::vector<std::int16_t> out(a.size(), kUnwritten);
  for (int i = 0; i < count; ++i) {
    const auto d1 = static_cast<std::int16_t>(std::abs(a[i] - b[i + 1]));
    const auto d2 = static_cast<std::int16_t>(std::abs(b[i] - a[i + 1]));
    // The mask gives 0..255 even for a negative sum, where % 256 would not. Wrapping a difference
    // first does not change its low eight bits: 65535 becomes -1, and both end in 255.
    out[i] = static_cast<std::int16_t>((d1 + d2) & 0xFF);
  }
  return out;
}

struct Range {
  int low;
  int high;
};
// Grey levels as the filters see them, and any 16-bit values.
const Range kRanges[] = {{0, 255}, {-32768, 32767}};

TEST(SmoothRowKernel, MatchesTheRunningColumnSums) {
  unsigned stream = 0;
  for (const Range range : kRanges) {
    for (const int count : kAwkwardCounts) {
      // SmoothRow reads count + 2 entries; the two spare ones at the end reveal a write that runs
      // past the last output.
      const std::size_t n = static_cast<std::size_t>(count) + 4;
      const auto r1 = RandomRow<std::int16_t>(n, ++stream, range.low, range.high);
      const auto r2 = RandomRow<std::int16_t>(n, ++stream, range.low, range.high);
      const auto r3 = RandomRow<std::int16_t>(n, ++stream, range.low, range.high);
      std::vector<std::int16_t> out(n, kUnwritten);
      SmoothRow(count, r1, r2, r3, out);
      // The reference leaves kUnwritten outside 1..count, so comparing whole vectors checks the
      // untouched entries as well as the means.
      ASSERT_EQ(out, ReferenceSmooth(count, r1, r2, r3))
          << "count " << count << " values " << range.low << ".." << range.high;
    }
  }
}

TEST(SmoothRowKernel, RemaindersRoundAtFiveForEverySum) {
  // Every block sum 0..2295 of grey levels: the centre row carries the sum's excess.
  for (int sum = 0; sum <= 9 * 255; ++sum) {
    std::vector<std::int16_t> r1(3, static_cast<std::int16_t>(sum / 9));
    std::vector<std::int16_t> r2 = r1;
    std::vector<std::int16_t> r3 = r1;
    // The other eight entries hold sum / 9, so the block adds up to exactly sum: for 50, eight
    // fives and a centre of 10 give 5 remainder 5, hence 6.
    r2[1] = static_cast<std::int16_t>(r2[1] + sum % 9);
    std::vector<std::int16_t> out(3, kUnwritten);
    SmoothRow(1, r1, r2, r3, out);
    ASSERT_EQ(out[1], sum / 9 + (sum % 9 >= 5 ? 1 : 0)) << "sum " << sum;
    ASSERT_EQ(out[0], kUnwritten);
    ASSERT_EQ(out[2], kUnwritten);
  }
}

TEST(SmoothRowKernel, EverySumOfGreyLevelsInOneLongRow) {
  // Columns 3m..3m+2 hold sum m's levels, so output 3m + 1 is that sum's mean, made by
  // the vectors as a long row is.
  constexpr int kSums = 9 * 255 + 1;
  const std::size_t n = 3 * kSums + 2;
  std::vector<std::int16_t> r1(n, 0);
  for (int sum = 0; sum < kSums; ++sum) {
    std::fill_n(r1.begin() + 3 * sum, 3, static_cast<std::int16_t>(sum / 9));
  }
  std::vector<std::int16_t> r2 = r1;
  for (int sum = 0; sum < kSums; ++sum) r2[3 * sum + 1] += static_cast<std::int16_t>(sum % 9);
  std::vector<std::int16_t> out(n, kUnwritten);
  // Only the middle row carries the remainders, so r1 serves as both outer rows. Outputs other
  // than 3m + 1 mix the columns of two neighbouring sums and are checked against the reference
  // alone.
  SmoothRow(static_cast<int>(n) - 2, r1, r2, r1, out);
  ASSERT_EQ(out, ReferenceSmooth(static_cast<int>(n) - 2, r1, r2, r1));
  for (int sum = 0; sum < kSums; ++sum) {
    ASSERT_EQ(out[3 * sum + 1], sum / 9 + (sum % 9 >= 5 ? 1 : 0)) << "sum " << sum;
  }
}

TEST(SmoothRowKernel, OneValueBeyondGreyLevelsAnywhereInTheRow) {
  // Grey levels take a short form; one value that does not fit it, wherever it lies,
  // must send the whole row to the full one.
  constexpr int kCount = 61;
  for (const std::int16_t odd : {std::int16_t{-3}, std::int16_t{1400}, std::int16_t{32000}}) {
    // The positions cover all kCount + 2 input columns, including the first and last, which each
    // enter only one mean.
    for (int at = 0; at < kCount + 2; ++at) {
      auto r1 = RandomRow<std::int16_t>(kCount + 2, static_cast<unsigned>(at), 0, 255);
      const auto r2 = RandomRow<std::int16_t>(kCount + 2, 500U + static_cast<unsigned>(at), 0, 255);
      r1[static_cast<std::size_t>(at)] = odd;
      std::vector<std::int16_t> out(kCount + 2, kUnwritten);
      SmoothRow(kCount, r1, r2, r2, out);
      ASSERT_EQ(out, ReferenceSmooth(kCount, r1, r2, r2)) << "value " << odd << " at " << at;
    }
  }
}

TEST(RobertsRowKernel, MatchesTheCrossDifferencesModulo256) {
  unsigned stream = 100;
  for (const Range range : kRanges) {
    for (const int count : kAwkwardCounts) {
      // RobertsRow needs one column beyond count, so this again leaves two spare entries to catch
      // a write past the end.
      const std::size_t n = static_cast<std::size_t>(count) + 3;
      const auto a = RandomRow<std::int16_t>(n, ++stream, range.low, range.high);
      const auto b = RandomRow<std::int16_t>(n, ++stream, range.low, range.high);
      std::vector<std::int16_t> out(n, kUnwritten);
      RobertsRow(count, a, b, out);
      ASSERT_EQ(out, ReferenceRoberts(count, a, b))
          << "count " << count << " values " << range.low << ".." << range.high;
    }
  }
  // The extremes of the range: differences of 65535 wrap in 16 bits.
  const std::vector<std::int16_t> a = {32767, -32768, 32767};
  const std::vector<std::int16_t> b = {-32768, 32767, -32768};
  std::vector<std::int16_t> out(3, kUnwritten);
  RobertsRow(2, a, b, out);
  EXPECT_EQ(out, ReferenceRoberts(2, a, b));
}

}  // namespace
}  // namespace bandscope
