// The multi-image row kernels against their rules written as plain loops: every pair
// of bytes, every threshold, and rows of every awkward length.
#include <gtest/gtest.h>

#include <algorithm>

#include "kernel_data.h"
#include "multi/multi_row_kernels.h"

namespace bandscope {
namespace {

using testing::AllGreyLevels;
using testing::kAwkwardCounts;
using testing::RandomBytes;

// Every (p, q) pair of bytes: p runs slowly, q quickly.
struct BytePairs {
  std::vector<std::uint8_t> p;
  std::vector<std::uint8_t> q;
};

// The pair (p, q) sits at index 256 * p + q, giving 65536 entries in all, so a kernel can take
// both vectors as one long row.
BytePairs AllBytePairs() {
  BytePairs pairs;
  for (int p = 0; p < 256; ++p) {
    for (int q = 0; q < 256; ++q) {
      pairs.p.push_back(static_cast<std::uint8_t>(p));
      pairs.q.push_back(static_cast<std::uint8_t>(q));
    }
  }
  return pairs;
}

std::uint8_t ReferenceRatio(std::uint8_t a, std::uint8_t b, RatioParams params) {
  // A zero denominator bypasses both scale and offset: the result is 255 for any nonzero numerator
  // and 0 for 0 / 0.
  if (b == 0) return a != 0 ? 255 : 0;
  const std::uint32_t k = static_cast<std::uint32_t>(params.k) & 0xFFFFu;
  const std::uint32_t offset = static_cast<std::uint32_t>(params.offset) & 0xFFFFu;
  // The quotient is truncated, the offset added modulo 65536, and the low byte kept without
  // clamping. With a 100, b 50, k 240 and offset -116: 24000 / 50 = 480, plus 65420 is 65900,
  // which wraps to 364 and leaves 108. The product is at most 255 * 65535, so it fits 32 bits.
  return static_cast<std::uint8_t>(((a * k) / b + offset) & 0xFFFFu);
}

TEST(RatioRowKernel, EveryPairOfBytesForScalesAcrossSixteenBits) {
  const BytePairs pairs = AllBytePairs();
  // Scales below 256 take the unchecked quotients, the others the checked ones; the
  // upper bits of k and offset must be ignored.
  const std::vector<RatioParams> cases = {
      {0, 0},      {1, 0},          {2, 7},         {3, -1},        {7, 100},
      {240, -116}, {255, 255},      {256, 0},       {257, -300},    {1000, 12345},
      {4095, 1},   {32767, -32768}, {32768, 40000}, {65535, 65535}, {65536 + 5, 65536 * 3 + 9},
      {-1, -116},  {-240, 0}};
  for (const RatioParams params : cases) {
    // The kernel overwrites its numerators with the results, so it works on a copy and pairs.p
    // stays intact for the reference.
    std::vector<std::uint8_t> a = pairs.p;
    RatioRow(static_cast<int>(a.size()), params, a, pairs.q);
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i], ReferenceRatio(pairs.p[i], pairs.q[i], params))
          << "a " << int{pairs.p[i]} << " b " << int{pairs.q[i]} << " k " << params.k << " offset "
          << params.offset;
    }
  }
}

TEST(RatioRowKernel, RandomScalesOnRowsOfEveryLengthLeaveTheRestAlone) {
  std::mt19937 generator(11);
  for (const int count : kAwkwardCounts) {
    // Braced initialisers are evaluated left to right, so k takes the first draw and offset the
    // second, and a failing case repeats. The scale stays within 16 bits while the offset may use
    // all 32.
    const RatioParams params{static_cast<std::int32_t>(generator() & 0xFFFF),
                             static_cast<std::int32_t>(generator())};
    const std::vector<std::uint8_t> numerators =
        RandomBytes(static_cast<std::size_t>(count) + 5, 1);
    std::vector<std::uint8_t> b = RandomBytes(numerators.size(), 2);
    // Zero is rare among random bytes, so the first three denominators are forced to it; rows of
    // at least three pixels then mix both rules.
    std::fill_n(b.begin(), std::min<std::size_t>(3, b.size()), std::uint8_t{0});
    std::vector<std::uint8_t> a = numerators;
    RatioRow(count, params, a, b);
    for (std::size_t i = 0; i < a.size(); ++i) {
      // The five bytes past the count must still hold their numerators.
      const std::uint8_t want =
          static_cast<int>(i) < count ? ReferenceRatio(numerators[i], b[i], params) : numerators[i];
      ASSERT_EQ(a[i], want) << "count " << count << " at " << i;
    }
  }
}

