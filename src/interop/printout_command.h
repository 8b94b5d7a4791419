// `bandscope printout`: a printer byte stream (the program's LPT1.PRN, or any file of
// the same commands) drawn as a PNG page, so that a printout can be seen without the
// printer (print/printout_page.h draws it).
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

#include "print/printout_page.h"

namespace bandscope {

// Where "Print image." sends its bytes, in the current directory.
inline constexpr const char* kPrinterStreamFile = "LPT1.PRN";

// A full 512 x 256 image prints about 540 kB, so this holds some 30 printouts appended
// one after the other; a larger file is refused rather than drawn.
inline constexpr std::size_t kMaxPrinterStreamBytes = std::size_t{16} << 20;

struct PrintoutOptions {
  std::filesystem::path stream = kPrinterStreamFile;
  std::filesystem::path page;
  int dpi = kDefaultPageDpi;  // kMinPageDpi .. kMaxPageDpi
};

// Reads the stream (at most kMaxPrinterStreamBytes), draws its page and writes it as a
// PNG, replacing the page only once it is complete; tells out what it wrote. Returns
// false with error set, writing nothing, when the stream cannot be read, is empty or
// too large, or the page is too large or cannot be written.
bool WritePrintoutPage(const PrintoutOptions& options, std::ostream& out, std::string& error);

}  // namespace bandscope
