// The two filter kernels against their rules as plain 16-bit loops, on grey levels and
// on the whole 16-bit range (where the sums wrap), for rows of every awkward length.
#include "ops/filter_kernels.h"

#include <gtest/gtest.h>

#include "kernel_data.h"
#include "screen/row_kernels.h"

namespace bandscope {
namespace {

using testing::kAwkwardCounts;
using testing::RandomRow;

// No rule here can produce this value: a rounded ninth of a 16-bit sum lies in -3640..3641 and a
// Roberts result in 0..255. An output element that still holds it was not written.
constexpr std::int16_t kUnwritten = -12345;

// The running set of three column sums, in 16-bit arithmetic.
std::vector<std::int16_t> ReferenceSmooth(int count, const std::vector<std::int16_t>& r1,
                                          const std::vector<std::int16_t>& r2,
                                          const std::vector<std::int16_t>& r3) {
  // Output j is centred on column j, so elements 1..count are filled from input columns 0..count+1
  // and the rest keep the marker.
  std::vector<std::int16_t> out(r1.size(), kUnwritten);
  // The sum is formed in int and then cut to 16 bits, so three values of 32767 give 98301 - 65536
  // = 32765.
  const auto column = [&](int i) { return static_cast<std::int16_t>(r1[i] + r2[i] + r3[i]); };
  std::int16_t left = count > 0 ? column(0) : 0;
  std::int16_t middle = count > 0 ? column(1) : 0;
  for (int j = 1; j <= count; ++j) {
    const std::int16_t right = column(j + 1);
    const auto sum = static_cast<std::int16_t>(left + middle + right);
    // Rounds up from a remainder of 5: 14 gives 1 remainder 5, hence 2. The remainder takes the
    // sign of the sum, so negative sums are only truncated towards zero: -14 gives -1.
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
    // A difference of 40000 narrows to -25536, but both have the low byte 64, so the narrowing
    // cannot change the masked result. Reading i + 1 means both rows need count + 1 elements.
    const auto d1 = static_cast<std::int16_t>(std::abs(a[i] - b[i + 1]));
    const auto d2 = static_cast<std::int16_t>(std::abs(b[i] - a[i + 1]));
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
      // Columns up to count + 1 are read and outputs up to count written, so element 0 and the
      // last three must come back unwritten. Comparing whole vectors checks them along with the
      // results.
      const std::size_t n = static_cast<std::size_t>(count) + 4;
      const auto r1 = RandomRow<std::int16_t>(n, ++stream, range.low, range.high);
      const auto r2 = RandomRow<std::int16_t>(n, ++stream, range.low, range.high);
      const auto r3 = RandomRow<std::int16_t>(n, ++stream, range.low, range.high);
      std::vector<std::int16_t> out(n, kUnwritten);
      SmoothRow(count, r1, r2, r3, out);
      ASSERT_EQ(out, ReferenceSmooth(count, r1, r2, r3))
          << "count " << count << " values " << range.low << ".." << range.high;
    }
  }
}

TEST(SmoothRowKernel, RemaindersRoundAtFiveForEverySum) {
  // Every block sum 0..2295 of grey levels: the centre row carries the sum's excess.
  for (int sum = 0; sum <= 9 * 255; ++sum) {
    // For sum 23 all nine cells hold 2 and the centre gets 5 more, making 7; the result must be 3.
    // The centre may pass 255, as for 2294, where it is 254 + 8 = 262.
    std::vector<std::int16_t> r1(3, static_cast<std::int16_t>(sum / 9));
    std::vector<std::int16_t> r2 = r1;
    std::vector<std::int16_t> r3 = r1;
    r2[1] = static_cast<std::int16_t>(r2[1] + sum % 9);
    std::vector<std::int16_t> out(3, kUnwritten);
    SmoothRow(1, r1, r2, r3, out);
    ASSERT_EQ(out[1], sum / 9 + (sum % 9 >= 5 ? 1 : 0)) << "sum " << sum;
    ASSERT_EQ(out[0], kUnwritten);
    ASSERT_EQ(out[2], kUnwritten);
  }
}

TEST(RobertsRowKernel, MatchesTheCrossDifferencesModulo256) {
  unsigned stream = 100;
  for (const Range range : kRanges) {
    for (const int count : kAwkwardCounts) {
      // The kernel reads up to index count and writes up to count - 1, which leaves three marked
      // elements at the end.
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

TEST(ByteWordConversions, RoundTripEveryByteAndKeepTheLowByteOfAnyWord) {
  for (const int count : kAwkwardCounts) {
    const auto bytes = RandomRow<std::uint8_t>(static_cast<std::size_t>(count), 200, 0, 255);
    std::vector<std::int16_t> words(bytes.size() + 2, kUnwritten);
    BytesToWords(count, bytes, words);
    // Bytes must widen without a sign: 200 has to arrive as 200, not -56.
    for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(words[i], bytes[i]);
    ASSERT_EQ(words[bytes.size()], kUnwritten);
    const auto wide = RandomRow<std::int16_t>(bytes.size(), 201, -32768, 32767);
    std::vector<std::uint8_t> back(bytes.size() + 1, 7);
    WordsToBytes(count, wide, back);
    for (std::size_t i = 0; i < wide.size(); ++i) {
      // The low byte is kept without clamping, so 300 becomes 44 and -1 becomes 255.
      ASSERT_EQ(back[i], static_cast<std::uint8_t>(wide[i] & 0xFF));
    }
    ASSERT_EQ(back[wide.size()], 7);
  }
}

}  // namespace
}  // namespace bandscope
