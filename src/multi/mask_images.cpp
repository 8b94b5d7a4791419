#include "multi/mask_images.h"

#include "display/histogram_operation.h"
#include "multi/multi_row_kernels.h"
#include "screen/image_store.h"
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

  const int lineLength = state.imageSize.lineLength;
  const int count = image.header.recordLength;
  SecondImageReader reader(image);
  SecondLine second{};
  for (int line = 1; line <= state.imageSize.lineCount; ++line) {
    // A second file that ends early leaves the remaining lines holding the mask.
    if (!reader.ReadLine(line, second)) break;
    // The whole stored row, so that each mask pixel meets the pixel of its column.
    FetchImageRow(state.lineBuffer, line - 1, lineLength, 0, count);
    MaskRow(count, threshold, second, state.lineBuffer);
    StoreImageRow(second, line - 1, lineLength);
  }
  state.maskActive = true;
  // The histogram counted on the mask screen belongs to the mask, not to the result.
  state.histogramArea.firstLine = -1;
  return MultiOutcome::kMainLoop;
}

}  // namespace bandscope
