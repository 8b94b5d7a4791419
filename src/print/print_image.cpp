#include "print/print_image.h"

#include <algorithm>
#include <span>
#include <string>

#include "print/printer_codes.h"
#include "screen/device_services.h"
#include "screen/image_store.h"

namespace bandscope {
namespace {

constexpr int kSlotCount = 16;
constexpr std::uint8_t kSlotMask = 0x0F;  // lut entries above 15 print as the screen shows them
constexpr int kLegendRows = 5;

constexpr std::array<ShadeCell, kSlotCount> kShadePatterns = {{
    {0x0F, 0x0F, 0x0F, 0x0F},
    {0x0F, 0x0D, 0x0F, 0x0F},
    {0x0F, 0x0D, 0x0B, 0x0F},
    {0x0F, 0x0D, 0x0B, 0x0E},
    {0x07, 0x0D, 0x0B, 0x0E},
    {0x07, 0x0C, 0x0D, 0x0B},
    {0x06, 0x0D, 0x0B, 0x06},
    {0x06, 0x09, 0x0B, 0x06},
    {0x05, 0x0A, 0x05, 0x0A},
    {0x04, 0x0A, 0x05, 0x0C},
    {0x04, 0x0A, 0x05, 0x04},
    {0x04, 0x0A, 0x04, 0x02},
    {0x04, 0x02, 0x04, 0x02},
    {0x00, 0x02, 0x04, 0x02},
    {0x00, 0x02, 0x04, 0x00},
    {0x00, 0x00, 0x04, 0x00},
}};

// Line spacing 13/216 inch: four dots of 1/72 inch and a hair, so the rows of cells touch.
constexpr std::uint8_t kCellRowSpacing = 13;

// Printing goes on only while the printer is selected (and busy or not).
bool StatusOk(std::uint8_t status) {
  return status == 0x90 || status == 0x10;
}

// The record that starts a row of bit image: line advance, spacing, ESC K and the count.
void WriteRowRecord(int columns) {
  using namespace printer_code;
  const std::uint8_t record[] = {kCarriageReturn,
                                 kLineFeed,
                                 kEsc,
                                 kSpacing216ths,
                                 kCellRowSpacing,
                                 kEsc,
                                 kDoubleDensityImage,
                                 static_cast<std::uint8_t>(columns % 256),
                                 static_cast<std::uint8_t>(columns / 256)};
  WritePrinterDevice(std::string_view(reinterpret_cast<const char*>(record), sizeof record));
}

// Line advance and the default line spacing again.
void WriteClosingRecord() {
  using namespace printer_code;
  const std::uint8_t record[] = {kCarriageReturn, kLineFeed, kEsc, kDefaultSpacing};
  WritePrinterDevice(std::string_view(reinterpret_cast<const char*>(record), sizeof record));
}

// Sends the cells of the given slots; false at the first bad status.
bool SendCells(std::span<const std::uint8_t> slots) {
  for (const std::uint8_t slot : slots) {
    for (const std::uint8_t column : kShadePatterns[slot & kSlotMask]) {
      if (!StatusOk(PrintChar(column))) return false;
    }
  }
  return true;
}

}  // namespace

const ShadeCell& ShadePattern(int slot) {
  return kShadePatterns[slot & kSlotMask];
}

void PrintStrip(int firstLine, int lastLine, int firstPixel, int width, const Lut& lut,
                const ImageSize& imageSize, bool& abort) {
  abort = false;
  if (firstPixel == kPrintLegendStart) {
    std::array<std::uint8_t, kSlotCount> wedge{};
    for (int slot = 0; slot < kSlotCount; ++slot) wedge[slot] = static_cast<std::uint8_t>(slot);
    for (int row = 0; row < kLegendRows && !abort; ++row) {
      WriteRowRecord(kSlotCount * kDotColumnsPerPixel);
      abort = !SendCells(wedge);
    }
  } else {
    const int w = std::clamp(width, 0, kPrintStripPixels);
    std::array<std::uint8_t, kPrintStripPixels> pixels{};
    std::array<std::uint8_t, kPrintStripPixels> slots{};
    for (int line = firstLine; line <= lastLine && !abort; ++line) {
      FetchImageRow(pixels, line - 1, imageSize.lineLength, firstPixel - 1, w);
      for (int i = 0; i < w; ++i) slots[i] = lut[pixels[i]];
      WriteRowRecord(w * kDotColumnsPerPixel);
      abort = !SendCells(std::span(slots).first(static_cast<std::size_t>(w)));
    }
  }
  WriteClosingRecord();
}

void PRI(AppState& state) {
  const DisplayArea& area = state.displayArea;
  bool abort = false;
  InitPrinter();  // its status says nothing the first byte will not
  const int n = std::max(0, area.lastPixel - area.firstPixel + 1);
  int strips = n / kPrintStripPixels;
  const int rest = strips == 0 ? n : n % kPrintStripPixels;
  int start = area.firstPixel;
  const auto strip = [&](int first, int width) {
    PrintStrip(area.firstLine, area.lastLine, first, width, state.lut, state.imageSize, abort);
    return !abort;
  };
  bool legendDone = false;
  while (strips > 0) {
    if (!strip(start, kPrintStripPixels)) return;
    if (!legendDone) {
      if (!strip(kPrintLegendStart, 0)) return;
      legendDone = true;
    }
    --strips;
    start += kPrintStripPixels;
  }
  // Runs even with no pixels left: rows of zero columns that only feed the paper.
  if (!strip(start, rest)) return;
  if (!legendDone && !strip(kPrintLegendStart, 0)) return;
  const int printed = (n + kPrintStripPixels - 1) / kPrintStripPixels;  // strips with pixels
  ReportEvent("printed " + std::to_string(printed) + (printed == 1 ? " strip" : " strips") +
              " to " + PrinterSinkName());
}

}  // namespace bandscope
