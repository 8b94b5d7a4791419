// The console font read from the host's file system, as the native front-ends give it
// to the machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "machine/font.h"

namespace bandscope {

// The console font the program uses, where Debian's console-setup-linux puts it.
inline constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/Uni2-VGA14.psf.gz";

// Reads a console font file, gzip-compressed or plain, and parses its code-page-437
// glyphs. On failure returns nothing and sets error, which names the file.
std::optional<Font> LoadConsoleFont(const std::filesystem::path& path, std::string& error);

}  // namespace bandscope
