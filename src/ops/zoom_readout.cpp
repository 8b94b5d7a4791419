/*
 * Draws the marked rectangle enlarged on the chart page and lets a cross walk over it one image
 * pixel at a time. ZoomCursor holds the position twice, in the image and on the screen, and
 * MoveCursor changes both together so that the read-out matches the pixel under the cross. The
 * picture must be drawn before ZoomReadout starts, with the same ZoomView, as the cross is placed
 * by the view's margins and factors. Image and state are only read.
 */
#include "ops/zoom_readout.h"

#include <array>
#include <cstdint>

#include "machine/video.h"
#include "ops/cursor_marker.h"
#include "ops/pointer_shapes.h"
#include "ops/readout_boxes.h"
#include "screen/graphics_services.h"
#include "screen/image_store.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kLargeStep = 10;
constexpr int kWideFactor = 8;  // the one factor whose count is in pixels, not groups

// The cross on the zoomed picture and the image pixel it stands on.
struct ZoomCursor {
  int column = 0;  // 0-based image column
  int line = 0;    // 1-based image line
  int sx = 0;
  int sy = 0;
  MarkerState marker;
  ReadoutText readout;
};

// Compares in image coordinates, with the column from 0 and the line from 1, as in ZoomCursor.
// Both edges of the rectangle belong to it.
bool PointInRect(const AppState& state, const ZoomView& view, int column, int line) {
  const int firstColumn = view.x1 - state.displayArea.originLeft;
  const int firstLine = view.y1 - state.displayArea.originTop;
  return column >= firstColumn && column <= firstColumn + view.width - 1 && line >= firstLine &&
         line <= firstLine + view.height - 1;
}

void ShowReadoutValues(const AppState& state, ZoomCursor& cursor) {
  std::array<std::uint8_t, 1> grey{};
  FetchImageRow(grey, cursor.line - 1, state.imageSize.lineLength, cursor.column, 1);
  WriteReadout(cursor.readout, kChartPage, cursor.column + 1, cursor.line, grey[0],
               ByteAt(grey[0], state.lut));
}

// Fills cursor.marker, which EraseCursor later needs, so each erase has to follow a draw.
void DrawCursor(const AppState& state, ZoomCursor& cursor) {
  DrawMarker(kChartPage, state.rowOffsets, cursor.sx, cursor.sy, kMarkerCross, kArmsForward,
             cursor.marker);
}

void EraseCursor(const AppState& state, const ZoomCursor& cursor) {
  EraseMarker(kChartPage, state.rowOffsets, kMarkerCross, kArmsForward, cursor.marker);
}

// Moves the cursor by (dx, dy) image pixels; a move off the rectangle beeps.
void MoveCursor(const AppState& state, const ZoomView& view, ZoomCursor& cursor, int dx, int dy) {
  // A large step is refused as a whole, not shortened to the edge: five pixels from the border, a
  // step of 10 beeps and the cross stays put.
  if (!PointInRect(state, view, cursor.column + dx, cursor.line + dy)) {
    Beep();
    return;
  }
  cursor.column += dx;
  cursor.line += dy;
  // One image pixel is factorX by factorY screen pixels, so the cross keeps its place within the
  // enlarged pixel.
  cursor.sx += dx * view.factorX;
  cursor.sy += dy * view.factorY;
  // Erasing works from cursor.marker and not from sx and sy, so it still takes away the old cross
  // although the position has already moved on. It must come before DrawCursor, which overwrites
  // that marker.
  EraseCursor(state, cursor);
  DrawCursor(state, cursor);
}

// The monochrome "no help" page. Its text mode takes page 0, so the zoomed picture
// and the cursor are drawn again afterwards, in their own palette.
void ShowBuiltInHelp(const AppState& state, const ZoomView& view, ZoomCursor& cursor) {
  ForceColourEquipment();
  SetVideoModeKeep(kMonochromeMode);
  ClearScreen();
  constexpr std::string_view kSorry = "Sorry no help available yet -";
  constexpr std::string_view kHitKey = "Hit any key to continue";
  WriteString(kKeepCursor, kSorry, 0, 0, static_cast<int>(kSorry.size()), MakePageAttr(0, 7));
  WriteString(kKeepCursor, kHitKey, 1, 0, static_cast<int>(kHitKey.size()), MakePageAttr(0, 7));
  ReadActionKey(ActionReadMode::kAnyKey);
  ClearScreen();
  ForceColourEquipment();
  SetVideoModeKeep(kGraphicsMode);
  // Clears the chart page first, so the old cross needs no erasing. The cursor's position was
  // kept, and the cross goes on last, over the finished picture.
  DrawZoomedPicture(state, view);
  DrawReadoutFrames(kChartPage);
  ShowReadoutValues(state, cursor);
  DrawCursor(state, cursor);
}

}  // namespace

