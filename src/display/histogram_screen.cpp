/*
 * Draws the bar chart, its framed read-outs and the y/n question on the chart page for the modes
 * that share this screen. The chart functions build on each other: axes first, which clears the
 * page, then runs of bars, each passing through DrawBinBar. Bar heights come from
 * state.barHeights, so they must be scaled before anything is drawn here. Help goes through text
 * mode and leaves the redrawing to its caller.
 */
#include "display/histogram_screen.h"

#include <array>

#include "help/help_viewer.h"
#include "screen/device_services.h"
#include "screen/key_input.h"

namespace bandscope {

namespace {
constexpr int kBaselineByteColumn = 8;  // columns 64..575
constexpr int kBaselineBytes = 64;
constexpr int kChartColour = 2;
constexpr int kReadoutTopRow = 22;
constexpr int kReadoutBottomRow = 24;
constexpr int kQuestionColumn = 17;
constexpr int kOverlayAnswerColumn = 61;
constexpr PageAttr kAnswerAttr = MakePageAttr(kChartPage, 7);
}  // namespace

void DrawBinBar(const AppState& state, int bin, int x, BarColours colours) {
  // Bins count from 1 and the heights from 0, so bin 256 reads barHeights[255].
  DrawVerticalBar(kChartPage, x, RowOffset(kHistogramBaseRow), state.barHeights[bin - 1], colours);
}

void DrawBars(const AppState& state, int firstBin, int lastBin, BarColours colours) {
  // A range whose first bin lies above its last draws nothing, which DrawRegionChart relies on.
  for (int bin = firstBin; bin <= lastBin; ++bin) DrawBinBar(state, bin, BarColumn(bin), colours);
}

void DrawChartAxes() {
  // Clearing comes first, so whatever stood on the page is gone and callers must draw bars and
  // labels afterwards.
  ClearGraphicsPage();
  BeginColourWrite();
  FillBytes(kChartPage, kBaselineByteColumn, RowOffset(kHistogramBaseRow), kBaselineBytes,
            kChartColour);
  EndColourWrite();
  DrawVerticalBar(kChartPage, kAxisColumn, RowOffset(kHistogramBaseRow), kAxisHeight,
                  {kChartColour, kChartColour});
}

void DrawHistogramBase(const AppState& state) {
  DrawChartAxes();
  DrawBars(state, 1, kBinCount, kNormalBar);
}

void DrawRegionChart(const AppState& state, int leftBin, int rightBin) {
  DrawChartAxes();
  DrawBars(state, 1, leftBin, kLeftRegionBar);
  // The three runs cover each bin once while leftBin < rightBin. With neighbours such as 100 and
  // 101 this run is 101 to 100 and stays empty.
  DrawBars(state, leftBin + 1, rightBin - 1, kNormalBar);
  DrawBars(state, rightBin, kBinCount, kRightRegionBar);
}

void DrawReadoutFrames(std::initializer_list<std::array<int, 2>> columns) {
  for (const auto& [left, right] : columns) {
    const WindowSpec window{kChartPage,        static_cast<std::int16_t>(left),
                            kReadoutTopRow,    static_cast<std::int16_t>(right),
                            kReadoutBottomRow, kChartColour};
    DrawFrame(window, frame::kSingleVerticalDoubleHorizontal);
  }
}

void WriteReadout(std::string_view text, int column) {
  WriteString(kKeepCursor, text, kReadoutRow, column, static_cast<int>(text.size()),
              kChartTextAttr);
}

void WriteReadoutValue(ReadoutText& readout, std::string_view digits, int column) {
  readout.Write(digits, kReadoutRow, column, kChartTextAttr);
}

void WriteReadout3(ReadoutText& readout, int value, int column) {
  WriteReadoutValue(readout, FormatInt3(value), column);
}

void ShowHelpOverGraphics(int topic) {
  SetVideoModeKeep(kTextMode);
  PrepareHelpWindow();
  SetCursorVisible(0);
  ShowHelp(topic);
  // Ends in graphics mode but restores neither palette nor displayed page; a caller showing
  // another page sets them itself, as the palette editor does.
  SetVideoModeKeep(kGraphicsMode);
}

Answer AskYesNo(std::string_view question, int answerColumn) {
  for (;;) {
    // Repeated on every pass, so that the echo of a key that was no answer is wiped before the
    // question is asked again.
    ClearStatusLines();
    WriteString(kAdvanceCursor, question, kReadoutRow, kQuestionColumn,
                static_cast<int>(question.size()), kChartFrameAttr);
    SetCursorVisible(1);
    const Answer answer = YesNoAnswer(ReadAnswerKey(kReadoutRow, answerColumn, kAnswerAttr));
    if (answer != Answer::kNone) return answer;
  }
}

Answer AskOverlay() {
  return AskYesNo(kOverlayQuestion, kOverlayAnswerColumn);
}

}  // namespace bandscope
