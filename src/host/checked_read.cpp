/*
 * Opens regular files without blocking and reads files, streams or single lines up to a limit the
 * caller sets. ReadWholeFile goes through OpenRegularFile, whose FilePtr closes the file on each
 * way out. The readers empty the caller's string first and again on failure, so partial text is
 * never handed back.
 */
#include "host/checked_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace bandscope {
namespace {

void SetWhy(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
}

}  // namespace

FilePtr OpenRegularFile(const std::filesystem::path& path, std::string* why) {
  // Non-blocking, so that opening a FIFO returns at once; the mode is checked on the
  // descriptor itself, so nothing can swap the file between the check and the read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    SetWhy(why, std::strerror(errno));
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // info starts zeroed, so a failed fstat is reported as "is not a regular file".
    SetWhy(why, S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file");
    ::close(fd);
    return nullptr;
  }
  // Non-blocking mode was wanted for the open alone; the stream built on this descriptor reads in
  // the ordinary blocking way.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    SetWhy(why, std::strerror(errno));
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  // fdopen takes over the descriptor only when it succeeds; on failure it must still be closed
  // here.
  if (file == nullptr) {
    SetWhy(why, std::strerror(errno));
    ::close(fd);
  }
  return FilePtr(file);
}

bool IsReadableRegularFile(const std::filesystem::path& path) {
  return OpenRegularFile(path) != nullptr;
}

ReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                         std::string* why) {
  text.clear();
  const FilePtr file = OpenRegularFile(path, why);
  if (!file) return ReadResult::kCannotOpen;
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
    // Checked before appending, so text never grows past maxBytes; a file of exactly maxBytes
    // still passes.
    if (text.size() + got > maxBytes) {
      text.clear();
      SetWhy(why, "holds more than " + std::to_string(maxBytes) + " bytes");
      return ReadResult::kTooLarge;
    }
    text.append(chunk.data(), got);
    // A short count means end of file or an error; ferror below tells them apart.
    if (got < chunk.size()) break;
  }
  if (std::ferror(file.get()) != 0) {
    text.clear();
    SetWhy(why, "read failed");
    return ReadResult::kReadError;
  }
  return ReadResult::kRead;
}

ReadResult ReadWholeStream(std::istream& in, std::size_t maxBytes, std::string& text) {
  text.clear();
  std::vector<char> chunk(64 * 1024);
  // The last, partly filled read sets eofbit and failbit, which ends the loop after its gcount
  // bytes are appended.
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (text.size() + got > maxBytes) {
      text.clear();
      return ReadResult::kTooLarge;
    }
    text.append(chunk.data(), got);
  }
  if (in.bad()) {
    text.clear();
    return ReadResult::kReadError;
  }
  return ReadResult::kRead;
}

LineResult ReadBoundedLine(std::istream& in, std::size_t maxChars, std::string& line) {
  line.clear();
  using Traits = std::istream::traits_type;
  // Room for the line and a carriage return before its line feed.
  const std::size_t limit = maxChars + 1;
  Traits::int_type c = Traits::eof();
  while ((c = in.get()) != Traits::eof() && c != '\n') {
    // With maxChars 3 the limit is 4: "abc" and a carriage return get through, and a fifth
    // character before the line feed is refused.
    if (line.size() == limit) {
      line.clear();
      return LineResult::kTooLong;
    }
    line.push_back(Traits::to_char_type(c));
  }
  // An empty line ended by a line feed is still a line; only end of input with nothing read is
  // kNoLine.
  if (c == Traits::eof() && line.empty()) return LineResult::kNoLine;
  if (line.size() > maxChars && line.back() != '\r') {
    line.clear();
    return LineResult::kTooLong;
  }
  return LineResult::kLine;
}

}  // namespace bandscope
