/*
 * Streams an image's records into the screen's store one row at a time, and separately works out
 * the image's position, which goes into AppState without drawing anything.
 */
#include "files/image_loading.h"

#include "machine/video.h"
#include "screen/image_store.h"

namespace bandscope {
namespace {

constexpr int kImageAreaWidth = 640;

}  // namespace

int ReadImageLines(std::istream& data, const ImageHeader& header,
                   std::span<std::uint8_t> lineBuffer) {
  return ReadImageRecords(data, header, lineBuffer,
                          [&](std::span<const std::uint8_t> record, int row) {
                            StoreImageRow(record, row, header.recordLength);
                          });
}

void PlaceImage(AppState& state, int lineCount, int recordLength) {
  // Adding half of kPixelsPerByte before dividing rounds to the nearest boundary, not down. For
  // 500-byte records the edge before rounding is (640 - 500) / 2 = 70.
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
