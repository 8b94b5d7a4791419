/*
 * Checks a header's ranges, then walks the data file from the first record it names, reusing one
 * buffer for each row.
 */
#include "files/image_records.h"

#include "state/app_state.h"

namespace bandscope {

bool IsLegalImageHeader(const ImageHeader& header) {
  return header.firstRecord >= 1 && header.lineCount >= 1 && header.lineCount <= kMaxImageLines &&
         header.recordLength >= 1 && header.recordLength <= kMaxLineLength &&
         header.padCount >= 0 && header.padCount < header.recordLength;
}

int ReadImageRecords(std::istream& data, const ImageHeader& header,
                     std::span<std::uint8_t> lineBuffer, const TakeRecord& take) {
  const auto length = static_cast<std::streamsize>(header.recordLength);
  // Records count from 1: firstRecord 3 with 512-byte records starts at byte 1024. The cast comes
  // first because firstRecord has no upper limit here.
  data.seekg(static_cast<std::streamoff>(header.firstRecord - 1) * length);
  const auto record = lineBuffer.first(static_cast<std::size_t>(header.recordLength));
  int row = 0;
  for (; row < header.lineCount && data; ++row) {
    data.read(reinterpret_cast<char*>(record.data()), length);
    // A partial record has already overwritten part of the buffer, so leave before take sees it.
    if (data.gcount() != length) break;
    take(record, row);
  }
  return row;
}

}  // namespace bandscope
