/*
 * Replays printer bytes on a model of the print head and records where each fired pin lands. One
 * loop takes a byte at a time from a shared reader; ESC hands the same reader on, so a command
 * consumes its own parameter and image bytes before the loop resumes. The head holds the position,
 * the line spacing and the growing result. Once it sets a cut, the loops stop and the partial
 * printout is returned.
 */
#include "print/printer_stream.h"

#include <algorithm>

#include "print/printer_codes.h"

namespace bandscope {
namespace {

using namespace printer_code;
constexpr int kHalfColumnsPerCharacter = 12;  // 10 characters per inch
constexpr int kPageLengthUnits = 11 * kVerticalUnitsPerInch;
constexpr int kEighthInchUnits = 27;
constexpr int kSevenSeventySecondsUnits = 21;
constexpr std::int32_t kMaxPaperUnits = kMaxPaperInches * kVerticalUnitsPerInch;

class StreamReader {
 public:
  explicit StreamReader(std::span<const std::uint8_t> stream) : stream_(stream) {}
  bool AtEnd() const { return next_ >= stream_.size(); }
  std::size_t Left() const { return stream_.size() - next_; }
  std::uint8_t Take() { return stream_[next_++]; }

 private:
  std::span<const std::uint8_t> stream_;
  std::size_t next_ = 0;
};

class Head {
 public:
  Head() { Extend(); }
  bool Stopped() const { return printout_.cut != PrintoutCut::kNone; }
  void PrintColumn(std::uint8_t pins, int widthHalfColumns) {
    // Room for all 8 pins is asked for before the byte is looked at, so a column is recorded whole
    // or not at all, and even a blank column this near the bound sets the cut.
    if (printout_.dots.size() + kPinsPerColumn > kMaxPrintedDots) {
      printout_.cut = PrintoutCut::kTooManyDots;
      return;
    }
    for (int pin = 0; pin < kPinsPerColumn; ++pin) {
      if ((pins & (0x80 >> pin)) != 0) {
        printout_.dots.push_back(PrintedDot{x_, y_ + pin * kPinPitchUnits});
      }
    }
    x_ += widthHalfColumns;
    Extend();
  }
  void Advance(int halfColumns) {
    x_ = std::max(0, x_ + halfColumns);
    Extend();
  }
  void CarriageReturn() { x_ = 0; }
  void LineFeed() { MoveDownTo(y_ + lineSpacing_); }
  void FormFeed() {
    x_ = 0;
    // The next page top strictly below: y 100 goes to 2376, and y 2376, already a page top, goes
    // on to 4752.
    MoveDownTo((y_ / kPageLengthUnits + 1) * kPageLengthUnits);
  }
  void SetLineSpacing(int units) { lineSpacing_ = units; }

  Printout Finish() && { return std::move(printout_); }

 private:
  void MoveDownTo(std::int32_t y) {
    if (y > kMaxPaperUnits) {
      printout_.cut = PrintoutCut::kTooLong;
      return;
    }
    y_ = y;
    Extend();
  }
  void Extend() {
    // Backspace and carriage return lower x_, so the maximum keeps the furthest reach; the width
    // starts at 960 half columns, the carriage.
    printout_.widthHalfColumns = std::max({printout_.widthHalfColumns, x_, 2 * kPageWidthColumns});
    printout_.heightUnits = std::max(printout_.heightUnits, y_ + kPinsPerColumn * kPinPitchUnits);
  }

  Printout printout_;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  int lineSpacing_ = kDefaultLineSpacing;
};

// ESC K (single density) or ESC L (double density), nL nH, then the columns.
void BitImage(StreamReader& in, Head& head, int halfColumnsPerColumn) {
  if (in.Left() < 2) {
    while (!in.AtEnd()) in.Take();
    return;
  }
  // The low byte gets its own statement because C++ leaves the order of operands in a sum open;
  // bytes 64 and 1 give 64 + 256 = 320 columns.
  const int low = in.Take();
  const int count = low + 256 * in.Take();
  for (int i = 0; i < count && !in.AtEnd() && !head.Stopped(); ++i) {
    head.PrintColumn(in.Take(), halfColumnsPerColumn);
  }
}

void Escape(StreamReader& in, Head& head) {
  if (in.AtEnd()) return;
  switch (in.Take()) {
    case kDoubleDensityImage: BitImage(in, head, 2); break;
    case kSingleDensityImage: BitImage(in, head, 1); break;
    case kSpacing216ths:
      if (!in.AtEnd()) head.SetLineSpacing(in.Take());
      break;
    case kSpacing72nds:
      // n counts 1/72 inch, so 8 becomes 24 units, exactly the height of one 8-pin column, and
      // successive image lines join.
      if (!in.AtEnd()) head.SetLineSpacing(in.Take() * kPinPitchUnits);
      break;
    case kDefaultSpacing: head.SetLineSpacing(kDefaultLineSpacing); break;
    case kEighthInchSpacing: head.SetLineSpacing(kEighthInchUnits); break;
    case kSevenSeventySecondsSpacing: head.SetLineSpacing(kSevenSeventySecondsUnits); break;
    case kReset: head.SetLineSpacing(kDefaultLineSpacing); break;
    default: break;  // other commands do not move dots; their byte is skipped
  }
}

}  // namespace

Printout InterpretPrinterStream(std::span<const std::uint8_t> stream) {
  StreamReader in(stream);
  Head head;
  while (!in.AtEnd() && !head.Stopped()) {
    const std::uint8_t byte = in.Take();
    switch (byte) {
      case kEsc: Escape(in, head); break;
      case kCarriageReturn: head.CarriageReturn(); break;
      case kLineFeed: head.LineFeed(); break;
      case kFormFeed: head.FormFeed(); break;
      case kBackspace: head.Advance(-kHalfColumnsPerCharacter); break;
      default:
        if (byte >= ' ') head.Advance(kHalfColumnsPerCharacter);
        break;
    }
  }
  return std::move(head).Finish();
}

}  // namespace bandscope
