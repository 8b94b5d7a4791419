// Image header lines: integers in fixed fields of 5 columns, as in the formats
// "(4I5)" (the image header) and "(3I5)" (a second image's header, whose fourth field
// plays no part). Each field is optionally signed, blanks inside a field are ignored,
// a blank field reads as 0, and a short line reads as if blank-filled.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>

namespace bandscope {

inline constexpr int kHeaderFieldWidth = 5;

struct ImageHeader {
  std::int32_t firstRecord = 0;
  std::int32_t lineCount = 0;
  std::int32_t recordLength = 0;
  std::int32_t padCount = 0;
};

enum class HeaderLineResult {
  kRead,         // the fields hold the line's numbers
  kNotIntegers,  // a field holds something other than a signed integer
  kNoLine,       // the file is empty or cannot be read
  kTooLong,      // the first line is longer than any header line can be
};

// Fields take the first 20 columns; a longer line carries text after them, and past
// this length it is taken for something other than a header.
inline constexpr std::size_t kMaxHeaderLineChars = 80;

// Reads fields.size() fields of 5 columns from line; a trailing carriage return is
// not part of the line. Fields are left unchanged unless the result is kRead.
bool ParseHeaderFields(std::string_view line, std::span<std::int32_t> fields);

// Reads the first line of in as fields.size() fields: 3 fields is "(3I5)", the second
// image's header (firstRecord, lineCount, recordLength). fields change only when the
// result is kRead.
HeaderLineResult ReadHeaderLine(std::istream& in, std::span<std::int32_t> fields);
// The same of the file `name`, a program file name resolved on the disk; the reader
// holds the image's reading turn (file_io.h), which finishes an interrupted save first.
HeaderLineResult ReadHeaderLine(std::string_view name, std::span<std::int32_t> fields);
// The image header, "(4I5)"; header changes only when the result is kRead.
HeaderLineResult ReadImageHeader(std::istream& in, ImageHeader& header);
HeaderLineResult ReadImageHeader(std::string_view name, ImageHeader& header);

// The header line written for an image, "(4I5)", 20 characters without line end.
std::string FormatImageHeader(const ImageHeader& header);

// Saved images pad each record of width pixels with fill bytes to a multiple of 8.
inline constexpr int SavedRecordLength(int width) {
  constexpr int kRecordMultiple = 8;
  return (width + kRecordMultiple - 1) / kRecordMultiple * kRecordMultiple;
}

}  // namespace bandscope
