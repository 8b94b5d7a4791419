// The palette editor: the 16 slots recoloured live over the image on page 1, beside a
// legend of the slots. Changes go to a working copy, which Enter keeps.
#include "display/edit_palette.h"

#include "display/histogram_screen.h"
#include "display/slot_legend.h"
#include "help/help_topics.h"
#include "screen/device_services.h"
#include "screen/key_input.h"

namespace bandscope {

namespace {

constexpr int kHelpTopic = HelpTopicNamed("Modify palette screen");
constexpr int kColourValues = 64;
constexpr int kMarkerColour = 15;
constexpr std::int16_t kBoxFrameAttribute = 2;
constexpr PageAttr kBoxTextAttr = MakePageAttr(kImagePage, 7);
constexpr int kBoxRow = 23;
// Both value columns fall on the three-character number of the opening texts: "Slot =" fills
// columns 42 to 47, so the number starts at 48, and "Colour =" fills 58 to 65.
constexpr int kSlotColumn = 48;
constexpr int kColourColumn = 66;

// The frame spans rows 22 to 24, which leaves row 23 inside it for the text.
void DrawBox(int left, int right) {
  const WindowSpec window{kImagePage, static_cast<std::int16_t>(left),
                          22,         static_cast<std::int16_t>(right),
                          24,         kBoxFrameAttribute};
  DrawFrame(window, frame::kSingleVerticalDoubleHorizontal);
}

void WriteBoxText(std::string_view text, int column) {
  WriteString(kKeepCursor, text, kBoxRow, column, static_cast<int>(text.size()), kBoxTextAttr);
}

}  // namespace

void EditPalette(AppState& state) {
  Palette working = state.palette;
  SetVideoModeKeep(kGraphicsMode);
  SetDisplayPage(kImagePage);
  SetPalette(state.palette);
  DrawBox(40, 52);
  DrawBox(56, 70);
  WriteBoxText("Slot =  1", 42);
  WriteBoxText("Colour =  1", 58);
  BeginColourWrite();
  DrawSlotLegend(kImagePage);
  EndColourWrite();

  int slot = 1;
  int colour = 1;
  DrawSlotMarker(kImagePage, slot, kMarkerColour);
  SetPaletteEntry(slot, static_cast<std::uint8_t>(colour), working);

  const auto setColour = [&](int value) {
    // Adding 64 before the remainder wraps both ways: 63 + 1 gives 0, and 0 - 1 gives 63 rather
    // than a negative index.
    colour = (value + kColourValues) % kColourValues;
    SetPaletteEntry(slot, static_cast<std::uint8_t>(colour), working);
    WriteBoxText(FormatInt3(colour), kColourColumn);
  };
  const auto setSlot = [&](int value) {
    // Colour 0 wipes the old marker; this has to come before slot changes, since slot is what
    // locates it.
    DrawSlotMarker(kImagePage, slot, 0);
    slot = (value + kSlotCount) % kSlotCount;
    DrawSlotMarker(kImagePage, slot, kMarkerColour);
    // Takes up the new slot's own colour, so that the next left or right key steps from there and
    // not from the previous slot's colour.
    colour = ByteAt(slot, working);
    WriteBoxText(FormatInt3(slot), kSlotColumn);
    WriteBoxText(FormatInt3(colour), kColourColumn);
  };

  for (bool editing = true; editing;) {
    // Built anew on each pass, so that the view carries the slot and colour left by the last key.
    const ShapeView<PaletteSlots> view({.slot = slot, .colour = colour, .palette = &working});
    switch (ReadMenuKey(MenuReadMode::kMenu, view)) {
      case key::kRight: setColour(colour + 1); break;
      case key::kLeft: setColour(colour - 1); break;
      case key::kUp: setSlot(slot + 1); break;
      case key::kDown: setSlot(slot - 1); break;
      case key::kHelp:
        ShowHelpOverGraphics(kHelpTopic);
        // Help switches to text mode and back, so the unsaved working colours and page 1 have to
        // be set again.
        SetPalette(working);
        SetDisplayPage(kImagePage);
        break;
      case key::kEnter:
        // The one place where the edits reach the state; Esc leaves the loop without this copy.
        state.palette = working;
        editing = false;
        break;
      case key::kEsc: editing = false; break;
      default: break;
    }
  }
  // Enter and Esc both end here, so the marker does not stay on the image page.
  ClearStatusLines();
  DrawSlotMarker(kImagePage, slot, 0);
}

}  // namespace bandscope
