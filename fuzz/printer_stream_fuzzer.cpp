// The printer-stream renderer: any bytes as what the printer received. Every dot lies
// inside the printout's reported size, and no byte prints more than its 8 pins.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "print/printer_stream.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bandscope;
  const Printout printout = InterpretPrinterStream(std::span(data, size));
  Require(printout.dots.size() <= size * kPinsPerColumn);
  for (const PrintedDot& dot : printout.dots) {
    Require(dot.x >= 0 && dot.x < printout.widthHalfColumns);
    Require(dot.y >= 0 && dot.y + kPinPitchUnits <= printout.heightUnits);
  }
  return 0;
}
