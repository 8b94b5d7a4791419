// render_printout: draws a printer byte stream (the program's LPT1.PRN, or any file of
// the same commands) as a PNG page, so the printout can be seen without the printer.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <iostream>
#include <string>
#include <string_view>

#include "frontend/platform/png_writer.h"
#include "print/printout_page.h"

namespace {

int Usage() {
  std::cerr << "usage: render_printout [--dpi N] STREAM PAGE.png\n"
               "  draws the dots of a printer byte stream (e.g. LPT1.PRN) as black discs\n"
               "  on a white page, "
            << bandscope::kDefaultPageDpi << " pixels per inch unless --dpi says otherwise\n";
  return 2;
}

bool RenderFile(const std::filesystem::path& stream, const std::filesystem::path& png, int dpi,
                std::string& error) {
  std::ifstream in(stream, std::ios::binary);
  if (!in) {
    error = "cannot read " + stream.string();
    return false;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const auto page =
      bandscope::RenderPrintoutPage(bandscope::InterpretPrinterStream(bytes), dpi, error);
  return page && bandscope::WritePng(png, page->width, page->height, 1, page->pixels, error);
}

}  // namespace

int main(int argc, char** argv) {
  int dpi = bandscope::kDefaultPageDpi;
  std::string_view paths[2];
  int pathCount = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--dpi" && i + 1 < argc) {
      const std::string_view value = argv[++i];
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
      if (ec != std::errc{} || end != value.data() + value.size()) return Usage();
    } else if (arg.starts_with("-") || pathCount == 2) {
      return Usage();
    } else {
      paths[pathCount++] = arg;
    }
  }
  if (pathCount != 2) return Usage();
  std::string error;
  if (!RenderFile(paths[0], paths[1], dpi, error)) {
    std::cerr << "render_printout: " << error << '\n';
    return 1;
  }
  return 0;
}
