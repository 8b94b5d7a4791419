/*
 * Checks the small row helpers that convert between bytes and 16-bit words and clear short runs,
 * mainly at their limits: sign, count and buffer end.
 */
#include "screen/row_kernels.h"

#include <gtest/gtest.h>

#include <array>

namespace bandscope {
namespace {

// 128 and 255 must not turn negative. The fifth word lies beyond the count and keeps its -1.
TEST(RowKernelsTest, BytesToWordsZeroExtends) {
  const std::array<std::uint8_t, 4> bytes{0, 127, 128, 255};
  std::array<std::int16_t, 5> words{-1, -1, -1, -1, -1};
  BytesToWords(4, bytes, words);
  EXPECT_EQ(words, (std::array<std::int16_t, 5>{0, 127, 128, 255, -1}));
}

// High bytes are dropped without saturating, so 256 becomes 0 and -1 becomes 255.
TEST(RowKernelsTest, WordsToBytesKeepsTheLowByte) {
  const std::array<std::int16_t, 4> words{0x1234, 255, 256, -1};
  std::array<std::uint8_t, 4> bytes{};
  WordsToBytes(3, words, bytes);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{0x34, 255, 0, 0}));
  WordsToBytes(4, words, bytes);
  EXPECT_EQ(bytes[3], 255);
}

TEST(RowKernelsTest, CountIsCutToTheShorterRow) {
  const std::array<std::uint8_t, 2> bytes{1, 2};
  std::array<std::int16_t, 3> words{};
  BytesToWords(100, bytes, words);
  EXPECT_EQ(words, (std::array<std::int16_t, 3>{1, 2, 0}));
}

// Starting at index 2, bytes 2 to 9 are cleared.
TEST(RowKernelsTest, ClearEightBytesClearsExactlyEight) {
  std::array<std::uint8_t, 12> buffer;
  buffer.fill(7);
  ClearEightBytes(buffer, 2);
  EXPECT_EQ(buffer, (std::array<std::uint8_t, 12>{7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7}));
  ClearEightBytes(buffer, 10);  // only two bytes left
  EXPECT_EQ(buffer[11], 0);
}

}  // namespace
}  // namespace bandscope
