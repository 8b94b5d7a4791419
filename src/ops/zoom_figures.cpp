/*
 * Keeps two numbers on the image page in step with a rectangle whose corners are being moved. The
 * constructor draws the boxes and both figures, and Update compares the spans with the remembered
 * ones to rewrite as little as possible. The figures depend on the spans alone, so moving the
 * rectangle without resizing it would change nothing.
 */
#include "ops/zoom_figures.h"

#include <string>

#include "machine/video.h"
#include "screen/device_services.h"
#include "screen/graphics_services.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kFigureRow = 23;
constexpr int kTextAttribute = 7;
constexpr int kFrameAttribute = 2;
constexpr int kXBoxLeft = 10;
constexpr int kYBoxLeft = 38;
constexpr int kBoxWidth = 19;
constexpr int kLabelOffset = 2;
constexpr int kFigureOffset = 15;
constexpr int kMinSpan = 5;  // a span of 6 pixels or fewer cannot be zoomed

void WriteFigure(int boxLeft, int figure) {
  WriteString(kKeepCursor, FormatInt3(figure), kFigureRow, boxLeft + kFigureOffset, 3,
              MakePageAttr(kImagePage, kTextAttribute));
}

// The span test comes before the division, so crossed corners, whose width is zero or negative,
// show 0. With 8 pixels to a byte, a width of 100 fills 13 groups and shows 76 / 13 = 5, although
// the zoom dialog then offers only powers of two, here up to 4.
void WriteXFigure(const SelectionCorners& c, int width) {
  const int figure =
      c.x2 <= c.x1 + kMinSpan ? 0 : kZoomWidthBytes / ((width - 1) / kPixelsPerByte + 1);
  WriteFigure(kXBoxLeft, figure);
}

// A height of 100 shows 3. Crossed corners show 0 here too, and never reach the division.
void WriteYFigure(const SelectionCorners& c, int height) {
  const int figure = c.y2 <= c.y1 + kMinSpan ? 0 : kZoomHeightRows / height;
  WriteFigure(kYBoxLeft, figure);
}

// The last three characters of the label lie where WriteFigure puts its number, so the box has to
// be drawn before the figure.
void DrawBox(int left, std::string_view label) {
  const WindowSpec window{kImagePage, static_cast<std::int16_t>(left),
                          22,         static_cast<std::int16_t>(left + kBoxWidth),
                          24,         kFrameAttribute};
  DrawFrame(window, frame::kSingleVerticalDoubleHorizontal);
  WriteString(kKeepCursor, label, kFigureRow, left + kLabelOffset, static_cast<int>(label.size()),
              MakePageAttr(kImagePage, kTextAttribute));
}

}  // namespace

ZoomFigures::ZoomFigures(const SelectionCorners& corners) {
  DrawBox(kXBoxLeft, "X-Zoom up to   1");
  DrawBox(kYBoxLeft, "Y-Zoom up to   1");
  lastWidth_ = corners.x2 - corners.x1 + 1;
  lastHeight_ = corners.y2 - corners.y1 + 1;
  WriteXFigure(corners, lastWidth_);
  WriteYFigure(corners, lastHeight_);
}

void ZoomFigures::Update(const SelectionCorners& corners) {
  const int height = corners.y2 - corners.y1 + 1;
  if (height != lastHeight_) {
    lastHeight_ = height;
    WriteYFigure(corners, height);
    // A width changed in the same call is not lost: lastWidth_ still holds the old value, so the
    // next Update notices it.
    return;
  }
  const int width = corners.x2 - corners.x1 + 1;
  if (width != lastWidth_) {
    lastWidth_ = width;
    WriteXFigure(corners, width);
  }
}

}  // namespace bandscope
