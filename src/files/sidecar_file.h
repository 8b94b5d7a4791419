// The sidecar NAME.GEO beside an image's NAME.HDR and NAME.DAT: the text of its
// record (state/sidecar.h), read and written by import, export, "Load image." and
// "Save image.", and the record of a part of the image it describes.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "state/sidecar.h"

namespace bandscope {

inline constexpr std::string_view kSidecarExtension = "GEO";

// The record as JSON, keys in a fixed order for people reading the file.
std::string SidecarJson(const Sidecar& sidecar);
// nullopt and error set for text that is not a sidecar.
std::optional<Sidecar> ParseSidecar(std::string_view text, std::string& error);
// The sidecar read from in and parsed; in is nullptr for a file that could not be
// opened. name names it in the error.
std::optional<Sidecar> ReadSidecar(std::istream* in, std::string_view name, std::string& error);
// The program file name (NAME.GEO) read through the disk and parsed.
std::optional<Sidecar> ReadSidecar(std::string_view name, std::string& error);

// The record of the width x lines pixels from pixel x, line y (0-based) of the image
// sidecar describes: the grid's origin moved there, the window of the source cut to
// the part; the step per pixel, the projection and the scaling stay.
Sidecar SidecarOfPart(const Sidecar& sidecar, int x, int y, int width, int lines);

// What replaces the sidecar when an image of width x lines is written: sidecarText
// when the image has a sidecar; for one without, nothing while no sidecar of the name
// stands (sidecarStands: a readable file), else a record of no source and no
// georeferencing, so that the sidecar of an older image of the name never lends the
// new one its place.
std::optional<std::string> SidecarFileText(bool sidecarStands,
                                           std::optional<std::string_view> sidecarText, int width,
                                           int lines);

}  // namespace bandscope
