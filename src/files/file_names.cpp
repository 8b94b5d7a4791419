/*
 * Splits typed names into drive, base and extension by text alone, and then resolves them on the
 * disk for the current drive.
 */
#include "files/file_names.h"

#include <cctype>
#include <system_error>

#include "host/checked_read.h"
#include "machine/disk.h"
#include "screen/device_services.h"

namespace bandscope {
namespace {

bool HasDriveLetter(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

}  // namespace

std::size_t BaseEnd(std::string_view typed) {
  const std::size_t separator = typed.find_last_of("/\\");
  const std::size_t baseStart = separator == std::string_view::npos ? 0 : separator + 1;
  // The search starts after the last separator, so a full stop in a directory name does not end
  // the base: A.B/SCENE.XYZ is cut to A.B/SCENE.
  const std::size_t end = typed.find_first_of(" .", baseStart);
  return end == std::string_view::npos ? typed.size() : end;
}

std::string NameWithExtension(std::string_view typed, std::string_view extension) {
  std::string name(typed.substr(0, BaseEnd(typed)));
  name += '.';
  name += extension;
  return name;
}

int DriveOfName(std::string_view name) {
  if (!HasDriveLetter(name)) return 0;
  return std::toupper(static_cast<unsigned char>(name[0])) - 'A' + 1;
}

std::optional<std::filesystem::path> HostPath(std::string_view name) {
  const int drive = DriveOfName(name);
  if (drive == 0) return ResolveOnDisk(name);
  if (drive != kCurrentDriveNumber) return std::nullopt;
  // A drive number other than 0 means the name has at least two characters, so the letter and
  // colon can be cut off.
  return ResolveOnDisk(name.substr(2));
}

bool ReadableFileExists(std::string_view name) {
  const auto path = HostPath(name);
  if (!path) return false;
  const std::string_view onDrive = DriveOfName(name) == 0 ? name : name.substr(2);
  // A directory, a FIFO or a device cannot be read as a program file.
  return FileExists(static_cast<int>(onDrive.size()), onDrive) && IsReadableRegularFile(*path);
}

}  // namespace bandscope
