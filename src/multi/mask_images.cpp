#include "multi/mask_images.h"

#include <algorithm>

#include "display/histogram_operation.h"
#include "multi/image_lines.h"
#include "multi/multi_row_kernels.h"
#include "screen/key_input.h"

namespace bandscope {
namespace {

// Runs the mask-range screen with its own left bin, leaving the state's selection and
// stretch line as they were. Returns t + 1, or 0 when the user left with Esc.
int ChooseMaskRange(AppState& state) {
  const MenuSelection savedSelection = state.selection;
  const std::int32_t savedLeftBin = state.stretchLeftBin;
  state.selection = selection::kMaskRange;
  HistogramOperation(state);
  const bool cancelled = state.selection == key::kEsc;
  const std::int32_t leftBin = state.stretchLeftBin;
  state.selection = savedSelection;
  state.stretchLeftBin = savedLeftBin;
  return cancelled ? 0 : leftBin;
}

}  // namespace

// The drawing path stays the one loading chose: masking rewrites every stored row
// whole, so an image whose lines carry fill bytes still needs the pixel-exact path.
MultiOutcome MaskImages(AppState& state, const SecondImage& image) {
  const int leftBin = ChooseMaskRange(state);
  if (leftBin == 0) return MultiOutcome::kFreshMenu;
  const int threshold = leftBin - 1;

  // The dialog accepted the second image only with records as long as the lines, so
  // each mask pixel meets the pixel of its column in one call over all the lines. A
  // second file that ends early leaves the remaining lines holding the mask.
  const int lineLength = state.imageSize.lineLength;
  SecondImageReader reader(image, {1, state.imageSize.lineCount});
  const std::span<std::uint8_t> second = reader.Lines();
  const std::vector<std::uint8_t> mask = FetchImageLines(0, reader.LinesRead(), lineLength);
  MaskRow(static_cast<int>(std::min(second.size(), mask.size())), threshold, second, mask);
  StoreImageLines(second, 0, lineLength);
  state.maskActive = true;
  // The histogram counted on the mask screen belongs to the mask, not to the result.
  state.histogramArea.firstLine = -1;
  return MultiOutcome::kMainLoop;
}

}  // namespace bandscope
