/*
 * Lays a temporary line over the picture, waits for a decision and takes the line off again. The
 * colours under the line are kept in an array indexed by point, so drawing and restoring must walk
 * the same points in the same order. Grey levels come from the ImageStore rather than from the
 * screen, and go on to the profile plot when Enter is pressed.
 */
#include "ops/transect.h"

#include "help/help_topics.h"
#include "ops/operation_help.h"
#include "screen/graphics_services.h"
#include "screen/image_store.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kLineHelpTopic = HelpTopicNamed("Transect: the line shown");
constexpr int kLineColour = 14;

}  // namespace

// The caller passes the longer of the two spans as n, which keeps each step within one pixel. From
// (10, 20) to (14, 22) with n = 4 the steps are 1 and 0.5, and the points are (10, 20), (11, 21),
// (12, 21) and (13, 22).
TransectSteps DrawTransectLine(const SelectionCorners& corners, const RowOffsets& rowOffsets, int n,
                               TransectColours& saved) {
  const TransectSteps steps{static_cast<float>(corners.x2 - corners.x1) / static_cast<float>(n),
                            static_cast<float>(corners.y2 - corners.y1) / static_cast<float>(n)};
  float x = static_cast<float>(corners.x1);
  float y = static_cast<float>(corners.y1);
  for (int k = 0; k < n; ++k) {
    saved[k] = static_cast<std::uint8_t>(
        SwapPixel(kImagePage, NearestPixel(x), rowOffsets[NearestPixel(y)], kLineColour));
    x += steps.dx;
    y += steps.dy;
  }
  return steps;
}

// Repeats the additions and rounding of DrawTransectLine exactly; a different way of computing the
// points would put saved colours on the wrong pixels.
void ReadTransect(const DisplayArea& area, const SelectionCorners& corners, std::uint8_t keyCode,
                  const RowOffsets& rowOffsets, int n, const TransectColours& saved,
                  TransectSteps steps, TransectPoints& points, const ImageSize& size) {
  float x = static_cast<float>(corners.x1);
  float y = static_cast<float>(corners.y1);
  if (keyCode != key::kSpace) points.count = n;
  for (int k = 0; k < n; ++k) {
    const int px = NearestPixel(x);
    const int py = NearestPixel(y);
    if (keyCode != key::kSpace) {
      // Screen position back to ImageStore position: columns count from 0 on both sides, while
      // screen rows count from 1, hence the extra - 1.
      const int column = px - area.originLeft;
      const int line = py - area.originTop - 1;
      std::array<std::uint8_t, 1> grey{};
      FetchImageRow(grey, line, size.lineLength, column, 1);
      points.grey[k] = grey[0];
      points.column[k] = static_cast<std::int16_t>(column);
      points.line[k] = static_cast<std::int16_t>(line);
    }
    PlotPixel(kImagePage, px, rowOffsets[py], saved[k]);
    x += steps.dx;
    y += steps.dy;
  }
}

Confirmation ConfirmTransect(AppState& state, const SelectionCorners& corners, int n,
                             int& transectCount) {
  Confirmation result;
  // Also guards the division by n in DrawTransectLine.
  if (n <= 0) {
    Beep();
    return result;
  }
  TransectColours saved{};
  const TransectSteps steps = DrawTransectLine(corners, state.rowOffsets, n, saved);
  TransectPoints points;
  for (;;) {
    const std::uint8_t code = ReadActionKey(ActionReadMode::kConfirm);
    if (code == key::kHelp) {
      ShowOperationHelp(kLineHelpTopic, state.palette);
      // The line stays drawn and its saved colours stay valid, so the wait simply starts again.
      continue;
    }
    // Takes the line off the image page before the chart page is shown, whatever key ended the
    // wait.
    ReadTransect(state.displayArea, corners, code, state.rowOffsets, n, saved, steps, points,
                 state.imageSize);
    if (code == key::kEnter) {
      transectCount += 1;
      SetDisplayPage(kChartPage);
      // Only the first transect of a selection clears the graph. PlotProfile may wrap the count to
      // 1, but the next Enter raises it to 2 and earlier profiles stay.
      if (transectCount == 1) ClearGraphicsPage();
      result.accepted = PlotProfile(state.rowOffsets, points, transectCount);
      // PlotProfile loads its own palette, so the picture's has to be put back.
      SetPalette(state.palette);
    } else if (code == key::kEsc) {
      result.quit = true;
    }
    return result;
  }
}

}  // namespace bandscope