TEST(MaskRowKernel, EveryThresholdAgainstEveryMaskValue) {
  const std::vector<std::uint8_t> m = AllGreyLevels();
  const std::vector<std::uint8_t> second = RandomBytes(m.size(), 3);
  // Only the low byte of the threshold counts: 256 + t acts as t, -1 as 255.
  for (int threshold = -1; threshold < 512; ++threshold) {
    std::vector<std::uint8_t> a = second;
    MaskRow(static_cast<int>(a.size()), threshold, a, m);
    const int t = threshold & 0xFF;
    for (std::size_t i = 0; i < a.size(); ++i) {
      // The comparison is strict: at threshold 100 a mask value of 101 gives 255, while 100 keeps
      // the second image's byte. At 255 nothing is masked.
      ASSERT_EQ(a[i], m[i] > t ? 255 : second[i]) << "threshold " << threshold << " m " << i;
    }
  }
}

TEST(MaskRowKernel, RowsOfEveryLengthStopAtTheCount) {
  for (const int count : kAwkwardCounts) {
    const std::vector<std::uint8_t> m = RandomBytes(static_cast<std::size_t>(count) + 4, 4);
    const std::vector<std::uint8_t> second = RandomBytes(m.size(), 5);
    std::vector<std::uint8_t> a = second;
    // At 128 the mask bytes must be compared as unsigned: 200 is above the threshold, though as a
    // signed byte it would be -56.
    MaskRow(count, 128, a, m);
    for (std::size_t i = 0; i < a.size(); ++i) {
      const bool masked = static_cast<int>(i) < count && m[i] > 128;
      ASSERT_EQ(a[i], masked ? 255 : second[i]) << "count " << count << " at " << i;
    }
  }
}

// Works in int so that nothing wraps before the clamp. Averages round halves up, 3 and 4 giving 4;
// differences stop at 0, 10 - 20 giving 0; sums stop at 255, as 200 + 100 does. Subtraction takes
// q from p, so the order of the operands matters.
int ReferenceCombine(int op, int p, int q) {
  switch (op) {
    case kArithmeticAverage: return (p + q + 1) / 2;
    case kArithmeticSubtraction: return std::max(p - q, 0);
    default: return std::min(p + q, 255);
  }
}

TEST(CombineRowsKernel, EveryPairOfBytesForEveryOperation) {
  const BytePairs pairs = AllBytePairs();
  // 0 and 4 are unknown operations, which add.
  for (int op = 0; op <= 4; ++op) {
    std::vector<std::uint8_t> b = pairs.q;
    // The last argument is both the second operand and the destination, hence the fresh copy of q
    // for each operation.
    CombineRows(op, 0, static_cast<int>(b.size()), pairs.p, b);
    for (std::size_t i = 0; i < b.size(); ++i) {
      ASSERT_EQ(b[i], ReferenceCombine(op, pairs.p[i], pairs.q[i]))
          << "op " << op << " p " << int{pairs.p[i]} << " q " << int{pairs.q[i]};
    }
  }
}

TEST(CombineRowsKernel, OffsetRowsOfEveryLengthTouchOnlyTheirBytes) {
  for (const int op : {kArithmeticAddition, kArithmeticAverage, kArithmeticSubtraction}) {
    for (const int count : kAwkwardCounts) {
      for (const int offset : {0, 1, 37}) {
        const std::vector<std::uint8_t> a = RandomBytes(static_cast<std::size_t>(count), 6);
        const std::vector<std::uint8_t> second =
            RandomBytes(static_cast<std::size_t>(offset + count) + 3, 7);
        std::vector<std::uint8_t> b = second;
        // The offset applies to b alone: a[i] combines with b[offset + i]. The bytes before the
        // offset and the three after the run must stay as they were.
        CombineRows(op, offset, count, a, b);
        for (std::size_t j = 0; j < b.size(); ++j) {
          const int i = static_cast<int>(j) - offset;
          // The range test comes first because i is negative ahead of the offset and reaches count
          // behind the run, where a has no element.
          const int want = i >= 0 && i < count ? ReferenceCombine(op, a[i], second[j]) : second[j];
          ASSERT_EQ(b[j], want) << "op " << op << " count " << count << " offset " << offset;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bandscope
