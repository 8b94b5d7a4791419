#include "files/image_loading.h"

#include "machine/video.h"
#include "screen/image_store.h"

namespace bandscope {
namespace {

constexpr int kImageAreaWidth = 640;

}  // namespace

bool IsLegalImageHeader(const ImageHeader& header) {
  return header.firstRecord >= 1 && header.lineCount >= 1 && header.lineCount <= kMaxImageLines &&
         header.recordLength >= 1 && header.recordLength <= kMaxLineLength &&
         header.padCount >= 0 && header.padCount < header.recordLength;
}

int ReadImageLines(std::istream& data, const ImageHeader& header,
                   std::span<std::uint8_t> lineBuffer) {
  const auto length = static_cast<std::streamsize>(header.recordLength);
  data.seekg(static_cast<std::streamoff>(header.firstRecord - 1) * length);
  const auto record = lineBuffer.first(static_cast<std::size_t>(header.recordLength));
  int row = 0;
  for (; row < header.lineCount && data; ++row) {
    data.read(reinterpret_cast<char*>(record.data()), length);
    if (data.gcount() != length) break;
    StoreImageRow(record, row, header.recordLength);
  }
  return row;
}

void PlaceImage(AppState& state, int lineCount, int recordLength) {
  const int left =
      ((kImageAreaWidth - recordLength) / 2 + kPixelsPerByte / 2) / kPixelsPerByte * kPixelsPerByte;
  const int top = (kScreenRows - lineCount) / 2;
  const auto s16 = [](auto v) { return static_cast<std::int16_t>(v); };
  state.displayArea = DisplayArea{1,         s16(lineCount), 1,         s16(recordLength),
                                  s16(left), s16(top),       s16(left), s16(top)};
  state.areaRect = StartAreaRect(left, top, recordLength, lineCount);
  state.histogramArea.firstLine = -1;
}

}  // namespace bandscope
