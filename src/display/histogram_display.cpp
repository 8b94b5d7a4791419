// Selection 5: the histogram with a bin cursor and the statistics line.
#include <cmath>
#include <string>

#include "display/boundary_steps.h"
#include "display/histogram_modes.h"
#include "help/help_topics.h"
#include "screen/key_input.h"

namespace bandscope {

namespace {

constexpr int kHelpTopic = HelpTopicNamed("Histogram screen");

constexpr int kLabelRow = 0;
constexpr PageAttr kLabelAttr = MakePageAttr(kChartPage, 15);
// The values go out as one console record whose first character is carriage control:
// the rest lands on the row below the labels from column 0.
constexpr int kValueRow = 1;
constexpr PageAttr kValueAttr = MakePageAttr(kChartPage, 7);
// The mean marker stands in the gap column right of the mean's bin.
constexpr int kMeanMarkerFirstColumn = 66;
constexpr BarColours kMeanMarker = {2, 14};

void DrawCursorLabels(const AppState& state, HistogramScreen& screen) {
  DrawReadoutFrames({{15, 25}, {28, 44}});
  WriteReadout("N =   0", 17);
  WriteReadout("\x9F(N) =      0", 30);
  WriteCursorReadout(state, screen);
  DrawBinBar(state, state.stretchLeftBin, screen.cursorX, kCursorBar);
}

void ShowStatistics(AppState& state, HistogramStatistics& statistics) {
  WriteString(kAdvanceCursor, kStatisticsLabels, kLabelRow, kStatisticsLabelColumn,
              static_cast<int>(kStatisticsLabels.size()), kLabelAttr);
  if (!state.statisticsValid) {
    statistics =
        ComputeStatistics(state.histogram, AreaPixelCount(state.displayArea), state.maskActive);
    state.statisticsValid = true;
  }
  const int markerX = kMeanMarkerFirstColumn + 2 * static_cast<int>(std::trunc(statistics.mean));
  DrawVerticalBar(kChartPage, markerX, RowOffset(kHistogramBaseRow), kAxisHeight, kMeanMarker);
  EndColourWrite();
  const std::string record = FormatStatisticsRecord(statistics);
  const std::string_view line = std::string_view(record).substr(1);
  WriteString(kAdvanceCursor, line, kValueRow, 0, static_cast<int>(line.size()), kValueAttr);
}

}  // namespace

void RunHistogramDisplay(AppState& state, HistogramScreen& screen) {
  DrawCursorLabels(state, screen);
  ShowStatistics(state, state.histogramCache.statistics);
  for (;;) {
    const ShapeView<HistogramLines> view(
        {.kind = HistogramLines::Kind::kCursor, .leftBin = state.stretchLeftBin});
    switch (ReadActionKey(ActionReadMode::kHistogramCursor, view)) {
      case key::kRight: MoveCursorRight(state, screen); break;
      case key::kLeft: MoveCursorLeft(state, screen); break;
      case key::kHelp:
        ShowHelpOverGraphics(kHelpTopic);
        DrawHistogramBase(state);
        DrawCursorLabels(state, screen);
        ShowStatistics(state, state.histogramCache.statistics);
        break;
      case key::kEsc: return;
      default: break;
    }
  }
}

}  // namespace bandscope
