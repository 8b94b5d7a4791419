// Byte and word rows of every awkward length, converted both ways.
#include "screen/row_kernels.h"

#include <gtest/gtest.h>

#include <array>

#include "support/kernel_data.h"

namespace bandscope {
namespace {

// Pins down the conversions between byte rows and 16-bit word rows, and the eight-byte clear, at
// values and lengths where they could go wrong. Destinations hold known fill values, so that a
// cell written past the end shows.
TEST(RowKernelsTest, BytesToWordsZeroExtends) {
  const std::array<std::uint8_t, 4> bytes{0, 127, 128, 255};
  std::array<std::int16_t, 5> words{-1, -1, -1, -1, -1};
  BytesToWords(4, bytes, words);
  EXPECT_EQ(words, (std::array<std::int16_t, 5>{0, 127, 128, 255, -1}));
}

TEST(RowKernelsTest, WordsToBytesKeepsTheLowByte) {
  const std::array<std::int16_t, 4> words{0x1234, 255, 256, -1};
  std::array<std::uint8_t, 4> bytes{};
  // Stopping at three leaves bytes[3] at its initial 0; the second call, with four, turns -1 into
  // its low byte, 255.
  WordsToBytes(3, words, bytes);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0x34, 255, 0, 0}));
  WordsToBytes(4, words, bytes);
  EXPECT_EQ(bytes[3], 255);
}

TEST(RowKernelsTest, CountIsCutToTheShorterRow) {
  const std::array<std::uint8_t, 2> bytes{1, 2};
  std::array<std::int16_t, 3> words{};
  // Of the 100 asked for, two bytes exist, so words[2] must keep its 0.
  BytesToWords(100, bytes, words);
  EXPECT_EQ(words, (std::array<std::int16_t, 3>{1, 2, 0}));
}

TEST(RowKernelsTest, ClearEightBytesClearsExactlyEight) {
  std::array<std::uint8_t, 12> buffer;
  buffer.fill(7);
  ClearEightBytes(buffer, 2);
  EXPECT_EQ(buffer, (std::array<std::uint8_t, 12>{7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7}));
  // A full clear from offset 10 would reach index 17 of a 12-byte buffer.
  ClearEightBytes(buffer, 10);  // only two bytes left
  EXPECT_EQ(buffer[11], 0);
}

using testing::kAwkwardCounts;
using testing::RandomRow;

// Lies outside 0 to 255, so no widened byte can be mistaken for it.
constexpr std::int16_t kUnwritten = -12345;

TEST(ByteWordConversions, RoundTripEveryByteAndKeepTheLowByteOfAnyWord) {
  for (const int count : kAwkwardCounts) {
    const auto bytes = RandomRow<std::uint8_t>(static_cast<std::size_t>(count), 200, 0, 255);
    std::vector<std::int16_t> words(bytes.size() + 2, kUnwritten);
    BytesToWords(count, bytes, words);
    for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(words[i], bytes[i]);
    ASSERT_EQ(words[bytes.size()], kUnwritten);
    const auto wide = RandomRow<std::int16_t>(bytes.size(), 201, -32768, 32767);
    std::vector<std::uint8_t> back(bytes.size() + 1, 7);
    WordsToBytes(count, wide, back);
    for (std::size_t i = 0; i < wide.size(); ++i) {
      ASSERT_EQ(back[i], static_cast<std::uint8_t>(wide[i] & 0xFF));
    }
    // The extra cell past the row must keep its fill.
    ASSERT_EQ(back[wide.size()], 7);
  }
}

}  // namespace
}  // namespace bandscope
