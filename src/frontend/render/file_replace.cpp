/*
 * Writes a file through a temporary one and a rename, so a failure before the rename leaves the
 * target as it was. ReplaceFileWithBytes gives ReplaceFile a callback that writes one block.
 */
#include "frontend/render/file_replace.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace bandscope {

bool ReplaceFile(const std::filesystem::path& path,
                 const std::function<bool(std::FILE*, std::string& error)>& write,
                 std::string& error) {
  std::filesystem::path temporary = path;
  // Appended to the whole name: a.png becomes a.png.part in the same folder.
  temporary += ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    error = temporary.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = write(file, error);
  // Buffered bytes may fail only when flushed, for example on a full disk, so this check must come
  // before the rename.
  if (ok && (std::fflush(file) != 0 || std::ferror(file) != 0)) {
    error = temporary.string() + ": " + std::strerror(errno);
    ok = false;
  }
  // The file is closed even after a failure; testing ok keeps the first error message.
  if (std::fclose(file) != 0 && ok) {
    error = temporary.string() + ": " + std::strerror(errno);
    ok = false;
  }
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temporary, path, ec);
    if (!ec) return true;
    error = path.string() + ": " + ec.message();
  }
  std::filesystem::remove(temporary, ec);
  return false;
}

bool ReplaceFileWithBytes(const std::filesystem::path& path, std::string_view bytes,
                          std::string& error) {
  return ReplaceFile(
      path,
      [bytes](std::FILE* file, std::string& writeError) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) return true;
        writeError = std::strerror(errno);
        return false;
      },
      error);
}

}  // namespace bandscope
