/*
 * Draws a printer byte stream as a PNG page in one pass: read the whole file, interpret its
 * commands, render the page, write it. Each step runs only if the one before succeeded; a failure
 * sets error and returns false, so the line on out appears only after the page is written.
 */
#include "interop/printout_command.h"

#include <cstdint>
#include <iomanip>
#include <span>
#include <sstream>

#include "frontend/platform/png_writer.h"
#include "host/checked_read.h"
#include "print/printer_stream.h"

namespace bandscope {
namespace {

std::string Inches(int pixels, int dpi) {
  std::ostringstream text;
  // The cast keeps the fraction that integer division would drop: 1275 pixels at 150 dpi give 8.5,
  // not 8.
  text << std::fixed << std::setprecision(1) << static_cast<double>(pixels) / dpi;
  return text.str();
}

}  // namespace

bool WritePrintoutPage(const PrintoutOptions& options, std::ostream& out, std::string& error) {
  const std::string streamName = options.stream.string();
  std::string bytes;
  std::string why;
  const ReadResult read = ReadWholeFile(options.stream, kMaxPrinterStreamBytes, bytes, &why);
  if (read == ReadResult::kTooLarge) {
    // The shift turns the limit back into MiB: 16 << 20 bytes is shown as 16.
    error = streamName + " holds more than " + std::to_string(kMaxPrinterStreamBytes >> 20) +
            " MiB (printouts are appended to it): delete it and print again";
    return false;
  }
  if (read != ReadResult::kRead) {
    error = streamName + " cannot be read: " + why;
    return false;
  }
  if (bytes.empty()) {
    error = streamName + " is empty: nothing has been printed";
    return false;
  }
  // The span only views bytes, which must stay alive and unchanged while the stream is
  // interpreted.
  const std::span stream(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  const Printout printout = InterpretPrinterStream(stream);
  // A cut printout is refused before rendering, so no partial page replaces an earlier one.
  if (printout.cut != PrintoutCut::kNone) {
    error = streamName +
            (printout.cut == PrintoutCut::kTooManyDots
                 ? " prints more than " + std::to_string(kMaxPrintedDots) + " dots"
                 : " runs past " + std::to_string(kMaxPaperInches) + " inches of paper") +
            ", more than a page is drawn from: delete it and print again";
    return false;
  }
  // RenderPrintoutPage is handed error itself, so its message goes back unchanged; WritePng fills
  // why, which gets the page's name in front.
  const auto page = RenderPrintoutPage(printout, options.dpi, error);
  if (!page) return false;
  if (!WritePng(options.page, page->width, page->height, 1, page->pixels, why)) {
    error = "cannot write " + options.page.string() + ": " + why;
    return false;
  }
  out << "wrote " << options.page.string() << ": " << page->width << " x " << page->height
      << " pixels, " << Inches(page->width, options.dpi) << " x "
      << Inches(page->height, options.dpi) << " inches at " << options.dpi << " dpi\n";
  return true;
}

}  // namespace bandscope
