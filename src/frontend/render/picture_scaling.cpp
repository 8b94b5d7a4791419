#include "frontend/render/picture_scaling.h"

#include <algorithm>
#include <cstring>

namespace bandscope {
namespace {

// One picture row widened: every pixel written scale times.
void WidenRow(const std::uint32_t* __restrict in, int count, int scale,
              std::uint32_t* __restrict out) {
  if (scale == 2) {
    // The window's default scale, in a form the vectorizer turns into unpacks.
    for (int x = 0; x < count; ++x) out[2 * x] = out[2 * x + 1] = in[x];
    return;
  }
  for (int x = 0; x < count; ++x) std::fill_n(out + x * scale, scale, in[x]);
}

}  // namespace

void ScalePictureArea(std::span<const std::uint32_t> picture, ScreenRect area, int scale,
                      std::uint32_t* output, std::size_t pitch) {
  if (scale < 1 || picture.size() < static_cast<std::size_t>(kScreenPixels)) return;
  const int left = std::clamp(area.x, 0, kGraphicsWidth);
  const int right = std::clamp(area.x + area.w, left, kGraphicsWidth);
  const int top = std::clamp(area.y, 0, kGraphicsHeight);
  const int bottom = std::clamp(area.y + area.h, top, kGraphicsHeight);
  const int count = right - left;
  const std::size_t rowBytes = static_cast<std::size_t>(count) * scale * sizeof(std::uint32_t);
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* first = output + static_cast<std::size_t>(y) * scale * pitch +
                           static_cast<std::size_t>(left) * scale;
    WidenRow(picture.data() + static_cast<std::size_t>(y) * kGraphicsWidth + left, count, scale,
             first);
    // The other output rows of this picture row are copies of the first.
    for (int k = 1; k < scale; ++k) std::memcpy(first + k * pitch, first, rowBytes);
  }
}

}  // namespace bandscope
