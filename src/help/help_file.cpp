/*
 * Opens the help file and fetches single records by seeking straight to them, so they can be read
 * in any order.
 */
#include "help/help_file.h"

#include <utility>

namespace bandscope {

std::optional<HelpFile> HelpFile::Open(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return std::nullopt;
  return HelpFile(std::move(stream));
}

bool HelpFile::ReadRecord(int record, HelpRecord& out) {
  if (record < 1) return false;
  // A read past the end leaves failbit set, and seekg does nothing while it is.
  stream_.clear();
  stream_.seekg(static_cast<std::streamoff>(record - 1) * kHelpRecordLength);
  stream_.read(out.data(), kHelpRecordLength);
  return stream_.gcount() == kHelpRecordLength;
}

}  // namespace bandscope
