/*
 * Drives the palette editor with scripted keys and checks what it leaves behind. Each test starts
 * from a palette with known, distinct colours, runs EditPalette through the harness, then compares
 * three things: the palette stored in the state, the colours loaded in the video hardware, and the
 * text and pixels on page 1. The stored and loaded palettes are checked separately because they
 * may differ, during editing and after Esc.
 */
#include "display/edit_palette.h"

#include <gtest/gtest.h>

#include "operation_harness.h"
#include "screen/device_services.h"

namespace bandscope::testing {
namespace {

class EditPaletteTest : public OperationHarness {
 protected:
  // Slot i starts with colour 40 + i, so a readout tells which slot it came from, and no slot
  // starts with colour 1, which the editor gives slot 1 on entry.
  EditPaletteTest() {
    for (int i = 0; i < 16; ++i) state.palette[i] = static_cast<std::uint8_t>(40 + i);
    state.palette[16] = 9;  // border
    state.palette[17] = 1;  // spare bytes
    state.palette[18] = 2;
    state.palette[19] = 3;
    original = state.palette;
  }

  // True when Enter or Esc ended the editor, false when the script ran out while it was still
  // open.
  bool Edit(std::string_view script) { return Run(EditPalette, script); }
  static int Loaded(int slot) { return TheMachine().video.Palette()[slot]; }
  // The marker lines stand beside rows 273 - 16 s .. 288 - 16 s.
  static bool MarkerAt(int slot) {
    // Slot 0 is at the bottom: slot 1 has rows 257 to 272, slot 2 rows 241 to 256.
    const int bottom = 288 - 16 * slot;
    return Slot(1, 582, bottom) == 15 && Slot(1, 601, bottom - 15) == 15;
  }

  Palette original{};
};

// Entry replaces slot 1's own colour 41 with 1 in the loaded palette, while slot 2 keeps 42 and
// the border 9.
TEST_F(EditPaletteTest, EntryShowsBoxesLegendAndSlotOneInColourOne) {
  EXPECT_FALSE(Edit(""));
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_EQ(Text(1, 23, 42, 9), "Slot =  1");
  EXPECT_EQ(Text(1, 23, 58, 11), "Colour =  1");
  EXPECT_EQ(Attribute(1, 23, 42), 7);
  EXPECT_EQ(Text(1, 22, 40, 1), "\xD5");
  EXPECT_EQ(Text(1, 24, 70, 1), "\xBE");
  EXPECT_EQ(Attribute(1, 22, 56), 2);
  EXPECT_EQ(Slot(1, 590, 288), 0);
  EXPECT_EQ(Slot(1, 590, 33), 15);
  EXPECT_TRUE(MarkerAt(1));
  EXPECT_EQ(Loaded(1), 1);
  EXPECT_EQ(Loaded(2), 42);
  EXPECT_EQ(Loaded(16), 9);
}

TEST_F(EditPaletteTest, EnterAtOnceSetsSlotOneToColourOneOnly) {
  EXPECT_TRUE(Edit("<Enter>"));
  Palette expected = original;
  expected[1] = 1;
  EXPECT_EQ(state.palette, expected);
  // Leaving blanks the boxes and takes the marker away.
  EXPECT_EQ(Text(1, 23, 42, 9), std::string(9, ' '));
  EXPECT_FALSE(MarkerAt(1));
  EXPECT_EQ(Slot(1, 582, 280), 0);
}

// The keys, then the slot and colour expected to be current once they are used up.
struct ColourCase {
  const char* script;
  int slot;
  int colour;
};

class PaletteKeyTest : public EditPaletteTest, public ::testing::WithParamInterface<ColourCase> {};

// Colours wrap within 0 to 63 and slots within 0 to 15. From slot 1, colour 1, 63 steps right
// reach 64, which wraps to 0; 15 steps up reach slot 16, which wraps to 0 with its own colour 40.
TEST_P(PaletteKeyTest, ColoursAndSlotsWrapAround) {
  const ColourCase& c = GetParam();
  Edit(c.script);
  EXPECT_TRUE(MarkerAt(c.slot));
  EXPECT_EQ(Text(1, 23, 48, 3), FormatInt3(c.slot));
  EXPECT_EQ(Text(1, 23, 66, 3), FormatInt3(c.colour));
  EXPECT_EQ(Loaded(c.slot), c.colour);
  EXPECT_EQ(beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PaletteKeyTest,
    ::testing::Values(ColourCase{"<Right*62>", 1, 63}, ColourCase{"<Right*63>", 1, 0},
                      ColourCase{"<Left>", 1, 0}, ColourCase{"<Left*2>", 1, 63},
                      // A slot's own value shows after Up or Down, not the previous one.
                      ColourCase{"<Up>", 2, 42}, ColourCase{"<Up*14>", 15, 55},
                      ColourCase{"<Up*15>", 0, 40}, ColourCase{"<Up*15><Down>", 15, 55},
                      ColourCase{"<Down*2>", 15, 55}, ColourCase{"<Right*5><Up><Down>", 1, 6},
                      ColourCase{"<Up*3><Left*3>", 4, 41}));

TEST_F(EditPaletteTest, OtherKeysBeep) {
  Edit("x<Space>s");
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(Loaded(1), 1);
}

// Slot 1 goes from 1 to 6 and slot 2 from 42 to 43. Esc drops both from the state but leaves them
// loaded in the video palette.
TEST_F(EditPaletteTest, EscAfterChangesKeepsThePaletteButNotTheDisplay) {
  EXPECT_TRUE(Edit("<Right*5><Up><Right><Esc>"));
  EXPECT_EQ(state.palette, original);
  EXPECT_EQ(Loaded(1), 6);
  EXPECT_EQ(Loaded(2), 43);
  // Row 256 is the bottom row of slot 2's marker, the one showing when Esc was pressed.
  EXPECT_EQ(Slot(1, 582, 288 - 32), 0);
}

// After slots 1 and 2 are changed, 14 steps up from slot 2 wrap to slot 0, where one step left
// turns 40 into 39.
TEST_F(EditPaletteTest, EnterKeepsTheChangesAndPassesBorderAndSpareBytesThrough) {
  EXPECT_TRUE(Edit("<Right*5><Up><Right><Up*14><Left><Enter>"));
  Palette expected = original;
  expected[1] = 6;
  expected[2] = 43;
  expected[0] = 39;
  EXPECT_EQ(state.palette, expected);
  EXPECT_EQ(state.palette[16], 9);
  EXPECT_EQ(state.palette[19], 3);
}

// Help must not lose unsaved edits: three steps right make slot 1 colour 4, which is loaded again
// after help. The second run starts again from colour 1, so one more step after help stores 5.
TEST_F(EditPaletteTest, HelpComesBackToTheWorkingColours) {
  EXPECT_FALSE(Edit("<Right*3>h"));
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_EQ(Loaded(1), 4);
  EXPECT_EQ(Loaded(5), 45);
  EXPECT_TRUE(MarkerAt(1));
  EXPECT_TRUE(Edit("<Right*3>h<Right><Enter>"));
  EXPECT_EQ(state.palette[1], 5);
}

}  // namespace
}  // namespace bandscope::testing
