#include "multi/ratio_images.h"

#include <algorithm>
#include <cmath>

#include "multi/image_lines.h"
#include "multi/scattergram.h"
#include "ops/select_area.h"
#include "screen/device_services.h"
#include "screen/text_services.h"

namespace bandscope {
namespace {

constexpr std::int16_t kAreaModeRatio = 4;
// A corner's column and row on the scattergram square, as denominator and numerator.
constexpr int kDenominatorColumnBase = 190;
constexpr int kNumeratorRowBase = 287;
constexpr float kMaxStretch = 255.0f;

std::int32_t Nearest(float value) {
  return static_cast<std::int32_t>(std::floor(value + 0.5f));
}

// The rectangle marked on the scattergram, or false when none was accepted; the
// state's own start rectangle is left as it was. shown: the scattergram's points.
bool MarkRatioRange(AppState& state, const ScreenView& shown, AreaRect& marked) {
  const AreaRect saved = state.areaRect;
  state.areaRect = kRatioStartRect;
  const bool accepted = SelectArea(state, kAreaModeRatio, &shown);
  marked = state.areaRect;
  state.areaRect = saved;
  return accepted;
}

}  // namespace

float RatioAt(int x, int y) {
  const auto denominator = static_cast<float>(x - kDenominatorColumnBase);
  const auto numerator = static_cast<float>(kNumeratorRowBase - y);
  return numerator / denominator;
}

RatioParams ComputeRatioParams(const AreaRect& rect) {
  const float s1 = RatioAt(rect.x1, rect.y1);
  const float s2 = RatioAt(rect.x2, rect.y2);
  const float k = std::min(kMaxStretch / (s1 - s2), kMaxStretch);
  const float offset = -(k * s2);
  return {Nearest(k), Nearest(offset)};
}

MultiOutcome RatioImages(AppState& state, const SecondImage& image) {
  const int lineCount = state.imageSize.lineCount;
  const int lineLength = state.imageSize.lineLength;
  // The denominators are read once, for the scattergram and the ratio alike.
  SecondImageReader reader(image, {1, lineCount});
  DrawScattergram(state, reader, /*currentAsY=*/true, {1, lineCount}, {1, lineLength},
                  ScattergramForm::kRatio);
  const ShapeView<ScattergramPoints> shown(
      {.reader = &reader, .currentAsY = true, .lines = {1, lineCount}, .pixels = {1, lineLength}});
  AreaRect marked;
  if (!MarkRatioRange(state, shown, marked)) return MultiOutcome::kFreshMenu;
  const RatioParams params = ComputeRatioParams(marked);

  // Records as long as the lines (the dialog's check): one call over all the lines
  // read; lines past the end of a short second file are left as they are.
  const std::span<const std::uint8_t> second = reader.Lines();
  std::vector<std::uint8_t> ratios = FetchImageLines(0, reader.LinesRead(), lineLength);
  RatioRow(static_cast<int>(std::min(second.size(), ratios.size())), params, ratios, second);
  StoreImageLines(ratios, 0, lineLength);
  ReportEvent("ratio done");
  Beep();
  return MultiOutcome::kMainLoop;
}

}  // namespace bandscope
