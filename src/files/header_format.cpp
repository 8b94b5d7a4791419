/*
 * Reads and writes header lines made of integers in columns of fixed width. A line is read with a
 * length limit and cut by position, and each piece is parsed on its own. Results reach the
 * caller's variables after the whole line has proved valid, so a failed read leaves them as they
 * were. The overloads that take a name open the file and hand over to those that take a stream.
 */
#include "files/header_format.h"

#include <array>
#include <cstdio>

#include "files/file_io.h"
#include "host/checked_read.h"

namespace bandscope {
namespace {

// One field: an optional sign followed by digits, blanks anywhere ignored.
bool ParseField(std::string_view field, std::int32_t& value) {
  std::int32_t magnitude = 0;
  bool negative = false;
  bool signSeen = false;
  bool digitSeen = false;
  for (const char c : field) {
    // Blanks are skipped even between digits, so "1 2" reads as 12 and "- 7" as -7. A field of
    // blanks alone gives 0.
    if (c == ' ') continue;
    // A sign counts once and before the first digit; "5-" and "+-5" fall through to the failure
    // below.
    if ((c == '+' || c == '-') && !signSeen && !digitSeen) {
      signSeen = true;
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      digitSeen = true;
      magnitude = magnitude * 10 + (c - '0');
    } else {
      return false;
    }
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool ParseHeaderFields(std::string_view line, std::span<std::int32_t> fields) {
  // A line from a file with CR LF endings still carries the CR, which would make its last field
  // fail.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::array<std::int32_t, 4> parsed{};
  if (fields.size() > parsed.size()) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t start = i * kHeaderFieldWidth;
    // A line that ends early gives empty fields, which parse as 0. Text beyond the last requested
    // field is not looked at.
    const std::string_view field =
        start < line.size() ? line.substr(start, kHeaderFieldWidth) : std::string_view{};
    if (!ParseField(field, parsed[i])) return false;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = parsed[i];
  return true;
}

HeaderLineResult ReadHeaderLine(std::istream& in, std::span<std::int32_t> fields) {
  std::string line;
  const LineResult read = ReadBoundedLine(in, kMaxHeaderLineChars, line);
  if (read == LineResult::kNoLine) return HeaderLineResult::kNoLine;
  if (read == LineResult::kTooLong) return HeaderLineResult::kTooLong;
  return ParseHeaderFields(line, fields) ? HeaderLineResult::kRead : HeaderLineResult::kNotIntegers;
}

HeaderLineResult ReadHeaderLine(std::string_view name, std::span<std::int32_t> fields) {
  const auto in = OpenProgramFile(name);
  // A file that cannot be opened is reported like one without a line; the caller cannot tell them
  // apart.
  return in ? ReadHeaderLine(*in, fields) : HeaderLineResult::kNoLine;
}

HeaderLineResult ReadImageHeader(std::istream& in, ImageHeader& header) {
  std::array<std::int32_t, 4> fields{};
  const HeaderLineResult result = ReadHeaderLine(in, fields);
  if (result == HeaderLineResult::kRead) {
    header = ImageHeader{fields[0], fields[1], fields[2], fields[3]};
  }
  return result;
}

HeaderLineResult ReadImageHeader(std::string_view name, ImageHeader& header) {
  const auto in = OpenProgramFile(name);
  return in ? ReadImageHeader(*in, header) : HeaderLineResult::kNoLine;
}

std::string FormatImageHeader(const ImageHeader& header) {
  std::array<char, 4 * kHeaderFieldWidth + 1> text{};
  // The values 1, 512, 1024 and 0 give "    1  512 1024    0". %5d sets a minimum width, so a
  // number of more than five characters would shift the fields after it.
  std::snprintf(text.data(), text.size(), "%5d%5d%5d%5d", header.firstRecord, header.lineCount,
                header.recordLength, header.padCount);
  return std::string(text.data());
}

}  // namespace bandscope
