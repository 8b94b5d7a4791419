#include "host/append_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace bandscope {

std::FILE* OpenForAppending(const std::filesystem::path& path) {
  // O_NONBLOCK only for the open, so that a FIFO without a reader fails instead of
  // blocking; the writes that follow block as usual.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  const int flags = ::fcntl(fd, F_GETFL);
  std::FILE* file =
      flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : ::fdopen(fd, "ab");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace bandscope
