// Selection -1: the mask range 0..t of radiometric masking, picked with one line.
#include "display/boundary_steps.h"
#include "display/histogram_modes.h"
#include "help/help_topics.h"
#include "screen/key_input.h"

namespace bandscope {

namespace {

constexpr int kHelpTopic = HelpTopicNamed("Mask range screen");

// The fixed texts come first and the numbers are written into them: the upper end of the range
// into columns 30 to 32 and the percentage into columns 59 to 61.
void DrawMaskLabels(const AppState& state, HistogramScreen& screen) {
  DrawReadoutFrames({{10, 34}, {40, 64}});
  WriteReadout("Mask range = 0 to   0", 12);
  WriteReadout("\xE4 Masked / \xE4 f =    %", 42);
  WriteReadout3(screen.readout, state.stretchLeftBin - 1, 30);
  WriteReadout3(screen.readout, screen.leftPercent, 59);
  DrawBinBar(state, 1, BarColumn(1), kLeftRegionBar);
}

}  // namespace

// Moves the line through state.stretchLeftBin, which still holds the result on return. It is a bin
// number, so a line at bin 11 masks grey levels 0 to 10.
void RunMaskRange(AppState& state, HistogramScreen& screen) {
  DrawMaskLabels(state, screen);
  for (;;) {
    const ShapeView<HistogramLines> view(
        {.kind = HistogramLines::Kind::kMaskLine, .leftBin = state.stretchLeftBin});
    const std::uint8_t pressed = ReadActionKey(ActionReadMode::kMaskRange, view);
    switch (pressed) {
      case key::kRight: MoveMaskLineRight(state, screen); break;
      case key::kLeft: MoveMaskLineLeft(state, screen); break;
      case key::kHelp:
        ShowHelpOverGraphics(kHelpTopic);
        SetPalette(state.palette);
        // This mode has no right line, so the right boundary is given as one past the last bin.
        DrawRegionChart(state, state.stretchLeftBin, kBinCount + 1);
        DrawMaskLabels(state, screen);
        break;
      case key::kEnter:
      case key::kEsc:
        // The masking dialog reads the key that ended the range out of the selection.
        state.selection = static_cast<MenuSelection>(pressed);
        return;
      default: break;
    }
  }
}

}  // namespace bandscope
