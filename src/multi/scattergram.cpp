/*
 * Plots the grey levels of the current image against those of a second image, and runs the loop in
 * which the user marks a rectangle and studies its plot. RunScattergram turns the marked screen
 * corners into line and pixel ranges, reads the second image's lines and passes both to
 * DrawScattergram, which the ratio operation also calls, with whole-image ranges. The frame and
 * scale are drawn before the points, since both can fall on the same pixels.
 */
#include "multi/scattergram.h"

#include <array>
#include <string_view>

#include "machine/video.h"
#include "multi/image_on_screen.h"
#include "ops/select_area.h"
#include "screen/graphics_services.h"
#include "screen/image_store.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {
namespace {

constexpr std::int16_t kAreaModeScattergram = 5;
constexpr int kFrameColour = 2;
constexpr int kLabelColour = 15;
constexpr std::array<std::int16_t, 2> kFrameBar = {kFrameColour, kFrameColour};
// Level 0 lies at column 192 and row 287, so level 255 lies at column 447 and row 32: the right
// and bottom frame lines share pixels with the points, the left and top ones lie just outside.
constexpr int kTopRow = 31;
constexpr int kBottomRow = 287;
constexpr int kLeftEdge = 191;
constexpr int kRightEdge = 447;
constexpr int kSquareSize = 256;
constexpr int kEdgeByteColumn = 24;  // column 192 in bytes of 8 pixels
constexpr int kEdgeBytes = 32;
constexpr int kTickLength = 2;
constexpr int kBelowTicksRow = 290;
constexpr std::array<int, 4> kSideTickColumns = {189, 190, 448, 449};

// One offset serves both axes because the steps are symmetric: step 0 ticks row 31 at the top but
// writes its "0" in text row 20 at the bottom, and the tick beside that label comes from step 256.
struct ScaleStep {
  int offset;  // from the top row and from the left edge
  std::string_view label;
  int acrossColumn;  // text column of the label below the square (text row 21)
  int upRow;         // text row of the label left of the square (text column 20)
};
constexpr int kAcrossLabelRow = 21;
constexpr int kUpLabelColumn = 20;
constexpr std::array<ScaleStep, 5> kScale = {{
    {0, "  0", 22, 20},
    {64, " 64", 30, 16},
    {128, "128", 39, 11},
    {192, "192", 47, 6},
    {256, "255", 55, 2},
}};

void DrawFrameAndScale(const AppState& state, int page) {
  const auto& rows = state.rowOffsets;
  BeginColourWrite();
  FillBytes(page, kEdgeByteColumn, rows[kTopRow], kEdgeBytes, kFrameColour);
  FillBytes(page, kEdgeByteColumn, rows[kBottomRow], kEdgeBytes, kFrameColour);
  EndColourWrite();
  DrawVerticalBar(page, kRightEdge, rows[kBottomRow], kSquareSize, kFrameBar);
  DrawVerticalBar(page, kLeftEdge, rows[kBottomRow], kSquareSize, kFrameBar);
  const PageAttr labelText = MakePageAttr(page, kLabelColour);
  for (const ScaleStep& step : kScale) {
    for (const int column : kSideTickColumns) {
      PlotPixel(page, column, rows[kTopRow + step.offset], kFrameColour);
    }
    DrawVerticalBar(page, kLeftEdge + step.offset, rows[kBelowTicksRow], kTickLength, kFrameBar);
    DrawVerticalBar(page, kLeftEdge + step.offset, rows[kTopRow], kTickLength, kFrameBar);
    const int length = static_cast<int>(step.label.size());
    WriteString(kKeepCursor, step.label, kAcrossLabelRow, step.acrossColumn, length, labelText);
    WriteString(kKeepCursor, step.label, step.upRow, kUpLabelColumn, length, labelText);
  }
}

}  // namespace

void DrawScattergram(AppState& state, const SecondImageReader& reader, bool currentAsY,
                     IndexRange lines, IndexRange pixels, ScattergramForm form) {
  int page = kChartPage;
  if (form == ScattergramForm::kRectangle) {
    // The mode is set without losing page 1, because RunScattergram calls EnsureImageDisplayed
    // only once and marks its next rectangle on the same picture.
    SetVideoModeKeep(kGraphicsMode);
    SetDisplayPage(kChartPage);
    ClearGraphicsPage();
  } else {
    page = kImagePage;
    SetVideoMode(kGraphicsMode);
    SetDisplayPage(kImagePage);
  }
  DrawFrameAndScale(state, page);

  const int offset = pixels.first - 1;
  const int count = pixels.last - pixels.first + 1;
  SecondLine second{};
  for (int line = lines.first; line <= lines.last; ++line) {
    // The lines read are contiguous, so after the first missing one there are no more; if none was
    // read, the frame stays empty.
    if (!reader.ReadLine(line, second)) break;
    FetchImageRow(state.lineBuffer, line - 1, state.imageSize.lineLength, offset, count);
    PlotScatterPoints(page, currentAsY ? 1 : 0, offset, count, state.lineBuffer, second);
  }
}

MultiOutcome RunScattergram(AppState& state, const SecondImage& image) {
  EnsureImageDisplayed(state);
  for (;;) {
    if (!SelectArea(state, kAreaModeScattergram)) return MultiOutcome::kFreshMenu;
    const DisplayArea& area = state.displayArea;
    const AreaRect& rect = state.areaRect;
    const IndexRange lines = {rect.y1 - area.originTop, rect.y2 - area.originTop};
    const IndexRange pixels = {rect.x1 - area.originLeft + 1, rect.x2 - area.originLeft + 1};
    const SecondImageReader reader(image, lines);
    DrawScattergram(state, reader, image.currentAsY, lines, pixels, ScattergramForm::kRectangle);
    Beep();
    // The view holds just a pointer to reader, which must therefore live until the key wait is
    // over.
    const ShapeView<ScattergramPoints> view(
        {.reader = &reader, .currentAsY = image.currentAsY, .lines = lines, .pixels = pixels});
    if (ReadMenuKey(MenuReadMode::kAnyKey, view) == key::kEsc) return MultiOutcome::kFreshMenu;
  }
}

}  // namespace bandscope
