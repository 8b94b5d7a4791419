/*
 * Checks that redrawing only the reported parts of the screen gives the same picture as redrawing
 * all of it, and that those parts are no larger than expected. The fixture changes a Video, copies
 * just the areas PartialRenderer::Update reports into a picture kept from frame to frame, and
 * compares it with a complete render, so a missed area survives as an old pixel. Random sequences
 * of changes do this in two pixel layouts. A table of cases then pins the exact rectangles for
 * single changes, which the comparison alone could not catch if they grew too large.
 */
#include "frontend/render/partial_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "machine/font.h"

namespace bandscope {
namespace {

// A font whose glyphs all differ from one another, so that any wrong cell shows.
Font DistinctFont() {
  Font font{};
  for (int c = 0; c < 256; ++c) {
    for (int y = 0; y < kGlyphHeight; ++y) {
      font.rows[c][y] = static_cast<std::uint8_t>(c ^ (y * 37));
    }
  }
  return font;
}

// A window's picture that only ever receives the areas the partial renderer reports.
class PartialRendering : public ::testing::Test {
 protected:
  explicit PartialRendering(PixelLayout layout = {})
      : partial_(layout), presented_(kScreenPixels), full_(kScreenPixels) {
    video_.SetFont(DistinctFont());
  }

  // Plays one frame: Update decides what to redraw, and only those rectangles reach presented_.
  // Copying more than the reported areas would hide exactly the errors this fixture looks for.
  std::span<const ScreenRect> Present(BlinkPhase phase = {}) {
    const auto areas = partial_.Update(video_, phase);
    const auto pixels = partial_.Pixels();
    for (const ScreenRect& area : areas) {
      for (int y = area.y; y < area.y + area.h; ++y) {
        // Both pictures are whole screens with the same indexing, so one offset serves source and
        // destination. With 640 pixels to a line, the area {7, 100, 1, 1} starts at 100 * 640 + 7
        // = 64007.
        const auto start = static_cast<std::size_t>(y * kGraphicsWidth + area.x);
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(start), area.w,
                    presented_.begin() + static_cast<std::ptrdiff_t>(start));
      }
    }
    return areas;
  }

