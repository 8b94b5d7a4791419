// The one way the program opens a file it reads: regular files only, so that a FIFO,
// a device or a directory named like a program file can neither hang nor flood a
// reader; whole-file reads stop at a stated size.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>

namespace bandscope {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The file opened for reading, or nullptr (with why set) when it does not exist, is
// not a regular file or cannot be opened. Opening never blocks.
FilePtr OpenRegularFile(const std::filesystem::path& path, std::string* why = nullptr);

// True when path names a regular file that could be opened for reading now.
bool IsReadableRegularFile(const std::filesystem::path& path);

enum class ReadResult { kRead, kCannotOpen, kTooLarge, kReadError };

// The whole file into text, at most maxBytes of it; kTooLarge (text empty) when the
// file holds more. why says what went wrong.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                         std::string* why = nullptr);

// The same for a stream already open (standard input, for instance).
ReadResult ReadWholeStream(std::istream& in, std::size_t maxBytes, std::string& text);

enum class LineResult { kLine, kNoLine, kTooLong };

// The first line of in without its line end (a final line needs none), reading no more
// than maxChars + 2 characters: kTooLong when the line holds more than maxChars.
LineResult ReadBoundedLine(std::istream& in, std::size_t maxChars, std::string& line);

}  // namespace bandscope
