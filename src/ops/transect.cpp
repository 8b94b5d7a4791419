/*
 * Draws a transect over the picture, waits for the user's answer, then takes the line off again
 * and, for Enter, plots the grey levels beneath it. Drawing and removal are separate walks over
 * the same n points, tied together by the saved colours and the steps that DrawTransectLine
 * returns.
 */
#include "ops/transect.h"

#include "ops/operation_help.h"
#include "screen/graphics_services.h"
#include "screen/image_store.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr int kLineHelpTopic = 40;
constexpr int kLineColour = 14;

}  // namespace

// SwapPixel hands back the colour it replaces. From (10, 20) to (14, 22) with n = 4 the steps are
// 1 and 0.5, and the points are (10, 20), (11, 21), (12, 21) and (13, 22).
TransectSteps DrawTransectLine(const SelectionCorners& corners, const RowOffsets& rowOffsets,
                               int n, TransectColours& saved) {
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

void ReadTransect(const DisplayArea& area, const SelectionCorners& corners, std::uint8_t keyCode,
                  const RowOffsets& rowOffsets, int n, const TransectColours& saved,
                  TransectSteps steps, Profile& profile, const ImageSize& size) {
  // Must repeat the additions of DrawTransectLine exactly; points computed another way could round
  // to other pixels and put saved colours in the wrong place.
  float x = static_cast<float>(corners.x1);
  float y = static_cast<float>(corners.y1);
  for (int k = 0; k < n; ++k) {
    const int px = NearestPixel(x);
    const int py = NearestPixel(y);
    if (keyCode != key::kSpace) {
      std::array<std::uint8_t, 1> grey{};
      // The grey level comes from the stored image, since the screen holds only colours.
      FetchImageRow(grey, py - area.originTop - 1, size.lineLength, px - area.originLeft, 1);
      profile[k] = grey[0];
    }
    PlotPixel(kImagePage, px, rowOffsets[py], saved[k]);
    x += steps.dx;
    y += steps.dy;
  }
}

Confirmation ConfirmTransect(AppState& state, const SelectionCorners& corners, int n,
                             int& transectCount) {
  Confirmation result;
  if (n <= 0) {
    Beep();
    return result;
  }
  TransectColours saved{};
  const TransectSteps steps = DrawTransectLine(corners, state.rowOffsets, n, saved);
  Profile profile{};
  for (;;) {
    const std::uint8_t code = ReadActionKey(ActionReadMode::kConfirm);
    if (code == key::kHelp) {
      ShowOperationHelp(kLineHelpTopic, state.palette);
      continue;
    }
    // Runs for each answer but help, and before the page changes, so page 1 has its picture back
    // whatever the user chose.
    ReadTransect(state.displayArea, corners, code, state.rowOffsets, n, saved, steps, profile,
                 state.imageSize);
    if (code == key::kEnter) {
      transectCount += 1;
      SetDisplayPage(kChartPage);
      // Only the first profile clears the chart; later ones are laid over it.
      if (transectCount == 1) ClearGraphicsPage();
      result.accepted = PlotProfile(state.rowOffsets, n, profile, transectCount);
      // PlotProfile installed the graph palette, so the picture's own is set again.
      SetPalette(state.palette);
    } else if (code == key::kEsc) {
      result.quit = true;
    }
    return result;
  }
}

}  // namespace bandscope
