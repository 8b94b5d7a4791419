#include "multi/second_image.h"

#include <algorithm>
#include <istream>
#include <memory>

#include "files/file_names.h"
#include "screen/device_services.h"

namespace bandscope {

// The wanted records lie one after the other in the file, so one seek and one read
// fetch them all; the disk's stream hands them over a transfer at a time, and where
// a transfer fails the read stops as at the end of the file, after the bytes before.
SecondImageReader::SecondImageReader(const SecondImage& image, IndexRange lines)
    : firstLine_(lines.first), length_(image.header.recordLength) {
  const std::int64_t firstRecord = std::int64_t{image.header.firstRecord} + lines.first - 1;
  const int count = std::min(lines.last - lines.first + 1, kMaxImageLines);
  if (firstRecord < 1 || length_ < 1 || length_ > kMaxLineLength || count < 1) return;
  const auto path = HostPath(image.secondFile);
  if (!path) return;
  const std::unique_ptr<std::istream> file = OpenDiskFile(*path);
  if (!file) return;
  bytes_.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(length_));
  file->seekg((firstRecord - 1) * length_);
  // At most 256 x 512 bytes, a stream count on every target.
  file->read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
  linesRead_ = static_cast<int>(file->gcount() / length_);
  bytes_.resize(static_cast<std::size_t>(linesRead_) * static_cast<std::size_t>(length_));
}

bool SecondImageReader::ReadLine(int line, std::span<std::uint8_t> buffer) const {
  const int index = line - firstLine_;
  if (index < 0 || index >= linesRead_ || static_cast<std::size_t>(length_) > buffer.size()) {
    return false;
  }
  const auto start = bytes_.begin() + static_cast<std::ptrdiff_t>(index) * length_;
  std::copy_n(start, length_, buffer.begin());
  return true;
}

}  // namespace bandscope
