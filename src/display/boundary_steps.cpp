/*
 * Walks the cursor and the boundary lines of the histogram screen along the bars. Each public step
 * tests its limit first and only beeps when it fails; otherwise the cursor goes through StepCursor
 * and a line through Grow or Shrink. Those two work on a Line, which refers into AppState and
 * HistogramScreen, so the left, right and mask lines share one piece of code. Column and bin must
 * move together: the limits are tested on the column, while the bin indexes the heights, counts
 * and percentages.
 */
#include "display/boundary_steps.h"

#include "screen/device_services.h"

namespace bandscope {

namespace {

constexpr int kStep = 2;  // pixel columns per bin

// Read-out columns of a line: its grey level and its value.
struct Readout {
  int greyColumn;
  int valueColumn;
};
constexpr Readout kCursorReadout = {21, 37};
constexpr Readout kLeftLineReadout = {11, 33};
constexpr Readout kRightLineReadout = {50, 73};
constexpr Readout kMaskLineReadout = {30, 59};

// A line and the percentage of the region it bounds.
struct Line {
  // References, not copies: a step writes straight through to the screen's fields, and for the
  // left line to the state's stretchLeftBin.
  std::int16_t& x;
  std::int32_t& bin;
  std::int16_t& percent;
};

void WriteLineReadout(HistogramScreen& screen, const Line& line, Readout readout) {
  WriteReadout3(screen.readout, line.bin - 1, readout.greyColumn);
  WriteReadout3(screen.readout, line.percent, readout.valueColumn);
}

void Move(const Line& line, int direction) {
  line.x = static_cast<std::int16_t>(line.x + kStep * direction);
  line.bin += direction;
}

// The region takes in the bin the line moves onto.
void Grow(const AppState& state, HistogramScreen& screen, const Line& line, int direction,
          BarColours colours, Readout readout) {
  // Moving first makes line.bin the bin taken in, so its bar is painted and its share added: from
  // bin 4 to 5, binPercents[4] is added.
  Move(line, direction);
  DrawBinBar(state, line.bin, line.x, colours);
  line.percent = static_cast<std::int16_t>(line.percent + screen.binPercents[line.bin - 1]);
  WriteLineReadout(screen, line, readout);
}

// The region gives up the bin the line leaves.
void Shrink(const AppState& state, HistogramScreen& screen, const Line& line, int direction,
            Readout readout) {
  // Reverse order of Grow, while line.bin is still the bin given up: from bin 5 back to 4,
  // binPercents[4] is subtracted, undoing what Grow added.
  DrawBinBar(state, line.bin, line.x, kNormalBar);
  line.percent = static_cast<std::int16_t>(line.percent - screen.binPercents[line.bin - 1]);
  Move(line, direction);
  WriteLineReadout(screen, line, readout);
}

Line LeftLine(AppState& state, HistogramScreen& screen) {
  return {screen.leftLineX, state.stretchLeftBin, screen.leftPercent};
}

Line RightLine(HistogramScreen& screen) {
  return {screen.rightLineX, screen.rightBin, screen.rightPercent};
}

bool LinesApart(const HistogramScreen& screen) {
  // Keeps the two lines on different bins: at columns 65 and 69 either may step to 67, but at 67
  // and 69 the test 69 <= 67 fails.
  return screen.leftLineX + kStep <= screen.rightLineX - kStep;
}

bool CanStepRight(int x) {
  return x + kStep <= kLastBarColumn;
}
bool CanStepLeft(int x) {
  // Column 67 may step, as 65 > 63; column 65, bin 1, may not, as 63 > 63 fails.
  return x - kStep > kFirstBarColumn - kStep;
}

void StepCursor(AppState& state, HistogramScreen& screen, int direction) {
  // The old bar must get its normal colours back before column and bin change, or it would stay
  // highlighted.
  DrawBinBar(state, state.stretchLeftBin, screen.cursorX, kNormalBar);
  screen.cursorX = static_cast<std::int16_t>(screen.cursorX + kStep * direction);
  state.stretchLeftBin += direction;
  DrawBinBar(state, state.stretchLeftBin, screen.cursorX, kCursorBar);
  WriteCursorReadout(state, screen);
}

}  // namespace

void WriteCursorReadout(const AppState& state, HistogramScreen& screen) {
  WriteReadout3(screen.readout, state.stretchLeftBin - 1, kCursorReadout.greyColumn);
  WriteReadoutValue(screen.readout, FormatInt6(state.histogram[state.stretchLeftBin - 1]),
                    kCursorReadout.valueColumn);
}

void MoveCursorRight(AppState& state, HistogramScreen& screen) {
  if (!CanStepRight(screen.cursorX)) return Beep();
  StepCursor(state, screen, +1);
}

void MoveCursorLeft(AppState& state, HistogramScreen& screen) {
  if (!CanStepLeft(screen.cursorX)) return Beep();
  StepCursor(state, screen, -1);
}

void MoveLeftLineRight(AppState& state, HistogramScreen& screen) {
  if (!LinesApart(screen)) return Beep();
  Grow(state, screen, LeftLine(state, screen), +1, kLeftRegionBar, kLeftLineReadout);
}

void MoveLeftLineLeft(AppState& state, HistogramScreen& screen) {
  if (!CanStepLeft(screen.leftLineX)) return Beep();
  Shrink(state, screen, LeftLine(state, screen), -1, kLeftLineReadout);
}

void MoveRightLineLeft(AppState& state, HistogramScreen& screen) {
  if (!LinesApart(screen)) return Beep();
  Grow(state, screen, RightLine(screen), -1, kRightRegionBar, kRightLineReadout);
}

void MoveRightLineRight(AppState& state, HistogramScreen& screen) {
  if (!CanStepRight(screen.rightLineX)) return Beep();
  Shrink(state, screen, RightLine(screen), +1, kRightLineReadout);
}

void MoveMaskLineRight(AppState& state, HistogramScreen& screen) {
  // The mask line has no right line to meet, so the chart's last column is its limit instead of
  // LinesApart.
  if (!CanStepRight(screen.leftLineX)) return Beep();
  Grow(state, screen, LeftLine(state, screen), +1, kLeftRegionBar, kMaskLineReadout);
}

void MoveMaskLineLeft(AppState& state, HistogramScreen& screen) {
  if (!CanStepLeft(screen.leftLineX)) return Beep();
  Shrink(state, screen, LeftLine(state, screen), -1, kMaskLineReadout);
}

}  // namespace bandscope