  // Whether the presented picture is the full render, and where it first is not.
  ::testing::AssertionResult PresentedIsFullRender(BlinkPhase phase) {
    // The reference uses the partial renderer's own layout and the phase just presented; with
    // another phase, blinking cells would differ although nothing was missed.
    RenderScreenArea(video_, phase, partial_.Layout(), kWholeScreen, full_);
    for (std::size_t i = 0; i < full_.size(); ++i) {
      if (presented_[i] != full_[i]) {
        return ::testing::AssertionFailure()
               << "pixel (" << i % kGraphicsWidth << ", " << i / kGraphicsWidth << ") differs";
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Applies random changes, a few between two frames, and checks every frame.
  void ShowsTheFullRenderAfterAnySequenceOfChanges();

  Video video_;
  PartialRenderer partial_;
  // Carries over from frame to frame, while full_ is rendered anew for each check.
  std::vector<std::uint32_t> presented_;
  std::vector<std::uint32_t> full_;
};

struct Change {
  const char* name;
  std::function<void(Video&, std::mt19937&)> apply;
};

// The distribution includes both its bounds, hence count - 1: Pick(random, 3) gives 0, 1 or 2. The
// count must be at least 1, as the upper bound may not lie below the lower.
int Pick(std::mt19937& random, int count) {
  return std::uniform_int_distribution<int>(0, count - 1)(random);
}

std::uint8_t AnyByte(std::mt19937& random) {
  return static_cast<std::uint8_t>(Pick(random, 256));
}

// Every way the program changes the screen, each with random operands.
std::vector<Change> EveryChange() {
  return {
      {"write a character",
       [](Video& v, std::mt19937& r) {
         v.WriteCharacter(Pick(r, 3), Pick(r, kTextRows), Pick(r, kTextColumns), AnyByte(r),
                          AnyByte(r));
       }},
      {"blank a cell",
       [](Video& v, std::mt19937& r) {
         v.BlankCell(Pick(r, 2), Pick(r, kTextRows), Pick(r, kTextColumns), AnyByte(r));
       }},
      {"move the cursor, also off the grid",
       [](Video& v, std::mt19937& r) {
         // One more than the number of rows and columns, so that the position just past the last
         // of either can come up.
         v.SetCursor(Pick(r, 3), Pick(r, kTextRows + 1), Pick(r, kTextColumns + 1));
       }},
      {"show or hide the cursor",
       [](Video& v, std::mt19937& r) { v.SetCursorVisible(Pick(r, 2) == 0); }},
      {"show another page", [](Video& v, std::mt19937& r) { v.SetDisplayedPage(Pick(r, 3)); }},
      {"switch mode",
       [](Video& v, std::mt19937& r) {
         const int modes[] = {kTextMode, kMonochromeMode, kGraphicsMode};
         v.SetMode(modes[Pick(r, 3)], Pick(r, 2) == 0);
       }},
      {"set the palette",
       [](Video& v, std::mt19937& r) {
         PaletteRegisters palette{};
         for (auto& slot : palette) slot = static_cast<std::uint8_t>(Pick(r, 64));
         v.SetPalette(palette);
       }},
      {"write pixels directly",
       [](Video& v, std::mt19937& r) {
         GraphicsPage& page = v.Graphics(Pick(r, 2));
         // Counts down to and including 0, so between 1 and 40 pixels are written, some perhaps to
         // the same place.
         for (int i = Pick(r, 40); i >= 0; --i)
           page[static_cast<std::size_t>(Pick(r, kScreenPixels))] = AnyByte(r);
         // The pixels were stored through a reference, past Video's own methods, so Touch() has to
         // follow to announce them. The other direct writes in this list end the same way.
         v.Touch();
       }},
      {"draw a vertical line directly",
       [](Video& v, std::mt19937& r) {
         GraphicsPage& page = v.Graphics(v.DisplayedPage());
         const int x = Pick(r, kGraphicsWidth);
         const auto slot = AnyByte(r);
         // Starts at a random line and runs to the bottom, so at least one pixel is written and
         // the column can cross many rows of cells.
         for (int y = Pick(r, kGraphicsHeight); y < kGraphicsHeight; ++y)
           page[static_cast<std::size_t>(y * kGraphicsWidth + x)] = slot;
         v.Touch();
       }},
      {"write a cell directly",
       [](Video& v, std::mt19937& r) {
         v.MutableCell(Pick(r, 2), Pick(r, kTextRows), Pick(r, kTextColumns)) =
             TextCell{AnyByte(r), AnyByte(r)};
         v.Touch();
       }},
      {"clear a graphics page", [](Video& v, std::mt19937& r) { v.ClearGraphics(Pick(r, 2)); }},
  };
}

// Each pair is blinking text first, then the cursor. Frames draw from these at random, so a phase
// may repeat or be skipped.
constexpr BlinkPhase kPhases[] = {{true, true}, {true, false}, {false, true}, {false, false}};

void PartialRendering::ShowsTheFullRenderAfterAnySequenceOfChanges() {
  Video& video = video_;
  const std::vector<Change> changes = EveryChange();
  // The fixed seed repeats a failure in the same build. Another toolchain may play other changes,
  // as the distribution's algorithm and the order in which a call's arguments are evaluated are
  // left to the implementation.
  std::mt19937 random(19);
  for (int step = 0; step < 1000; ++step) {
    // Several changes may come between two frames, or none.
    std::string done;
    // Runs 0 to 3 changes. With none, the new phase alone can still alter the picture.
    for (int n = Pick(random, 4); n > 0; --n) {
      const Change& change =
          changes[static_cast<std::size_t>(Pick(random, static_cast<int>(changes.size())))];
      change.apply(video, random);
      done += std::string(change.name) + "; ";
    }
    const BlinkPhase phase = kPhases[Pick(random, 4)];
    Present(phase);
    // Stops at the first bad frame, since a stale pixel would stay in presented_ and fail later
    // steps too. The message names only the changes made since the last good frame.
    ASSERT_TRUE(PresentedIsFullRender(phase))
        << "step " << step << " after " << done << "in mode " << video.Mode();
  }
}

TEST_F(PartialRendering, ShowsTheFullRenderAfterAnySequenceOfChanges) {
  ShowsTheFullRenderAfterAnySequenceOfChanges();
}

// The display's own pixel layout: blue in the low byte and an opaque alpha channel.
class PartialRenderingInAnotherLayout : public PartialRendering {
 protected:
  PartialRenderingInAnotherLayout() : PartialRendering(PixelLayout{0, 8, 16, 0xFF000000}) {}
};

// Starts from the same seed as the test above, so the layout is what sets the two runs apart.
TEST_F(PartialRenderingInAnotherLayout, ShowsTheFullRenderAfterAnySequenceOfChanges) {
  ShowsTheFullRenderAfterAnySequenceOfChanges();
}

TEST_F(PartialRendering, RendersOnlyWhatChanged) {
  constexpr ScreenRect kCellAt3And10{10 * kGlyphWidth, 3 * kGlyphHeight, kGlyphWidth, kGlyphHeight};
  // setUp runs before the first frame and change between the first and the second. phase belongs
  // to the second frame only; the first has the default phase, with text and cursor both visible.
  // rendered must match in order as well as in content.
  struct Case {
    const char* name;
    std::function<void(Video&)> setUp;
    std::function<void(Video&)> change;
    BlinkPhase phase;
    std::vector<ScreenRect> rendered;
  };
  const std::vector<Case> cases = {
      {"one character",
       [](Video&) {},
       [](Video& v) { v.WriteCharacter(0, 3, 10, 'x', 0x1F); },
       {},
       {kCellAt3And10}},
      {"the same character again",
       [](Video& v) { v.WriteCharacter(0, 3, 10, 'x', 0x1F); },
       [](Video& v) { v.WriteCharacter(0, 3, 10, 'x', 0x1F); },
       {},
       {}},
      {"a character on a page not shown",
       [](Video&) {},
       [](Video& v) { v.WriteCharacter(1, 3, 10, 'x', 0x1F); },
       {},
       {}},
      {"the cursor's blink: its two scan lines alone",
       [](Video& v) { v.SetCursor(0, 3, 10); },
       [](Video&) {},
       BlinkPhase{true, false},
       {{10 * kGlyphWidth, 3 * kGlyphHeight + kCursorFirstScanLine, kGlyphWidth,
         kGlyphHeight - kCursorFirstScanLine}}},
      {"the cursor's blink on a blinking character",
       [](Video& v) {
         // Attribute bit 7 makes the character blink, so its whole cell changes and already
         // contains the cursor's lines: one rectangle, not two.
         v.SetCursor(0, 3, 10);
         v.WriteCharacter(0, 3, 10, 'x', 0x9F);
       },
       [](Video&) {},
       BlinkPhase{false, false},
       {kCellAt3And10}},
      {"the cursor's blink in a row with blinking text",
       [](Video& v) {
         // Areas in one row of cells join into one: the cursor in column 10 and the character in
         // column 12 give three full cells, the unchanged column 11 included.
         v.SetCursor(0, 3, 10);
         v.WriteCharacter(0, 3, 12, 'x', 0x9F);
       },
       [](Video&) {},
       BlinkPhase{false, false},
       {{10 * kGlyphWidth, 3 * kGlyphHeight, 3 * kGlyphWidth, kGlyphHeight}}},
      {"the cursor's blink, blinking text in another row",
       [](Video& v) {
         // Different rows stay apart, so the cursor keeps its narrow area of two lines, 54 and 55,
         // and the character has a cell of its own.
         v.SetCursor(0, 3, 10);
         v.WriteCharacter(0, 20, 0, 'y', 0x8F);
       },
       [](Video&) {},
       BlinkPhase{false, false},
       {{10 * kGlyphWidth, 3 * kGlyphHeight + kCursorFirstScanLine, kGlyphWidth,
         kGlyphHeight - kCursorFirstScanLine},
        {0, 20 * kGlyphHeight, kGlyphWidth, kGlyphHeight}}},
      {"the cursor moved along its row",
       [](Video& v) { v.SetCursor(0, 3, 10); },
       [](Video& v) { v.SetCursor(0, 3, 12); },
       {},
       {{10 * kGlyphWidth, 3 * kGlyphHeight, 3 * kGlyphWidth, kGlyphHeight}}},
      {"text blinking, with the cursor hidden",
       [](Video& v) {
         // With the cursor out of the way, only text is reported. Columns 0 and 5 of row 20 join
         // into an area six cells wide.
         v.SetCursorVisible(false);
         v.WriteCharacter(0, 3, 10, 'x', 0x9F);
         v.WriteCharacter(0, 20, 0, 'y', 0x8F);
         v.WriteCharacter(0, 20, 5, 'y', 0x8F);
       },
       [](Video&) {},
       BlinkPhase{false, true},
       {kCellAt3And10, {0, 20 * kGlyphHeight, 6 * kGlyphWidth, kGlyphHeight}}},
      {"one pixel written directly",
       [](Video& v) { v.SetMode(kGraphicsMode, true); },
       [](Video& v) {
         // In graphics mode the area shrinks to the pixel itself and is not widened to a cell.
         v.Graphics(0)[static_cast<std::size_t>(100 * kGraphicsWidth + 7)] = 3;
         v.Touch();
       },
       {},
       {{7, 100, 1, 1}}},
      {"a glyph in graphics",
       [](Video& v) { v.SetMode(kGraphicsMode, true); },
       [](Video& v) { v.WriteCharacter(0, 3, 10, 0xDB, 0x0F); },
       {},
       {kCellAt3And10}},
      {"the palette",
       [](Video&) {},
       [](Video& v) {
         PaletteRegisters grey{};
         // No cell changes here, only the colours the slots stand for, and that concerns the whole
         // screen.
         grey.fill(7);
         v.SetPalette(grey);
       },
       {},
       {kWholeScreen}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Video and a new PartialRenderer for each case keep one case's screen from counting as
    // the previous frame of the next.
    const auto fresh = std::make_unique<Video>();
    Video& video = *fresh;
    video.SetFont(DistinctFont());
    PartialRenderer partial{PixelLayout{}};
    c.setUp(video);
    // Nothing has been rendered yet, so the first frame must report the whole screen whatever
    // setUp did. The span does not own its rectangles, so it is compared before Update runs again.
    const auto first = partial.Update(video, {});
    EXPECT_EQ(std::vector<ScreenRect>(first.begin(), first.end()),
              std::vector<ScreenRect>{kWholeScreen});
    c.change(video);
    const auto rendered = partial.Update(video, c.phase);
    EXPECT_EQ(std::vector<ScreenRect>(rendered.begin(), rendered.end()), c.rendered);
  }
}

}  // namespace
}  // namespace bandscope
