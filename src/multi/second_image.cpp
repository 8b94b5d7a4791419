#include "multi/second_image.h"

#include <algorithm>

#include "files/file_names.h"
#include "screen/device_services.h"

namespace bandscope {

// Read through the disk, so that its read faults reach the second image too.
SecondImageReader::SecondImageReader(const SecondImage& image) : header_(image.header) {
  if (const auto path = HostPath(image.secondFile)) file_ = OpenDiskFile(*path);
}

bool SecondImageReader::ReadLine(int line, std::span<std::uint8_t> buffer) {
  const std::int64_t record = std::int64_t{header_.firstRecord} + line - 1;
  const std::int64_t length = header_.recordLength;
  if (!file_ || record < 1 || length < 1 ||
      length > static_cast<std::int64_t>(buffer.size())) {
    return false;
  }
  SecondLine staging{};
  file_->clear();
  file_->seekg((record - 1) * length);
  // length is at most the buffer's size, so it fits a stream count on every target.
  file_->read(reinterpret_cast<char*>(staging.data()), static_cast<std::streamsize>(length));
  if (file_->gcount() != length) return false;
  std::copy_n(staging.begin(), length, buffer.begin());
  return true;
}

}  // namespace bandscope
