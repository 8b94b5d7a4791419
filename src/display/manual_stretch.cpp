// Selection 19: grey-level ranges painted by hand with chosen slots, over a colour bar
// of the current LUT with a tick at every change of slot.
#include <utility>

#include "display/display_image.h"
#include "display/histogram_modes.h"
#include "display/lut_kernels.h"
#include "display/slot_legend.h"
#include "help/help_topics.h"
#include "screen/key_input.h"

namespace bandscope {

namespace {

constexpr int kHelpTopic = HelpTopicNamed("Manual stretch screen");

// The colour bar under the chart: grey level g in columns 65 + 2g and 66 + 2g, rows
// 316..338, framed on rows 315 and 339 and columns 64 and 576.
constexpr int kColourBarTopFrameRow = 315;
constexpr int kColourBarHeight = 23;
constexpr int kFrameSideHeight = 24;
constexpr int kRightFrameColumn = 576;
constexpr int kFrameByteColumn = 8;
constexpr int kFrameBytes = 64;
constexpr int kFrameColour = 2;
constexpr int kCursorLineBottomRow = 338;
constexpr int kCursorLineHeight = 22;
constexpr BarColours kFrameLine = {kFrameColour, kFrameColour};
constexpr BarColours kCursorColours = {15, 15};
constexpr int kMarkerColour = 15;

constexpr std::string_view kSaveQuestion = "Do you want this saved as an overlay [y/n] ? ";
constexpr int kSaveAnswerColumn = 62;

constexpr int ColourBarColumn(int grey) {
  return 65 + 2 * grey;
}

// Shows the image through another LUT; state.lut is back when DisplayImage returns or
// the session ends inside it.
void DisplayThrough(AppState& state, const Lut& lut) {
  // The destructor restores the LUT, so it also happens when an exception leaves DisplayImage. The
  // copy has to be taken before state.lut is overwritten below.
  struct RestoreLut {
    AppState& state;
    Lut saved;
    ~RestoreLut() { state.lut = saved; }
  } restore{state, state.lut};
  state.lut = lut;
  DisplayImage(state);
}

// Keeps the painted ranges in three tables that change together: manualLut_ holds the painted
// levels alone, overlayLut_ the LUT found at the start with the ranges laid over it, and
// barColours_ the colour of each chart bar. Painting leaves state.lut as it is until Save merges
// manualLut_ into it. The AppState is held by reference and must outlive the object.
class ManualStretch {
 public:
  explicit ManualStretch(AppState& state) : state_(state) {
    manualLut_.fill(kUnpainted);
    overlayLut_ = state.lut;
    FillLutRange(1, kBinCount, kNormalBar[1], barColours_);
  }

  void Run();

 private:
  int PaintColour() const { return currentSlot_ - 1; }

  void DrawLabels();
  void DrawCursorLine() const;
  void DrawCursor() const;
  void EraseCursor() const;
  void MoveCursorTo(int bin);
  void StepToSlotRun(int direction);
  void MarkOrPaint();
  void ChangeSlot(int direction);
  void Preview();
  void Save();
  void RebuildAfterHelp();

