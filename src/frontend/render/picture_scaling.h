// The picture enlarged by a whole scale into an output's own pixels: each picture pixel
// becomes a scale x scale block. A window without a GPU shows every changed area this
// way; SDL's general stretch steps through each output pixel, several times slower.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "frontend/render/screen_renderer.h"

namespace bandscope {

// Writes area of picture (kScreenPixels words, kGraphicsWidth a row) at scale (1 or
// more) into output, whose word at offset 0 shows the picture's pixel (0, 0) and whose
// rows lie pitch words apart (pitch at least kGraphicsWidth x scale). The area is cut
// to the screen.
void ScalePictureArea(std::span<const std::uint32_t> picture, ScreenRect area, int scale,
                      std::uint32_t* output, std::size_t pitch);

}  // namespace bandscope
