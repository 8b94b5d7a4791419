#include "files/file_io.h"

#include "files/file_names.h"
#include "screen/device_services.h"

namespace bandscope {

std::optional<std::size_t> ReadLeadingBytes(std::string_view name, std::span<std::uint8_t> dest) {
  const auto path = HostPath(name);
  if (!path) return std::nullopt;
  const auto in = OpenDiskFile(*path);
  if (!in) return std::nullopt;
  in->read(reinterpret_cast<char*>(dest.data()), static_cast<std::streamsize>(dest.size()));
  return static_cast<std::size_t>(in->gcount());
}

ReplacingFile ReplacingProgramFile(std::string_view name) {
  return ReplacingFile(HostPath(name).value_or(std::filesystem::path{}), DiskWriteSteps());
}

std::unique_ptr<ReadingTurn> ImageReadingTurn(std::string_view headerName) {
  const auto path = HostPath(headerName);
  if (!path) return nullptr;
  return std::make_unique<ReadingTurn>(*path, DiskWriteSteps());
}

}  // namespace bandscope
