// Reads a dot-matrix printer byte stream (the commands the printout uses, and the
// common ones around them) into the dots it would print, so that a printout can be
// seen without the printer. Positions are in the printer's own units: dot columns of
// 1/60 inch across (1/120 for double density), 1/216 inch down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace bandscope {

inline constexpr int kColumnsPerInch = 60;  // single-density bit image
inline constexpr int kVerticalUnitsPerInch = 216;
inline constexpr int kPinPitchUnits = 3;  // pins are 1/72 inch apart
inline constexpr int kPinsPerColumn = 8;
inline constexpr int kDefaultLineSpacing = 36;                 // 1/6 inch
inline constexpr int kPageWidthColumns = 8 * kColumnsPerInch;  // an 80-column carriage

// One printed dot: x in half dot columns (1/120 inch, so double density fits), y the
// top of the dot in 1/216 inch.
struct PrintedDot {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const PrintedDot&, const PrintedDot&) = default;
};

// What a stream may print, so that no stream can take unbounded memory or time, nor
// move the paper past what a position holds: 8,388,608 dots (64 MiB of them, more than
// two printouts of a whole screen of black) on at most 1,000 inches of paper.
inline constexpr std::size_t kMaxPrintedDots = std::size_t{1} << 23;
inline constexpr std::int32_t kMaxPaperInches = 1000;

// Why a stream was read only up to a point.
enum class PrintoutCut { kNone, kTooManyDots, kTooLong };

struct Printout {
  std::vector<PrintedDot> dots;          // in the order they were printed
  std::int32_t widthHalfColumns = 0;     // the carriage width or the widest line, if wider
  std::int32_t heightUnits = 0;          // down to the bottom of the lowest dot or line
  PrintoutCut cut = PrintoutCut::kNone;  // the stream went on past a bound above
};

// Bit-image bytes: bit 7 fires the top pin, bit 0 the bottom one. Text characters move
// the head one character (1/10 inch) without being drawn. A stream that ends inside a
// command prints what came before it; one that goes past a bound stops there, cut set.
Printout InterpretPrinterStream(std::span<const std::uint8_t> stream);

}  // namespace bandscope
