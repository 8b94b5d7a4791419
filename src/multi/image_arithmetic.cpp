/*
 * Combines a second image with the current one inside a rectangle the user marks, by addition,
 * average or subtraction. ImageArithmetic runs the steps in order: the choice box, making sure the
 * image is on screen, the marking of the rectangle, then the combination. The number chosen in the
 * box goes through them as help topic, marking mode and kernel operation. Leaving the box or the
 * marking early returns before CombineImages is reached.
 */
#include "multi/image_arithmetic.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "machine/video.h"
#include "multi/image_lines.h"
#include "multi/image_on_screen.h"
#include "multi/multi_row_kernels.h"
#include "ops/select_area.h"
#include "screen/graphics_services.h"
#include "screen/key_input.h"
#include "screen/menu_engine.h"
#include "screen/screen_colours.h"
#include "screen/text_services.h"

namespace bandscope {
namespace {

constexpr int kBoxAttribute = colour::kDialog;
constexpr WindowSpec kBoxWindow = {0, 15, 17, 63, 21, kBoxAttribute};
constexpr int kRemovedBoxAttribute = colour::kMenuItem;
constexpr PageAttr kChoiceNormal = MakePageAttr(0, 0x26);
constexpr PageAttr kChoiceHighlight = MakePageAttr(0, 0x2C);
constexpr int kChoiceRow = 19;
// Operation k (from 1) shows the k-th topic from addition's.
constexpr int kHelpTopicBase = HelpTopicNamed("Addition") - 1;
constexpr int kAreaModeBase = 5;  // operation k marks its rectangle in mode 5 + k

// The box's colours, loaded for the whole screen while it is open.
constexpr PaletteRegisters kBoxPalette = {0x00, 0x02, 0x01, 0x03, 0x04, 0x05, 0x3F, 0x07, 0x38,
                                          0x39, 0x3A, 0x3E, 0x3C, 0x3D, 0x3B, 0x3E, 0x00};

// The position in this table, counted from 1, is the operation number handed to CombineRows, so
// the order must stay addition, average, subtraction. The help topics are counted in the same
// order.
constexpr std::array<MenuItemText, 3> kChoices = {{
    {"Addition.", kChoiceRow, 20},
    {"Average.", kChoiceRow, 34},
    {"Subtraction.", kChoiceRow, 47},
}};
constexpr int kChoiceCount = static_cast<int>(kChoices.size());
constexpr MenuLook kChoiceLook = {kChoices, kChoiceNormal, kChoiceHighlight, kKeepCursor,
                                  ArrowRule::kRightUpNext};

void ShowChoiceHelp(int choice) {
  SetPalette(kStandardPalette);
  PrepareHelpWindow();
  ShowHelp(kHelpTopicBase + choice);
  SetPalette(kBoxPalette);
  SetDisplayPage(0);
}

}  // namespace

int ArithmeticMenu() {
  int choice = 1;
  SetPalette(kBoxPalette);
  ClearWindow(kBoxWindow);
  DrawFrame(kBoxWindow, frame::kSingleVerticalDoubleHorizontal);
  for (int c = 1; c <= kChoiceCount; ++c) WriteMenuEntry(kChoiceLook, c, c == choice);
  for (;;) {
    switch (ReadMenuStep(kChoiceLook, choice, MenuReadMode::kMenu)) {
      case MenuKey::kHelp: ShowChoiceHelp(choice); break;
      case MenuKey::kEnter: return choice;
      case MenuKey::kEsc: {
        SetPalette(kStandardPalette);
        // The box's own rectangle is wiped in the menu item colour. MultiImageMenu does not redraw
        // its screen after a cancel, so the box has to be gone here.
        WindowSpec removed = kBoxWindow;
        removed.attribute = kRemovedBoxAttribute;
        ClearWindow(removed);
        return kArithmeticCancelled;
      }
      default: break;
    }
  }
}

void CombineImages(AppState& state, const SecondImage& image, const AreaRect& rect, int operation) {
  DisplayArea& area = state.displayArea;
  const int width = rect.x2 - rect.x1 + 1;
  const int height = rect.y2 - rect.y1 + 1;
  // The origins turn screen corners into image positions: with originLeft 100, x1 110 and x2 149,
  // column is 10 (from 0), width 40, firstPixel 11 and lastPixel 50 (both from 1).
  const int column = rect.x1 - area.originLeft;
  area.firstLine = static_cast<std::int16_t>(rect.y1 - area.originTop);
  area.lastLine = static_cast<std::int16_t>(rect.y2 - area.originTop);
  area.firstPixel = static_cast<std::int16_t>(column + 1);
  area.lastPixel = static_cast<std::int16_t>(rect.x2 - area.originLeft + 1);

  // The stored lines become the second image's, the rectangle's part combined. A short
  // second file ends the combining; what is shown is still the rectangle.
  const int lineLength = state.imageSize.lineLength;
  SecondImageReader reader(image, {area.firstLine, area.lastLine});
  const std::span<std::uint8_t> second = reader.Lines();
  // Fetched before the store below, which overwrites these very rows. firstLine counts from 1, the
  // image rows from 0.
  const std::vector<std::uint8_t> current =
      FetchImageLines(area.firstLine - 1, reader.LinesRead(), lineLength);
  const auto stride = static_cast<std::size_t>(lineLength);
  const std::size_t lines = std::min(second.size(), current.size()) / stride;
  if (column == 0 && width == lineLength) {
    // Whole lines lie one after the other: one call for them all.
    CombineRows(operation, 0, static_cast<int>(lines * stride), current, second);
  } else {
    // Keeps the kernel within the row when the rectangle reaches past the line's right end: with
    // lineLength 300, column 290 and width 20, only 10 pixels are combined.
    const int count = std::min(width, lineLength - column);
    for (std::size_t r = 0; r < lines; ++r) {
      // The kernel adds the column offset to the second image's row only, so the current image's
      // span must already start at the column.
      CombineRows(operation, column, count, std::span(current).subspan(r * stride + column),
                  second.subspan(r * stride, stride));
    }
  }
  StoreImageLines(second, area.firstLine - 1, lineLength);

  const int top = rect.y1 - 1;
  area.areaLeft = rect.x1;
  area.areaTop = static_cast<std::int16_t>(top);
  state.areaRect = StartAreaRect(rect.x1, top, width, height);
  state.pixelExactDisplay = true;
  // The image has changed, possibly under a histogram counted for this very area.
  state.histogramArea.firstLine = -1;
}

MultiOutcome ImageArithmetic(AppState& state, const SecondImage& image) {
  const int operation = ArithmeticMenu();
  if (operation == kArithmeticCancelled) return MultiOutcome::kMenuKeys;
  EnsureImageDisplayed(state);
  if (!SelectArea(state, static_cast<std::int16_t>(kAreaModeBase + operation))) {
    return MultiOutcome::kFreshMenu;
  }
  // A copy, because CombineImages assigns a new state.areaRect while it holds this one by
  // reference.
  const AreaRect rect = state.areaRect;
  CombineImages(state, image, rect, operation);
  Beep();
  return MultiOutcome::kMainLoop;
}

}  // namespace bandscope
