// The multi-image row kernels against their rules written as plain loops: every pair
// of bytes, every threshold, and rows of every awkward length.
#include "multi/multi_row_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "multi/ratio_images.h"
#include "support/kernel_data.h"

namespace bandscope {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The row kernels for masking, ratio and arithmetic are checked in two ways: small tables with
// results worked out by hand, and sweeps against plain reference functions. The kernels work in
// place, so the sweeps keep a copy of the input and compare afterwards. Rows longer than the count
// passed in show that bytes outside the requested range are left alone.
TEST(MaskRowTest, MasksOnlyAboveTheThreshold) {
  const Bytes mask = {0, 98, 99, 100, 101, 255};
  Bytes image = {10, 20, 30, 40, 50, 60};
  // The comparison is strict: mask value 99 equals the threshold and keeps its pixel, while 100 is
  // the first to turn it into 255.
  MaskRow(static_cast<int>(image.size()), 99, image, mask);
  EXPECT_EQ(image, (Bytes{10, 20, 30, 255, 255, 255}));
}

TEST(MaskRowTest, ThresholdUsesItsLowByteAndCount) {
  const Bytes mask = {0, 1, 200, 255, 255};
  Bytes image = {7, 7, 7, 7, 7};
  // The count is one less than the row length, so the fifth byte must survive both calls even
  // though its mask value is 255.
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

// Column 291 gives denominator 101 and row 131 gives numerator 156, so numerators grow as rows go
// up the screen. Uncapped, the scale would be about 3447. The offset has to be worked out from the
// capped 255, because it is meant to bring the lower ratio, 150 / 102, to 0.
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
  // The quotient is truncated before the offset is added: 156 x 240 / 101 gives 370, and 370 - 116
  // = 254. For 87 and 180 the quotient is exactly 116, which gives 0. Results outside 0..255 keep
  // their low byte instead of saturating, so 364 becomes 108. A zero denominator skips the formula
  // and the offset: 255 for a nonzero numerator, otherwise 0.
  const std::array<Case, 7> cases = {{
      {100, 100, 124},
      {156, 101, 254},
      {87, 180, 0},
      {0, 50, 140},     // -116 wraps
      {200, 100, 108},  // 364 wraps
      {7, 0, 255},
      {0, 0, 0},
  }};
  Bytes a;
  Bytes b;
  for (const Case& c : cases) {
    a.push_back(c.numerator);
    b.push_back(c.denominator);
  }
  // The first row is both the numerators and the destination, so the expected values are looked up
  // in the table, not in the overwritten row.
  RatioRow(static_cast<int>(a.size()), {240, -116}, a, b);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(a[i], cases[i].expected)
        << "pair " << int{cases[i].numerator} << ", " << int{cases[i].denominator};
  }
}

// The second pair is the one that exposes a wrong k. With divisor 1 the upper bits of k vanish
// from the low byte anyway, but 10 x 0x10002 div 3 + 5 would leave 97 instead of 11.
TEST(RatioRowTest, UsesTheLow16BitsOfTheParameters) {
  Bytes a = {255, 10};
  const Bytes b = {1, 3};
  // k 0x10002 counts as 2, offset 0x10005 as 5: 255 x 2 + 5 = 515 -> 3; 10 x 2 div 3 + 5 = 11.
  RatioRow(2, {0x10002, 0x10005}, a, b);
  EXPECT_EQ(a, (Bytes{3, 11}));
}

// The average rounds halves up, so 3 and 4 give 4, and 255 with 255 needs a sum wider than a byte.
// Subtraction takes the second row from the first and stops at 0.
TEST(CombineRowsTest, AdditionAverageAndSubtractionSaturate) {
  struct Case {
    int op;
    std::uint8_t p;
    std::uint8_t q;
    std::uint8_t expected;
  };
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
    // The result goes into the second row; the first is only read.
    CombineRows(c.op, 0, 1, a, b);
    EXPECT_EQ(b[0], c.expected) << "op " << c.op << ": " << int{c.p} << ", " << int{c.q};
  }
}

TEST(CombineRowsTest, WritesOnlyTheOffsetRangeOfTheSecondRow) {
  const Bytes a = {10, 20, 30};
  Bytes b = {1, 2, 3, 4, 5, 6};
  // The offset applies to the second row only: b[2] gets a[0] + 3 = 13 and b[4] gets a[2] + 5 =
  // 35.
  CombineRows(kArithmeticAddition, 2, 3, a, b);
  EXPECT_EQ(b, (Bytes{1, 2, 13, 24, 35, 6}));
}

using testing::AllGreyLevels;
using testing::kAwkwardCounts;
using testing::RandomBytes;

// Every (p, q) pair of bytes: p runs slowly, q quickly.
struct BytePairs {
  std::vector<std::uint8_t> p;
  std::vector<std::uint8_t> q;
};