  AppState& state_;
  Lut manualLut_{};
  Lut overlayLut_{};
  Lut barColours_{};
  // Valid up to lutStepCount_ entries; DrawLabels refills both from state_.lut.
  LutSteps lutSteps_{};
  int lutStepCount_ = 0;
  int cursorBin_ = 1;
  std::int32_t rightBin_ = kBinCount;  // the second mark; the first is stretchLeftBin
  // Position in lutSteps_, counted from 1. The arrow keys leave it alone, so a jump continues from
  // the last jump and not from the cursor.
  int stepIndex_ = 1;
  // Marks set so far for the next range: 0, 1 or 2 between keys.
  int enterCount_ = 0;
  int currentSlot_ = 1;  // 1..16; paints slot currentSlot - 1
};

void ManualStretch::DrawLabels() {
  // The steps are looked up on each redraw because Save may have changed the LUT; the ticks below
  // and the jumps both rely on them.
  lutStepCount_ = FindLutSteps(state_.lut, lutSteps_);
  BeginColourWrite();
  DrawSlotLegend(kChartPage);
  FillBytes(kChartPage, kFrameByteColumn, RowOffset(kColourBarTopFrameRow), kFrameBytes,
            kFrameColour);
  FillBytes(kChartPage, kFrameByteColumn, RowOffset(kColourBarBottomRow), kFrameBytes,
            kFrameColour);
  EndColourWrite();
  DrawVerticalBar(kChartPage, kAxisColumn, RowOffset(kColourBarBottomRow), kFrameSideHeight,
                  kFrameLine);
  DrawVerticalBar(kChartPage, kRightFrameColumn, RowOffset(kColourBarBottomRow), kFrameSideHeight,
                  kFrameLine);
  for (int g = 0; g < kLutSize; ++g) {
    DrawVerticalBarFromTable(g, ColourBarColumn(g), RowOffset(kColourBarBottomRow),
                             kColourBarHeight, state_.lut);
    // The last grey level ends at the frame's last column.
    if (g < kLutSize - 1) {
      DrawVerticalBarFromTable(g, ColourBarColumn(g) + 1, RowOffset(kColourBarBottomRow),
                               kColourBarHeight, state_.lut);
    }
  }
  for (int k = 0; k < lutStepCount_; ++k) {
    // A step is a grey level but is used here as a bin number. A change between levels 99 and 100
    // gives step 100, and bin 100 holds level 99, so the tick belongs to the last level of the run
    // that ends.
    DrawVerticalBar(kChartPage, GapColumn(lutSteps_[k]), RowOffset(kCursorLineBottomRow),
                    kCursorLineHeight, kFrameLine);
  }
  DrawSlotMarker(kChartPage, currentSlot_ - 1, kMarkerColour);
}

// Draws the cursor in the colour bar alone. This is enough after DrawLabels, which repaints that
// bar but leaves the chart, where the cursor's histogram bar is still highlighted.
void ManualStretch::DrawCursorLine() const {
  DrawVerticalBar(kChartPage, BarColumn(cursorBin_), RowOffset(kCursorLineBottomRow),
                  kCursorLineHeight, kCursorColours);
}

void ManualStretch::DrawCursor() const {
  DrawCursorLine();
  DrawBinBar(state_, cursorBin_, BarColumn(cursorBin_), kCursorColours);
}

// Puts back what the cursor covered, taking the colour bar from state_.lut and the histogram bar
// from barColours_, so a painted bar returns in its painted colour. It works from cursorBin_ and
// must run before that changes.
void ManualStretch::EraseCursor() const {
  const int grey = cursorBin_ - 1;
  DrawVerticalBarFromTable(grey, BarColumn(cursorBin_), RowOffset(kColourBarBottomRow),
                           kColourBarHeight, state_.lut);
  DrawVerticalBarFromTable(grey, BarColumn(cursorBin_), RowOffset(kHistogramBaseRow),
                           state_.barHeights[grey], barColours_);
}

void ManualStretch::MoveCursorTo(int bin) {
  EraseCursor();
  cursorBin_ = bin;
  DrawCursor();
}

// Jumps to the next or previous change of slot, around the list; a LUT of one slot
// has no changes to jump to.
void ManualStretch::StepToSlotRun(int direction) {
  if (lutStepCount_ == 0) return;
  if (direction > 0) {
    // The list is a ring: with three steps, going on from 3 gives 1 and going back from 1 gives 3.
    stepIndex_ = stepIndex_ >= lutStepCount_ ? 1 : stepIndex_ + 1;
  } else {
    stepIndex_ = stepIndex_ <= 1 ? lutStepCount_ : stepIndex_ - 1;
  }
  MoveCursorTo(lutSteps_[stepIndex_ - 1]);
}

// The first two Enters mark the ends of a range, the third paints it.
void ManualStretch::MarkOrPaint() {
  ++enterCount_;
  if (enterCount_ <= 2) {
    DrawBinBar(state_, cursorBin_, GapColumn(cursorBin_), kCursorColours);
    if (enterCount_ == 1) {
      // The first mark is kept in the application state, so it outlasts this object; the second is
      // a member.
      state_.stretchLeftBin = cursorBin_;
    } else {
      rightBin_ = cursorBin_;
    }
    return;
  }
  enterCount_ = 0;
  // The marks may come in either order: Enter at bin 120 and then at bin 80 paints bins 80 to 120,
  // which are levels 79 to 119. Where the cursor stands at the third Enter does not matter, and
  // the slot used is the one current at that moment.
  if (state_.stretchLeftBin > rightBin_) std::swap(state_.stretchLeftBin, rightBin_);
  const int low = state_.stretchLeftBin;
  const BarColours painted = {kFrameColour, static_cast<std::int16_t>(PaintColour())};
  for (int b = low; b <= rightBin_; ++b) {
    DrawBinBar(state_, b, GapColumn(b), painted);
    DrawBinBar(state_, b, BarColumn(b), painted);
  }
  // The cursor may stand inside the range just painted, so its bar is highlighted again.
  DrawBinBar(state_, cursorBin_, BarColumn(cursorBin_), kCursorColours);
  // All three tables take the range: the first for redrawing the chart, the other two for showing
  // the image without and with overlay.
  FillLutRange(low, rightBin_, PaintColour(), barColours_);
  FillLutRange(low, rightBin_, PaintColour(), manualLut_);
  FillLutRange(low, rightBin_, PaintColour(), overlayLut_);
}

void ManualStretch::ChangeSlot(int direction) {
  DrawSlotMarker(kChartPage, currentSlot_ - 1, 0);
  // Adding kSlotCount keeps the dividend from going negative: down from slot 1 gives (0 - 1 + 16)
  // % 16 + 1 = 16, and up from 16 gives 1. The old marker is erased first, while its slot is still
  // known.
  currentSlot_ = (currentSlot_ - 1 + direction + kSlotCount) % kSlotCount + 1;
  DrawSlotMarker(kChartPage, currentSlot_ - 1, kMarkerColour);
}

void ManualStretch::Preview() {
  const Answer answer = AskOverlay();
  if (answer != Answer::kEsc) {
    // The image is shown through a table of this object and state_.lut is back afterwards, so a
    // preview commits nothing and the labels below show the LUT as it was.
    DisplayThrough(state_, answer == Answer::kYes ? overlayLut_ : manualLut_);
    SetDisplayPage(kChartPage);
  }
  ClearStatusLines();
  DrawLabels();
  DrawCursorLine();
}

void ManualStretch::Save() {
  const Answer answer = AskYesNo(kSaveQuestion, kSaveAnswerColumn);
  if (answer != Answer::kEsc) {
    MergeLut(answer == Answer::kYes, state_.lut, manualLut_);
    SetDisplayPage(kChartPage);
    // The saved LUT can have fewer steps than before, so the jumps start from the first one again.
    stepIndex_ = 1;
  }
  ClearStatusLines();
  DrawLabels();
  DrawCursorLine();
}

// Page 0 is lost in text mode: the chart comes back with the painted bars, and the gap
// columns in the painted slots (slot 0 where nothing is painted).
void ManualStretch::RebuildAfterHelp() {
  ShowHelpOverGraphics(kHelpTopic);
  // The palette is set again before redrawing. The axes and bars come before the labels, and the
  // cursor last, since it is drawn over both bars.
  SetPalette(state_.palette);
  DrawChartAxes();
  for (int b = 1; b <= kBinCount; ++b) {
    const int height = state_.barHeights[b - 1];
    if (height == 0) continue;
    DrawVerticalBarFromTable(b - 1, BarColumn(b), RowOffset(kHistogramBaseRow), height,
                             barColours_);
    DrawVerticalBarFromTable(b - 1, GapColumn(b), RowOffset(kHistogramBaseRow), height, manualLut_);
  }
  DrawLabels();
  DrawCursor();
}

void ManualStretch::Run() {
  // Must come before the cursor is placed, because it fills the list of steps. The cursor starts
  // on the first step, matching stepIndex_ at 1, or on bin 1 when the LUT has a single slot.
  DrawLabels();
  SetPalette(state_.palette);
  cursorBin_ = lutStepCount_ > 0 ? lutSteps_[0] : 1;
  DrawCursor();
  for (;;) {
    // Built anew for each key, so it carries the current cursor and slot; its span points into
    // lutSteps_ and is not a copy.
    const ShapeView<ManualStretchCursor> view(
        {.cursorBin = cursorBin_,
         .stepIndex = stepIndex_,
         .steps = std::span<const std::int16_t>(lutSteps_).first(
             static_cast<std::size_t>(lutStepCount_)),
         .slot = PaintColour()});
    switch (ReadMenuKey(MenuReadMode::kManualStretch, view)) {
      // The arrows wrap around: right from the last bin goes to bin 1, and left from bin 1 to the
      // last.
      case key::kRight: MoveCursorTo(cursorBin_ == kBinCount ? 1 : cursorBin_ + 1); break;
      case key::kLeft: MoveCursorTo(cursorBin_ == 1 ? kBinCount : cursorBin_ - 1); break;
      case key::kCapsRight: StepToSlotRun(+1); break;
      case key::kCapsLeft: StepToSlotRun(-1); break;
      case key::kEnter: MarkOrPaint(); break;
      case key::kUp: ChangeSlot(+1); break;
      case key::kDown: ChangeSlot(-1); break;
      case key::kSpace: Preview(); break;
      case key::kSave: Save(); break;
      case key::kHelp: RebuildAfterHelp(); break;
      case key::kEsc: return;
      default: break;
    }
  }
}

}  // namespace

// The painting lives as long as this call. Ranges that were not saved are gone on Esc, and the
// next call starts with nothing painted.
void RunManualStretch(AppState& state) {
  ManualStretch stretch(state);
  stretch.Run();
}

}  // namespace bandscope
