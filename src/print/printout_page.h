// Draws a printout as a page a user can look at or print on a modern printer: white
// paper, each printed dot a black disc 1/72 inch across at its place on the printer's
// grid (60 dot columns and 72 pin rows per inch).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "print/printer_stream.h"

namespace bandscope {

inline constexpr int kDefaultPageDpi = 360;  // 6 pixels per dot column, 5 per pin row
inline constexpr int kMinPageDpi = 60;
inline constexpr int kMaxPageDpi = 1200;

struct GreyPage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, 0 black, 255 white

  std::uint8_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// The page at dpi pixels per inch; nothing (and error set) for a dpi out of range or a
// page too large to hold.
std::optional<GreyPage> RenderPrintoutPage(const Printout& printout, int dpi, std::string& error);

}  // namespace bandscope
