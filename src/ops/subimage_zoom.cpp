/*
 * Turns the rectangle in state.areaRect into a new picture, in one of two ways. The subimage
 * branch narrows displayArea and redraws the rectangle where it already stood on the screen. The
 * zoom branch asks for two factors, centres the enlarged picture and hands a ZoomView to the
 * drawing and the read-out; it takes the state as const, so displayArea and areaRect stay as they
 * were. Both branches rely on corner 1 lying above and to the left of corner 2.
 */
#include "ops/subimage_zoom.h"

#include <string_view>

#include "help/help_topics.h"
#include "machine/video.h"
#include "ops/operation_help.h"
#include "ops/zoom_figures.h"
#include "ops/zoom_readout.h"
#include "screen/device_services.h"
#include "screen/graphics_services.h"
#include "screen/image_store.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kZoomHelpTopic = HelpTopicNamed("Zoom: marking the rectangle");
constexpr int kZoomCentreRows = 310;
constexpr int kDialogRow = 23;
constexpr int kXLabelColumn = 12;
constexpr int kXDigitColumn = 31;
constexpr int kYLabelColumn = 40;
constexpr int kYFactorColumn = 57;
constexpr int kTextAttribute = 7;
constexpr int kFrameAttribute = 2;
constexpr std::string_view kFactorDigits = "1248";

// The rectangle is in screen coordinates, the display limits in image coordinates counted from 1.
// With originLeft 64, x1 = 100 becomes firstPixel 37; the pixel is fetched from column 36 and
// drawn at screen column 100 again.
void ShowSubimage(AppState& state) {
  const AreaRect r = state.areaRect;
  DisplayArea& area = state.displayArea;
  const int width = r.x2 - r.x1 + 1;
  const int height = r.y2 - r.y1 + 1;
  area.firstLine = static_cast<std::int16_t>(r.y1 - area.originTop);
  area.lastLine = static_cast<std::int16_t>(r.y2 - area.originTop);
  area.firstPixel = static_cast<std::int16_t>(r.x1 - area.originLeft + 1);
  area.lastPixel = static_cast<std::int16_t>(r.x2 - area.originLeft + 1);
  SetVideoMode(kGraphicsMode);
  SetDisplayPage(kImagePage);
  SetPalette(state.palette);
  BeginColourWrite();
  const LutSlots slots = SlotsOfLut(state.lut);
  for (int line = area.firstLine; line <= area.lastLine; ++line) {
    // Lines count from 1 here but from 0 in the ImageStore, hence line - 1; the same holds for
    // firstPixel.
    FetchImageRow(state.lineBuffer, line - 1, state.imageSize.lineLength, area.firstPixel - 1,
                  width);
    DrawPixelRowAt(r.x1, state.rowOffsets[line + area.originTop], slots, width, state.lineBuffer);
  }
  EndColourWrite();
  // The origin fields stay unchanged, because the rows were drawn at their old screen positions;
  // only the area's own corner moves to the rectangle.
  area.areaLeft = r.x1;
  area.areaTop = static_cast<std::int16_t>(r.y1 - 1);
  const int top = r.y1 - 1;
  // Area selection starts its corners from areaRect, so the rectangle just used is replaced by one
  // derived from the narrowed area.
  state.areaRect = StartAreaRect(r.x1, top, width, height);
  state.pixelExactDisplay = true;
  ReadActionKey(ActionReadMode::kAnyKey);
}

// The factors the zoom dialog offers: 2^(level-1) across, 1..maxY down.
struct ZoomLimits {
  int maxLevel = 1;
  int maxY = 1;
};

// Width is counted in whole byte groups, a partly filled group taking full room. With 8 pixels to
// a byte, 100 pixels make 13 groups, 76 / 13 = 5, and the largest power of two within that is 4,
// so maxLevel is 3. A height of 100 rows gives maxY = 300 / 100 = 3. Height is a divisor and must
// not be 0.
ZoomLimits LimitsFor(int width, int height) {
  const int maxX = kZoomWidthBytes / ((width - 1) / kPixelsPerByte + 1);
  ZoomLimits limits;
  limits.maxLevel = maxX >= 8 ? 4 : maxX >= 4 ? 3 : maxX >= 2 ? 2 : 1;
  limits.maxY = kZoomHeightRows / height;
  return limits;
}

// Level is the exponent plus one, not the factor: level 3 picks the third digit, 4.
void ShowLevel(int level) {
  WriteString(kKeepCursor, kFactorDigits.substr(level - 1, 1), kDialogRow, kXDigitColumn, 1,
              MakePageAttr(kImagePage, kTextAttribute));
}

