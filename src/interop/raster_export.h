// `bandscope export`: an image in the program's files (NAME.HDR, NAME.DAT) written as
// a GeoTIFF or a PNG, chosen by the output's extension, with the georeferencing of its
// sidecar; with a LUT or a palette, the picture as the screen shows it, in RGB.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "files/native_image.h"
#include "state/app_state.h"

namespace bandscope {

struct ExportOptions {
  std::string name;
  std::string output;
  std::optional<std::string> lutFile;      // --lut FILE.STR
  std::optional<std::string> paletteFile;  // --palette FILE.PAL
  std::optional<std::string> sidecarFile;  // --sidecar FILE: another image's NAME.GEO
};

// The screen's colours of every pixel: grey level g shows in palette slot lut[g] (its
// low four bits), whose 6-bit colour gives R, G and B. rgb holds 3 bytes per pixel.
void RenderThroughPalette(std::span<const std::uint8_t> grey, const Lut& lut,
                          const Palette& palette, std::span<std::uint8_t> rgb);

// Writes options.output; tells out what was written, and warns on warnings when the
// sidecar does not fit the image. Returns false with error set on failure, leaving
// any file already at the output as it was.
bool ExportRaster(const ExportOptions& options, std::ostream& out, std::ostream& warnings,
                  std::string& error);

}  // namespace bandscope
