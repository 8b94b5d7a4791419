// Row conversions between bytes and 16-bit words, used around the filters.
#pragma once

#include <cstdint>
#include <span>

namespace bandscope {

void BytesToWords(int count, std::span<const std::uint8_t> bytes, std::span<std::int16_t> words);
void WordsToBytes(int count, std::span<const std::int16_t> words, std::span<std::uint8_t> bytes);
void ClearEightBytes(std::span<std::uint8_t> buffer, int offset);

}  // namespace bandscope
