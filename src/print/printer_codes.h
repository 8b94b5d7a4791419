// The printer's control codes, which the printout writes and the stream reader reads
// back: one definition for both directions.
#pragma once

#include <cstdint>

namespace bandscope::printer_code {

inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kFormFeed = 12;
inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kEsc = 27;

// The commands after ESC.
inline constexpr std::uint8_t kSingleDensityImage = 'L';  // then the count, low byte first
inline constexpr std::uint8_t kDoubleDensityImage = 'K';
inline constexpr std::uint8_t kSpacing216ths = '3';   // then n: n/216 inch a line
inline constexpr std::uint8_t kSpacing72nds = 'A';    // then n: n/72 inch a line
inline constexpr std::uint8_t kDefaultSpacing = '2';  // 1/6 inch a line
inline constexpr std::uint8_t kEighthInchSpacing = '0';
inline constexpr std::uint8_t kSevenSeventySecondsSpacing = '1';
inline constexpr std::uint8_t kReset = '@';

}  // namespace bandscope::printer_code
