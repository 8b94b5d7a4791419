/*
 * Turns program file names into host paths and opens, reads or replaces the files there, passing
 * on a name without a path as a null or empty result.
 */
#include "files/file_io.h"

#include "files/file_names.h"
#include "screen/device_services.h"

namespace bandscope {

std::unique_ptr<std::istream> OpenProgramFile(std::string_view name) {
  const auto path = HostPath(name);
  return path ? OpenDiskFile(*path) : nullptr;
}

std::size_t ReadLeadingBytes(std::istream& in, std::span<std::uint8_t> dest) {
  in.read(reinterpret_cast<char*>(dest.data()), static_cast<std::streamsize>(dest.size()));
  // A short file is no error here: gcount gives the bytes that did arrive, and the caller compares
  // them with what it needs.
  return static_cast<std::size_t>(in.gcount());
}

std::optional<std::size_t> ReadLeadingBytes(std::string_view name, std::span<std::uint8_t> dest) {
  const auto in = OpenProgramFile(name);
  if (!in) return std::nullopt;
  return ReadLeadingBytes(*in, dest);
}

ReplacingFile ReplacingProgramFile(std::string_view name) {
  // An unresolved name becomes an empty path, so the caller still gets an object and learns of the
  // failure from it.
  return ReplacingFile(HostPath(name).value_or(std::filesystem::path{}), DiskWriteSteps());
}

std::unique_ptr<ReadingTurn> ImageReadingTurn(std::string_view headerName) {
  const auto path = HostPath(headerName);
  if (!path) return nullptr;
  return std::make_unique<ReadingTurn>(*path, DiskWriteSteps());
}

}  // namespace bandscope