// The pair (p, q) sits at index p x 256 + q, giving 65536 entries, so one kernel call covers the
// whole input space of two bytes.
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
  // This must come before the division. The offset plays no part here.
  if (b == 0) return a != 0 ? 255 : 0;
  const std::uint32_t k = static_cast<std::uint32_t>(params.k) & 0xFFFFu;
  const std::uint32_t offset = static_cast<std::uint32_t>(params.offset) & 0xFFFFu;
  // Unsigned arithmetic makes negative offsets wrap as needed: -116 becomes 65420, and 480 + 65420
  // = 65900 keeps 364 in 16 bits, whose low byte is 108. The largest product, 255 x 65535, still
  // fits in 32 bits.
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
  // Negative scales are read as their low 16 bits too: -1 acts as 65535 and -240 as 65296.
  for (const RatioParams params : cases) {
    std::vector<std::uint8_t> a = pairs.p;
    RatioRow(static_cast<int>(a.size()), params, a, pairs.q);
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i], ReferenceRatio(pairs.p[i], pairs.q[i], params))
          << "a " << int{pairs.p[i]} << " b " << int{pairs.q[i]} << " k " << params.k << " offset "
          << params.offset;
    }
  }
}

// Below 256 the quotients are taken without a check (their rounding cannot reach the next
// integer): every such scale on every pair.
TEST(RatioRowKernel, EveryUncheckedScaleOnEveryPair) {
  const BytePairs pairs = AllBytePairs();
  for (std::int32_t k = 0; k < 256; ++k) {
    // The offset varies with the scale, from 0 to 765, so the sweep also covers sums that run past
    // one byte.
    const RatioParams params{k, 3 * k};
    std::vector<std::uint8_t> a = pairs.p;
    RatioRow(static_cast<int>(a.size()), params, a, pairs.q);
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i], ReferenceRatio(pairs.p[i], pairs.q[i], params))
          << "a " << int{pairs.p[i]} << " b " << int{pairs.q[i]} << " k " << k;
    }
  }
}

TEST(RatioRowKernel, RandomScalesOnRowsOfEveryLengthLeaveTheRestAlone) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 generator(11);
  for (const int count : kAwkwardCounts) {
    // The scale is cut to 16 bits, but the offset keeps all 32 random bits, so its upper half has
    // to be ignored by the kernel.
    const RatioParams params{static_cast<std::int32_t>(generator() & 0xFFFF),
                             static_cast<std::int32_t>(generator())};
    const std::vector<std::uint8_t> numerators =
        RandomBytes(static_cast<std::size_t>(count) + 5, 1);
    std::vector<std::uint8_t> b = RandomBytes(numerators.size(), 2);
    // Random bytes seldom hold a zero, so the first three denominators are forced to 0 to exercise
    // that rule at the start of the row.
    std::fill_n(b.begin(), std::min<std::size_t>(3, b.size()), std::uint8_t{0});
    std::vector<std::uint8_t> a = numerators;
    RatioRow(count, params, a, b);
    for (std::size_t i = 0; i < a.size(); ++i) {
      // The five bytes after the count must still hold the original numerators.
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
    // The same reduction as the kernel's: 355 acts as 99, and -1 becomes 255, above which no byte
    // lies, so nothing is masked.
    const int t = threshold & 0xFF;
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i], m[i] > t ? 255 : second[i]) << "threshold " << threshold << " m " << i;
    }
  }
}

TEST(MaskRowKernel, RowsOfEveryLengthStopAtTheCount) {
  for (const int count : kAwkwardCounts) {
    // Four spare bytes follow the count; some mask values there may exceed 128, and their pixels
    // must stay as they were.
    const std::vector<std::uint8_t> m = RandomBytes(static_cast<std::size_t>(count) + 4, 4);
    const std::vector<std::uint8_t> second = RandomBytes(m.size(), 5);
    std::vector<std::uint8_t> a = second;
    MaskRow(count, 128, a, m);
    for (std::size_t i = 0; i < a.size(); ++i) {
      const bool masked = static_cast<int>(i) < count && m[i] > 128;
      ASSERT_EQ(a[i], masked ? 255 : second[i]) << "count " << count << " at " << i;
    }
  }
}

// The sums are formed in int, so neither p + q + 1 nor a negative difference can wrap before it is
// halved or clamped. Unknown operations fall into the addition branch.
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
        // The first row holds exactly count bytes, while the second has the offset in front and
        // three bytes behind, so both sides of the written range are watched.
        const std::vector<std::uint8_t> a = RandomBytes(static_cast<std::size_t>(count), 6);
        const std::vector<std::uint8_t> second =
            RandomBytes(static_cast<std::size_t>(offset + count) + 3, 7);
        std::vector<std::uint8_t> b = second;
        CombineRows(op, offset, count, a, b);
        for (std::size_t j = 0; j < b.size(); ++j) {
          // Position j of the second row pairs with j - offset of the first. Outside 0..count - 1
          // the old byte is expected and a is not indexed.
          const int i = static_cast<int>(j) - offset;
          const int want = i >= 0 && i < count ? ReferenceCombine(op, a[i], second[j]) : second[j];
          ASSERT_EQ(b[j], want) << "op " << op << " count " << count << " offset " << offset;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bandscope
