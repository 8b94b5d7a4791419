/*
 * Lets the user walk a cross cursor over the displayed pixels and shows the position, grey level
 * and slot under it. CursorReadout prepares the screen, brings the start position onto the
 * displayed pixels and then loops: a key changes x or y, CursorMarker accepts or reverts the step,
 * and ShowPixelUnderCursor reads the pixel anew from the image store, so the drawn marker does not
 * affect the value. Esc erases the marker and ends the loop.
 */
#include "ops/cursor_readout.h"

#include <array>

#include "help/help_topics.h"
#include "machine/video.h"
#include "ops/cursor_marker.h"
#include "ops/operation_help.h"
#include "ops/pointer_shapes.h"
#include "ops/readout_boxes.h"
#include "screen/graphics_services.h"
#include "screen/image_store.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kCursorHelpTopic = HelpTopicNamed("Cursor screen");
constexpr int kLargeStep = 20;

// Reads the grey level under screen position (x, y) and shows it with its slot.
void ShowPixelUnderCursor(const AppState& state, ReadoutText& readout, int x, int y) {
  const DisplayArea& area = state.displayArea;
  std::array<std::uint8_t, 1> pixel{};
  FetchImageRow(pixel, y - area.originTop - 1, state.imageSize.lineLength, x - area.originLeft, 1);
  const int slot = ByteAt(pixel[0], state.lut);
  WriteReadout(readout, kImagePage, x - area.originLeft + 1, y - area.originTop, pixel[0], slot);
}

}  // namespace

void CursorReadout(AppState& state) {
  SetVideoModeKeep(kGraphicsMode);
  SetDisplayPage(kImagePage);
  SetPalette(state.palette);
  // Checked before the clamp, which needs at least one pixel to land on.
  if (!HasDisplayedPixels(state.displayArea)) {
    Beep();
    return;
  }
  int x = state.areaRect.x1;
  int y = state.areaRect.y1;
  // A start corner off the displayed pixels (an image of fewer than 3 lines puts it one
  // row above) would read outside the image.
  ClampToDisplayed(state.displayArea, x, y);
  DrawReadoutFrames(kImagePage);
  ReadoutText readout;
  ShowPixelUnderCursor(state, readout, x, y);
  MarkerState marker;
  CursorMarker(state.rowOffsets, state.displayArea, x, y, marker, kMarkerDraw, kMarkerCross);

  for (;;) {
    const ScreenBox box = DisplayedPixels(state.displayArea);
    // The cursor's column and row are 0-based within the box; imageColumn and imageLine give the
    // 0-based image position of the box's top left pixel.
    const ShapeView<CursorGrid> view({.left = box.left,
                                      .top = box.top,
                                      .columns = box.right - box.left + 1,
                                      .rows = box.bottom - box.top + 1,
                                      .column = x - box.left,
                                      .row = y - box.top,
                                      .largeStep = kLargeStep,
                                      .imageColumn = box.left - state.displayArea.originLeft,
                                      .imageLine = box.top - state.displayArea.originTop - 1});
    const std::uint8_t code = ReadActionKey(ActionReadMode::kCursor, view);
    bool moved = true;
    switch (code) {
      case key::kUp: y -= 1; break;
      case key::kDown: y += 1; break;
      case key::kLeft: x -= 1; break;
      case key::kRight: x += 1; break;
      // A large step that would leave the displayed pixels is refused whole, not shortened: 10
      // pixels from the edge the cursor stays where it is, with a beep.
      case key::kCapsUp: y -= kLargeStep; break;
      case key::kCapsDown: y += kLargeStep; break;
      case key::kCapsLeft: x -= kLargeStep; break;
      case key::kCapsRight: x += kLargeStep; break;
      case key::kHelp:
        ShowOperationHelp(kCursorHelpTopic, state.palette);
        moved = false;
        break;
      case key::kEsc:
        CursorMarker(state.rowOffsets, state.displayArea, x, y, marker, kMarkerErase, kMarkerCross);
        ClearStatusLines();
        return;
      default:  // Enter: refresh only
        moved = false;
        break;
    }
    if (moved) {
      // May put x or y back, so it has to run before the pixel is read; a refused step would
      // otherwise fetch from outside the displayed part.
      CursorMarker(state.rowOffsets, state.displayArea, x, y, marker, kMarkerMove, kMarkerCross);
    }
    ShowPixelUnderCursor(state, readout, x, y);
  }
}

}  // namespace bandscope
