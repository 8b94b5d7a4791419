/*
 * Draws, moves and erases small markers over the picture and keeps a position within the displayed
 * pixels. CursorMarker and SecondCornerMarker differ only in the arm direction they pass on to
 * MarkerAction, which picks drawing, erasing or a checked move. The caller owns the MarkerState:
 * drawing fills it with the covered colours and the position, and erasing reads them back. Each
 * draw therefore has to be erased with the same state, kind and direction before that state is
 * drawn with again.
 */
#include "ops/cursor_marker.h"

#include <algorithm>

#include "machine/video.h"
#include "screen/graphics_services.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

// Offsets -5..5 give each arm of the cross its 11 pixels, offsets 0..5 each arm of the corner its
// 6; a longer reach would overrun the saved arrays.
constexpr int kArmReach = 5;

// Also the base of the saved arrays: offset i is kept in entry i - first, so the centre is entry 5
// for a cross and entry 0 for a corner.
int FirstOffset(int kind) {
  return kind == kMarkerCorner ? 0 : -kArmReach;
}

bool OnPage(int x, int y) {
  return x >= 0 && x < kGraphicsWidth && y >= 1 && y <= kScreenRows;
}

void MarkerAction(int direction, const RowOffsets& rowOffsets, const DisplayArea& area, int& x,
                  int& y, MarkerState& marker, int action, int kind) {
  if (action == kMarkerDraw) {
    DrawMarker(kImagePage, rowOffsets, x, y, kind, direction, marker);
    return;
  }
  if (action == kMarkerErase) {
    EraseMarker(kImagePage, rowOffsets, kind, direction, marker);
    return;
  }
  const int lines = area.lastLine - area.firstLine + 1;
  const int pixels = area.lastPixel - area.firstPixel + 1;
  if (!ConfineCursor(area, x, y, marker.drawnX, marker.drawnY, lines, pixels)) {
    Beep();
    return;
  }
  // The old marker must go first: the new one may overlap it and would save marker colours as
  // picture, and drawing overwrites the position and colours that erasing needs.
  EraseMarker(kImagePage, rowOffsets, kind, direction, marker);
  DrawMarker(kImagePage, rowOffsets, x, y, kind, direction, marker);
}

}  // namespace

void DrawMarker(int page, const RowOffsets& rowOffsets, int x, int y, int kind, int direction,
                MarkerState& marker) {
  const int first = FirstOffset(kind);
  for (int i = first; i <= kArmReach; ++i) {
    const int px = x + direction * i;
    if (OnPage(px, y)) {
      marker.savedRow[i - first] =
          static_cast<std::uint8_t>(PlotContrastPixel(page, px, rowOffsets[y], kMarkerColour));
    }
  }
  for (int i = first; i <= kArmReach; ++i) {
    const int py = y + direction * i;
    if (OnPage(x, py)) {
      marker.savedColumn[i - first] =
          static_cast<std::uint8_t>(PlotContrastPixel(page, x, rowOffsets[py], kMarkerColour));
    }
  }
  // The centre lies on both arms; the vertical pass saw the horizontal arm's colour.
  marker.savedColumn[-first] = marker.savedRow[-first];
  marker.drawnX = x;
  marker.drawnY = y;
}

void EraseMarker(int page, const RowOffsets& rowOffsets, int kind, int direction,
                 const MarkerState& marker) {
  const int first = FirstOffset(kind);
  const int x = marker.drawnX;
  const int y = marker.drawnY;
  for (int i = first; i <= kArmReach; ++i) {
    const int px = x + direction * i;
    // The same page test as in drawing, so an entry that was skipped there and holds no covered
    // colour is not written to the screen.
    if (OnPage(px, y)) SwapPixel(page, px, rowOffsets[y], marker.savedRow[i - first]);
  }
  for (int i = first; i <= kArmReach; ++i) {
    const int py = y + direction * i;
    if (OnPage(x, py)) SwapPixel(page, x, rowOffsets[py], marker.savedColumn[i - first]);
  }
}

// With areaLeft 100 and 50 pixels x may be 100..149; with areaTop 20 and 50 lines y may be 21..70,
// as screen rows are 1-based. A bad x returns before y is checked.
bool ConfineCursor(const DisplayArea& area, int& x, int& y, int drawnX, int drawnY, int lines,
                   int pixels) {
  if (x < area.areaLeft || x > area.areaLeft + pixels - 1) {
    x = drawnX;
    return false;
  }
  if (y < area.areaTop + 1 || y > area.areaTop + lines) {
    y = drawnY;
    return false;
  }
  return true;
}

bool HasDisplayedPixels(const DisplayArea& area) {
  return area.lastLine >= area.firstLine && area.lastPixel >= area.firstPixel;
}

ScreenBox DisplayedPixels(const DisplayArea& area) {
  const int lines = area.lastLine - area.firstLine + 1;
  const int pixels = area.lastPixel - area.firstPixel + 1;
  return {.left = area.areaLeft,
          .top = area.areaTop + 1,
          .right = area.areaLeft + pixels - 1,
          .bottom = area.areaTop + lines};
}

void ClampToDisplayed(const DisplayArea& area, int& x, int& y) {
  const ScreenBox box = DisplayedPixels(area);
  // std::clamp needs its lower bound not above the upper one, which an empty displayed part would
  // break.
  x = std::clamp(x, box.left, box.right);
  y = std::clamp(y, box.top, box.bottom);
}

void CursorMarker(const RowOffsets& rowOffsets, const DisplayArea& area, int& x, int& y,
                  MarkerState& marker, int action, int kind) {
  MarkerAction(kArmsForward, rowOffsets, area, x, y, marker, action, kind);
}

void SecondCornerMarker(const RowOffsets& rowOffsets, const DisplayArea& area, int& x, int& y,
                        MarkerState& marker, int action, int kind) {
  MarkerAction(kArmsBackward, rowOffsets, area, x, y, marker, action, kind);
}

}  // namespace bandscope
