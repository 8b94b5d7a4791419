/*
 * Lays out one row of labelled boxes from a single table and fills in their numbers. The frames
 * and labels are drawn once for a page, after which only the values are written, so the frames
 * have to come first: a label's trailing blanks cover the place of its value.
 */
#include "ops/readout_boxes.h"

#include <array>
#include <string_view>

#include "screen/device_services.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kBoxTop = 22;
constexpr int kBoxBottom = 24;
constexpr int kFrameAttribute = 2;
constexpr int kTextAttribute = 7;
constexpr int kTextRow = 23;

struct ReadoutBox {
  int left;
  int right;
  std::string_view label;
  int valueColumn;
};

// Values start inside the label's blanks: the X label begins at column 12 + 2 = 14 and fills 14 to
// 20, and its value takes 18 to 20.
constexpr std::array<ReadoutBox, 4> kBoxes = {{
    {12, 22, "X =    ", 18},
    {23, 33, "Y =    ", 29},
    {34, 49, "f(X,Y) =    ", 45},
    {51, 66, "COLOUR =   ", 62},
}};
constexpr int kLabelOffset = 2;

}  // namespace

void DrawReadoutFrames(int page) {
  for (const ReadoutBox& box : kBoxes) {
    const WindowSpec window{static_cast<std::int16_t>(page),
                            static_cast<std::int16_t>(box.left),
                            kBoxTop,
                            static_cast<std::int16_t>(box.right),
                            kBoxBottom,
                            kFrameAttribute};
    DrawFrame(window, frame::kSingleVerticalDoubleHorizontal);
    WriteString(kKeepCursor, box.label, kTextRow, box.left + kLabelOffset,
                static_cast<int>(box.label.size()), MakePageAttr(page, kTextAttribute));
  }
}

// The order of values must match the order of kBoxes, since the index alone pairs a number with
// its box.
void WriteReadout(ReadoutText& text, int page, int x, int y, int value, int slot) {
  const std::array<int, 4> values = {x, y, value, slot};
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    text.Write(FormatInt3(values[i]), kTextRow, kBoxes[i].valueColumn,
               MakePageAttr(page, kTextAttribute));
  }
}

}  // namespace bandscope