// The whole picture is built from the ImageStore and the view alone, which lets the help page call
// this again to restore it.
void DrawZoomedPicture(const AppState& state, const ZoomView& view) {
  const DisplayArea& area = state.displayArea;
  // Rounds up to whole groups: with 8 pixels to a byte, a width of 100 gives 99 / 8 + 1 = 13.
  const int groups = (view.width - 1) / kPixelsPerByte + 1;
  const int count = view.factorX == kWideFactor ? view.width : groups;
  // Grey level 0 fills the last group past the rectangle's width; the row is longer
  // than a line by one group so that a 512-pixel rectangle has room for it.
  std::array<std::uint8_t, kMaxLineLength + kPixelsPerByte> row{};
  SetDisplayPage(kChartPage);
  ClearGraphicsPage();
  SetPalette(state.palette);
  BeginColourWrite();
  const int firstLine = view.y1 - area.originTop;
  for (int k = 0; k < view.height; ++k) {
    // firstLine counts from 1 and the store from 0, hence the - 1. Just view.width values are
    // asked for in each pass, so the zeros behind them stay in place.
    FetchImageRow(row, firstLine + k - 1, state.imageSize.lineLength, view.x1 - area.originLeft,
                  view.width);
    // Image rows start factorY screen rows apart: with topRow 5 and factorY 3, the rows for k = 0,
    // 1 and 2 start at 5, 8 and 11.
    DrawZoomedRows(view.factorX, view.leftCol, state.rowOffsets[view.topRow + k * view.factorY],
                   state.lut, count, view.factorY, row);
  }
  EndColourWrite();
}

void ZoomReadout(const AppState& state, const ZoomView& view) {
  ZoomCursor cursor;
  cursor.column = view.x1 - state.displayArea.originLeft;
  cursor.line = view.y1 - state.displayArea.originTop;
  // Half a factor puts the cross in the middle of the first enlarged pixel. With leftCol 14, 8
  // pixels to a byte and factorX 4, that pixel covers columns 112 to 115 and sx is 114; with
  // topRow 5 and factorY 3, sy is 6.
  cursor.sx = view.leftCol * kPixelsPerByte + view.factorX / 2;
  cursor.sy = view.topRow + view.factorY / 2;
  DrawReadoutFrames(kChartPage);
  ShowReadoutValues(state, cursor);
  DrawCursor(state, cursor);

  for (;;) {
    // The grid is built anew for each wait, since it carries the cursor's current cell. Cells
    // count from 0 within the rectangle, so the rectangle's first column and line are subtracted.
    const int firstColumn = view.x1 - state.displayArea.originLeft;
    const int firstLine = view.y1 - state.displayArea.originTop;
    const ShapeView<CursorGrid> grid({.left = view.leftCol * kPixelsPerByte,
                                      .top = view.topRow,
                                      .cellWidth = view.factorX,
                                      .cellHeight = view.factorY,
                                      .columns = view.width,
                                      .rows = view.height,
                                      .column = cursor.column - firstColumn,
                                      .row = cursor.line - firstLine,
                                      .largeStep = kLargeStep,
                                      .imageColumn = firstColumn,
                                      .imageLine = firstLine - 1});
    const std::uint8_t code = ReadActionKey(ActionReadMode::kCursor, grid);
    switch (code) {
      case key::kUp: MoveCursor(state, view, cursor, 0, -1); break;
      case key::kDown: MoveCursor(state, view, cursor, 0, 1); break;
      case key::kLeft: MoveCursor(state, view, cursor, -1, 0); break;
      case key::kRight: MoveCursor(state, view, cursor, 1, 0); break;
      case key::kCapsUp: MoveCursor(state, view, cursor, 0, -kLargeStep); break;
      case key::kCapsDown: MoveCursor(state, view, cursor, 0, kLargeStep); break;
      case key::kCapsLeft: MoveCursor(state, view, cursor, -kLargeStep, 0); break;
      case key::kCapsRight: MoveCursor(state, view, cursor, kLargeStep, 0); break;
      // A move by nothing passes the bounds test and redraws the cross where it stands.
      case key::kEnter: MoveCursor(state, view, cursor, 0, 0); break;
      // The help page has already written the values again, so the refresh below the switch is
      // skipped.
      case key::kHelp: ShowBuiltInHelp(state, view, cursor); continue;
      case key::kEsc:
        // Gives the picture back the pixels under the cross; the enlarged picture itself is left
        // on the page.
        EraseCursor(state, cursor);
        ClearStatusLines();
        return;
      default: continue;
    }
    // Reached after a refused move as well, where it writes the same values once more.
    ShowReadoutValues(state, cursor);
  }
}

}  // namespace bandscope
