/*
 * Rasterises a printout: checks the resolution, converts the printout's extent to pixels, fills a
 * page with paper and stamps a disc for each dot. A bad resolution or an oversized page returns
 * before the pixel buffer is allocated, with the reason in the error string. Overlapping discs
 * just write ink again, so the order of the dots does not matter.
 */
#include "print/printout_page.h"

#include <cmath>

namespace bandscope {
namespace {

constexpr std::uint8_t kPaper = 255;
constexpr std::uint8_t kInk = 0;
constexpr int kHalfColumnsPerInch = 2 * kColumnsPerInch;
constexpr double kDotDiameterInches = 1.0 / 72;
constexpr std::uint64_t kMaxPagePixels = 256ull * 1024 * 1024;

// Rounds up so a partly covered pixel still counts: 24 units of 1/216 inch at 60 dpi come to 6.67,
// giving 7. The 64-bit units keep the product out of int range trouble.
int ToPixels(std::int64_t units, int unitsPerInch, int dpi) {
  return static_cast<int>((units * dpi + unitsPerInch - 1) / unitsPerInch);
}

void DrawDisc(GreyPage& page, double cx, double cy, double radius) {
  const int top = std::max(0, static_cast<int>(std::floor(cy - radius)));
  const int bottom = std::min(page.height - 1, static_cast<int>(std::ceil(cy + radius)));
  const int left = std::max(0, static_cast<int>(std::floor(cx - radius)));
  const int right = std::min(page.width - 1, static_cast<int>(std::ceil(cx + radius)));
  const double r2 = radius * radius;
  for (int y = top; y <= bottom; ++y) {
    const double dy = y + 0.5 - cy;
    std::uint8_t* row = page.pixels.data() + static_cast<std::size_t>(y) * page.width;
    for (int x = left; x <= right; ++x) {
      const double dx = x + 0.5 - cx;
      // A pixel turns to ink when its centre lies within the radius.
      if (dx * dx + dy * dy <= r2) row[x] = kInk;
    }
  }
}

}  // namespace

std::optional<GreyPage> RenderPrintoutPage(const Printout& printout, int dpi, std::string& error) {
  if (dpi < kMinPageDpi || dpi > kMaxPageDpi) {
    error = "the resolution must be " + std::to_string(kMinPageDpi) + " to " +
            std::to_string(kMaxPageDpi) + " dpi";
    return std::nullopt;
  }
  GreyPage page;
  page.width = ToPixels(printout.widthHalfColumns, kHalfColumnsPerInch, dpi);
  page.height = ToPixels(printout.heightUnits, kVerticalUnitsPerInch, dpi);
  const std::uint64_t pixels = std::uint64_t(page.width) * std::uint64_t(page.height);
  if (pixels > kMaxPagePixels) {
    error = "the page would be " + std::to_string(page.width) + " x " +
            std::to_string(page.height) + " pixels; try a lower --dpi";
    return std::nullopt;
  }
  page.pixels.assign(static_cast<std::size_t>(pixels), kPaper);
  const double radius = kDotDiameterInches * dpi / 2;
  const double pinCentre = kPinPitchUnits / 2.0;
  for (const PrintedDot& dot : printout.dots) {
    // A dot column is two half columns wide; the dot sits in its middle.
    const double cx = (dot.x + 1.0) * dpi / kHalfColumnsPerInch;
    // For y 0 at 360 dpi the centre is 2.5 pixels down, and with radius 2.5 the disc starts at the
    // page's top edge.
    const double cy = (dot.y + pinCentre) * dpi / kVerticalUnitsPerInch;
    DrawDisc(page, cx, cy, radius);
  }
  return page;
}

}  // namespace bandscope
