// Selections 17 and 18: the linear stretch between two lines and the equalization.
#include "display/boundary_steps.h"
#include "display/display_image.h"
#include "display/histogram_modes.h"
#include "display/lut_kernels.h"
#include "help/help_topics.h"
#include "screen/key_input.h"

namespace bandscope {

namespace {

constexpr int kHelpTopic = HelpTopicNamed("Linear stretch screen");

// Draws the whole readout afresh, so it serves both the first display and every return from help
// or a question.
void DrawStretchLabels(const AppState& state, HistogramScreen& screen) {
  DrawReadoutFrames({{2, 15}, {16, 38}, {40, 54}, {55, 78}});
  WriteReadout("Left =   0", 4);
  WriteReadout("\xE4 Left / \xE4 f =    %", 18);
  WriteReadout("Right = 255", 42);
  WriteReadout("\xE4 Right / \xE4 f =    %", 57);
  // The numbers go over the fields the texts leave for them, so the texts come first: the one at
  // column 4 keeps columns 11 to 13 for the left level. Bins count from 1, so the right line at
  // bin 256 reads 255.
  WriteReadout3(screen.readout, screen.rightBin - 1, 50);
  WriteReadout3(screen.readout, state.stretchLeftBin - 1, 11);
  WriteReadout3(screen.readout, screen.rightPercent, 73);
  WriteReadout3(screen.readout, screen.leftPercent, 33);
  DrawBinBar(state, 1, BarColumn(1), kLeftRegionBar);
  DrawBinBar(state, kBinCount, BarColumn(kBinCount), kRightRegionBar);
}

// Expects an answer other than Esc, as anything but yes builds without overlay. The new LUT
// replaces state.lut and stays there after the image is shown.
void ApplyStretch(AppState& state, const HistogramScreen& screen, Answer answer) {
  BuildLinearStretchLut(answer == Answer::kYes, state.stretchLeftBin, screen.rightBin, state.lut);
  DisplayImage(state);
}

}  // namespace

void RunLinearStretch(AppState& state, HistogramScreen& screen) {
  DrawStretchLabels(state, screen);
  for (;;) {
    const ShapeView<HistogramLines> view({.kind = HistogramLines::Kind::kStretchLines,
                                          .leftBin = state.stretchLeftBin,
                                          .rightBin = screen.rightBin});
    switch (ReadMenuKey(MenuReadMode::kLinearStretch, view)) {
      case key::kCapsRight: MoveRightLineRight(state, screen); break;
      case key::kCapsLeft: MoveRightLineLeft(state, screen); break;
      case key::kRight: MoveLeftLineRight(state, screen); break;
      case key::kLeft: MoveLeftLineLeft(state, screen); break;
      case key::kHelp:
        // Help overwrites the graphics screen, so the chart is drawn again first and the readout
        // on top of it.
        ShowHelpOverGraphics(kHelpTopic);
        DrawRegionChart(state, state.stretchLeftBin, screen.rightBin);
        DrawStretchLabels(state, screen);
        break;
      case key::kEnter: {
        const Answer answer = AskOverlay();
        if (answer != Answer::kEsc) {
          ApplyStretch(state, screen, answer);
          // Enter ends the selection with the image left on display, whereas Space comes back to
          // the chart and keeps the loop running.
          return;
        }
        ClearStatusLines();
        DrawStretchLabels(state, screen);
        break;
      }
      case key::kSpace: {
        const Answer answer = AskOverlay();
        if (answer != Answer::kEsc) {
          ApplyStretch(state, screen, answer);
          SetDisplayPage(kChartPage);
        }
        ClearStatusLines();
        DrawStretchLabels(state, screen);
        SetPalette(kDefaultPaletteTable);
        break;
      }
      case key::kEsc: return;
      default: break;
    }
  }
}

// Needs state.histogram to hold the counts of state.displayArea, because the slot shares are
// worked out from the size of that area.
void RunEqualization(AppState& state) {
  BuildEqualizationLut(state.maskActive, state.lut, state.histogram, state.displayArea);
  SetVideoModeKeep(kGraphicsMode);
  DisplayImage(state);
}

}  // namespace bandscope
