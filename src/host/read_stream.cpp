/*
 * Serves a host file to istream readers through one buffer, which underflow refills and a seek
 * empties. Once the admission callback holds bytes back, the reader gets the admitted ones and
 * then only the end, and seeking fails too. The stream owns the buffer and the buffer the file, so
 * destroying the stream closes it.
 */
#include "host/read_stream.h"

#include <array>
#include <cstdio>
#include <streambuf>
#include <utility>

namespace bandscope {
namespace {

// A read-only stream buffer over a host file whose every transfer is admitted first.
class FileReadBuffer : public std::streambuf {
 public:
  FileReadBuffer(FilePtr file, ReadAdmission admit)
      : file_(std::move(file)), admit_(std::move(admit)) {}
  FileReadBuffer(const FileReadBuffer&) = delete;
  FileReadBuffer& operator=(const FileReadBuffer&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (failed_) return traits_type::eof();
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    const std::size_t admitted = admit_ ? admit_(got) : got;
    // Never reset: with 4096 bytes read and 1000 admitted, the reader gets 1000 and the next
    // refill reports the end.
    failed_ = admitted < got;
    if (admitted == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + admitted);
    return traits_type::to_int_type(*gptr());
  }

  // A position query is a seek by 0 from cur: with 100 of 4096 buffered bytes consumed, the offset
  // becomes -3996 and the file lands on 100.
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode) override {
    if (failed_) return pos_type(off_type(-1));
    // The file stands past what the buffer still holds.
    if (direction == std::ios_base::cur) offset -= egptr() - gptr();
    const int whence = direction == std::ios_base::beg   ? SEEK_SET
                       : direction == std::ios_base::cur ? SEEK_CUR
                                                         : SEEK_END;
    // With gptr equal to egptr the next read must refill from the new position.
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    if (fseeko(file_.get(), static_cast<off_t>(offset), whence) != 0) return pos_type(off_type(-1));
    return pos_type(static_cast<off_type>(ftello(file_.get())));
  }

  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }

 private:
  static constexpr std::size_t kBufferBytes = 4096;
  FilePtr file_;
  ReadAdmission admit_;
  std::array<char, kBufferBytes> buffer_{};
  bool failed_ = false;
};

class FileInputStream : public std::istream {
 public:
  // The base is built before buffer_, so it starts with none; rdbuf attaches it and clears the
  // error state.
  FileInputStream(FilePtr file, ReadAdmission admit)
      : std::istream(nullptr), buffer_(std::move(file), std::move(admit)) {
    rdbuf(&buffer_);
  }

 private:
  FileReadBuffer buffer_;
};

}  // namespace

std::unique_ptr<std::istream> StreamOfFile(FilePtr file, ReadAdmission admit) {
  return std::make_unique<FileInputStream>(std::move(file), std::move(admit));
}

std::unique_ptr<std::istream> OpenRegularStream(const std::filesystem::path& path,
                                                std::string* why) {
  FilePtr file = OpenRegularFile(path, why);
  if (!file) return nullptr;
  return StreamOfFile(std::move(file));
}

}  // namespace bandscope