void ShowFactorY(int factorY) {
  WriteString(kKeepCursor, FormatInt3(factorY), kDialogRow, kYFactorColumn, 3,
              MakePageAttr(kImagePage, kTextAttribute));
}

// The labels go first because their trailing blanks reach over the digits: the X label fills
// columns 12 to 31 and its digit stands in 31.
void DrawZoomDialog(int level, int factorY) {
  constexpr std::string_view kXLabel = "Selected X-Zoom =   ";
  constexpr std::string_view kYLabel = "Selected Y-Zoom =   ";
  DrawFrame({kImagePage, 10, 22, 33, 24, kFrameAttribute}, frame::kSingleVerticalDoubleHorizontal);
  DrawFrame({kImagePage, 38, 22, 61, 24, kFrameAttribute}, frame::kSingleVerticalDoubleHorizontal);
  WriteString(kKeepCursor, kXLabel, kDialogRow, kXLabelColumn, static_cast<int>(kXLabel.size()),
              MakePageAttr(kImagePage, kTextAttribute));
  WriteString(kKeepCursor, kYLabel, kDialogRow, kYLabelColumn, static_cast<int>(kYLabel.size()),
              MakePageAttr(kImagePage, kTextAttribute));
  ShowLevel(level);
  ShowFactorY(factorY);
}

// Stepping below 1 goes to the highest value and stepping above it goes back to 1; with a highest
// value of 1 both directions stay at 1.
int Wrap(int value, int highest) {
  if (value < 1) return highest;
  if (value > highest) return 1;
  return value;
}

// The factor dialog; false after Esc.
bool ChooseFactors(const AppState& state, ZoomView& view) {
  // The limits come from view.width and view.height, so the caller fills these in before the call.
  // The dialog opens with the largest factors.
  const ZoomLimits limits = LimitsFor(view.width, view.height);
  int level = limits.maxLevel;
  int factorY = limits.maxY;
  DrawZoomDialog(level, factorY);
  for (;;) {
    switch (ReadActionKey(ActionReadMode::kZoomFactors)) {
      case key::kLeft:
        level = Wrap(level - 1, limits.maxLevel);
        ShowLevel(level);
        break;
      case key::kRight:
        level = Wrap(level + 1, limits.maxLevel);
        ShowLevel(level);
        break;
      case key::kCapsLeft:
        factorY = Wrap(factorY - 1, limits.maxY);
        ShowFactorY(factorY);
        break;
      case key::kCapsRight:
        factorY = Wrap(factorY + 1, limits.maxY);
        ShowFactorY(factorY);
        break;
      // Level and factorY survive the help page, and the dialog is not redrawn since it stands on
      // the image page that is displayed again.
      case key::kHelp: ShowOperationHelp(kZoomHelpTopic, state.palette); break;
      case key::kEnter:
        ClearStatusLines();
        // The factors reach the view only on Enter; level 4 gives 1 << 3 = 8.
        view.factorX = 1 << (level - 1);
        view.factorY = factorY;
        return true;
      case key::kEsc: ClearStatusLines(); return false;
      default: break;
    }
  }
}

void Zoom(const AppState& state) {
  const AreaRect r = state.areaRect;
  ZoomView view;
  view.x1 = r.x1;
  view.y1 = r.y1;
  view.width = r.x2 - r.x1 + 1;
  view.height = r.y2 - r.y1 + 1;
  // After Esc nothing has been drawn over the picture but the dialog, which ChooseFactors has
  // already cleared.
  if (!ChooseFactors(state, view)) return;
  const int groups = (view.width - 1) / kPixelsPerByte + 1;
  // Horizontal centring works in bytes, so the picture starts on a byte boundary: 13 groups at
  // factor 4 take 52 bytes, and half of what is left of the row becomes the margin.
  view.leftCol = (kGraphicsRowBytes - groups * view.factorX) / 2;
  // A height of 100 at factor 3 gives (310 - 300) / 2 = 5 as the top row.
  view.topRow = (kZoomCentreRows - view.height * view.factorY) / 2;
  SetVideoModeKeep(kGraphicsMode);
  DrawZoomedPicture(state, view);
  ZoomReadout(state, view);
}

}  // namespace

void SubimageZoom(AppState& state, int zoomFlag) {
  if (zoomFlag == kZoomFlag) {
    Zoom(state);
  } else {
    ShowSubimage(state);
  }
}

}  // namespace bandscope
