// Raw reads of program files, and the disk's own replacement of a file it writes.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "host/replace_file.h"
#include "host/replace_group.h"

namespace bandscope {

// The program file `name` opened for reading through the machine's disk (regular files
// only), or nullptr for a name on no drive or a file that cannot be opened.
std::unique_ptr<std::istream> OpenProgramFile(std::string_view name);

// Reads up to dest.size() bytes from in into dest; returns how many were read.
std::size_t ReadLeadingBytes(std::istream& in, std::span<std::uint8_t> dest);
// The same from the start of the file `name`; nullopt when the file cannot be opened.
std::optional<std::size_t> ReadLeadingBytes(std::string_view name, std::span<std::uint8_t> dest);

// The host file of the program file `name`, replaced through the machine's disk, so
// that the disk's faults strike it; a name on no drive fails at once.
ReplacingFile ReplacingProgramFile(std::string_view name);

// A turn to read the image whose header is the file headerName: what an interrupted
// save left is finished first, through the machine's disk; nullptr for a name on no
// drive.
std::unique_ptr<ReadingTurn> ImageReadingTurn(std::string_view headerName);

}  // namespace bandscope
