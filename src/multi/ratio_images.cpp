#include "multi/ratio_images.h"

#include <algorithm>
#include <cmath>

#include "multi/scattergram.h"
#include "ops/select_area.h"
#include "screen/device_services.h"
#include "screen/image_store.h"
#include "screen/text_services.h"

namespace bandscope {
namespace {

constexpr std::int16_t kAreaModeRatio = 4;
// A corner's column and row on the scattergram square, as denominator and numerator.
constexpr int kDenominatorColumnBase = 190;
constexpr int kNumeratorRowBase = 287;
constexpr float kMaxStretch = 255.0f;

std::int32_t Nearest(float value) { return static_cast<std::int32_t>(std::floor(value + 0.5f)); }

// The rectangle marked on the scattergram, or false when none was accepted; the
// state's own start rectangle is left as it was.
bool MarkRatioRange(AppState& state, AreaRect& marked) {
  const AreaRect saved = state.areaRect;
  state.areaRect = kRatioStartRect;
  const bool accepted = SelectArea(state, kAreaModeRatio);
  marked = state.areaRect;
  state.areaRect = saved;
  return accepted;
}

}  // namespace

RatioParams ComputeRatioParams(const AreaRect& rect) {
  const auto ratioAt = [](int x, int y) {
    const auto denominator = static_cast<float>(x - kDenominatorColumnBase);
    const auto numerator = static_cast<float>(kNumeratorRowBase - y);
    return numerator / denominator;
  };
  const float s1 = ratioAt(rect.x1, rect.y1);
  const float s2 = ratioAt(rect.x2, rect.y2);
  const float k = std::min(kMaxStretch / (s1 - s2), kMaxStretch);
  const float offset = -(k * s2);
  return {Nearest(k), Nearest(offset)};
}

MultiOutcome RatioImages(AppState& state, const SecondImage& image) {
  const int lineCount = state.imageSize.lineCount;
  const int lineLength = state.imageSize.lineLength;
  DrawScattergram(state, image, /*currentAsY=*/true, {1, lineCount}, {1, lineLength},
                  ScattergramForm::kRatio);
  AreaRect marked;
  if (!MarkRatioRange(state, marked)) return MultiOutcome::kFreshMenu;
  const RatioParams params = ComputeRatioParams(marked);

  const int count = image.header.recordLength;
  SecondImageReader reader(image);
  SecondLine second{};
  for (int line = 1; line <= lineCount; ++line) {
    // Lines past the end of a short second file are left as they are.
    if (!reader.ReadLine(line, second)) break;
    FetchImageRow(state.lineBuffer, line - 1, lineLength, 0, count);
    RatioRow(count, params, state.lineBuffer, second);
    StoreImageRow(state.lineBuffer, line - 1, lineLength);
  }
  ReportEvent("ratio done");
  Beep();
  return MultiOutcome::kMainLoop;
}

}  // namespace bandscope
