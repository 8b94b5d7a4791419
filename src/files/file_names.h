// How a name typed in a file dialog becomes the names of the files it stands for, and
// where a program file name lies on the host's disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bandscope {

// How many characters the load dialogs' name field takes: a longer name cannot be typed.
inline constexpr std::size_t kNameFieldLength = 29;

// Where the base of a typed name ends: the first blank or full stop after the last
// directory separator, or the end of the text (0-based).
std::size_t BaseEnd(std::string_view typed);

// The typed name up to the end of its base, a full stop and extension: SCENE,
// SCENE.XYZ and "SCENE X" with "HDR" all give SCENE.HDR, an empty name ".HDR".
std::string NameWithExtension(std::string_view typed, std::string_view extension);

// The drive a name is on: its first character when the second is a colon (A or a is
// 1, B or b 2, ...), otherwise 0, the current drive.
int DriveOfName(std::string_view name);

// The host path of a program file name with the drive letter of the current drive
// taken off, resolved on the disk (case-insensitive fallback); nullopt for a name on a
// drive that does not exist.
std::optional<std::filesystem::path> HostPath(std::string_view name);

// True when the name is on an existing drive and names a regular file that can be
// opened (a directory, a FIFO or a device cannot be read as a program file).
bool ReadableFileExists(std::string_view name);

}  // namespace bandscope
