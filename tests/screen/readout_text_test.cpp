#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/graphics_services.h"
#include "screen/text_services.h"
#include "screen_fixture.h"

namespace bandscope::testing {
namespace {

// Every glyph different from every other, so a cell left with the wrong character shows.
Font DistinctFont() {
  Font font{};
  for (int c = 0; c < 256; ++c) {
    for (int y = 0; y < kGlyphHeight; ++y) {
      font.rows[c][y] = static_cast<std::uint8_t>(c * 37 + y * 11 + (c >> 3));
    }
  }
  return font;
}

// Everything a later read of the video can see: both graphics pages with their text
// layers, the eight text pages and the cursors.
struct VideoState {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> cells;
  std::vector<int> cursors;
  friend bool operator==(const VideoState&, const VideoState&) = default;
};

void AddLayers(VideoState& state, int pages) {
  const Video& video = TheMachine().video;
  for (int page = 0; page < pages; ++page) {
    for (int row = 0; row < kTextRows; ++row) {
      for (int column = 0; column < kTextColumns; ++column) {
        state.cells.push_back(video.Cell(page, row, column).character);
        state.cells.push_back(video.Cell(page, row, column).attribute);
      }
    }
  }
}

// Ends in text mode: leaving graphics mode is what shows the text pages.
VideoState CaptureVideo() {
  Video& video = TheMachine().video;
  VideoState state;
  SetVideoModeKeep(kGraphicsMode);
  for (int page = 0; page < kGraphicsPages; ++page) {
    state.pixels.insert(state.pixels.end(), video.Graphics(page).begin(),
                        video.Graphics(page).end());
  }
  AddLayers(state, kGraphicsPages);
  SetVideoModeKeep(kTextMode);
  AddLayers(state, kTextPages);
  for (int page = 0; page < kTextPages; ++page) {
    state.cursors.push_back(video.Cursor(page).row);
    state.cursors.push_back(video.Cursor(page).column);
  }
  return state;
}

using Writer = std::function<void(std::string_view text, int row, int column, PageAttr)>;

// A read-out's life on a screen: values that change in some digits, the same value
// again, pixels and cells changed under it by other writers, another attribute, another
// page, glyphs by exclusive-or, a text that runs into the next row, text mode.
void PlayReadoutSession(const Writer& write) {
  const PageAttr chart = MakePageAttr(kChartPage, 7);
  // In text mode the graphics pages show nothing of what is written; the same
  // characters come again in graphics mode below over blank pixels.
  write("55", 4, 4, MakePageAttr(kImagePage, 7));
  write("55", 4, 4, MakePageAttr(kImagePage, 7));
  SetVideoMode(kGraphicsMode);
  write("123", 23, 21, chart);
  write("124", 23, 21, chart);
  write("124", 23, 21, chart);
  PlotPixel(kChartPage, 21 * 8 + 3, 80 * (23 * 14 + 5), 9);  // over the '1'
  write("124", 23, 21, chart);
  ClearWindow(WindowSpec{kChartPage, 22, 23, 22, 23, 0x05});  // blanks the '2'
  write("124", 23, 21, chart);
  WriteString(kKeepCursor, "9", 23, 23, 1, chart);  // another writer's '9' over the '4'
  write("124", 23, 21, chart);
  WriteString(kKeepCursor, "4", 23, 23, 1, MakePageAttr(kChartPage, 0x0C));
  write("124", 23, 21, chart);
  write("124", 23, 21, MakePageAttr(kChartPage, 0x0F));
  write("124", 23, 21, MakePageAttr(kImagePage, 7));
  write("  7", 23, 21, chart);
  write("  7", 23, 21, chart);
  WriteString(kKeepCursor, "7", 23, 23, 1, MakePageAttr(kChartPage, 0x37));  // same pixels
  write("  7", 23, 21, chart);
  write("12", 10, 5, MakePageAttr(kChartPage, 0x8E));
  write("12", 10, 5, MakePageAttr(kChartPage, 0x8E));
  write("1234567", 3, 77, chart);
  write("1234567", 3, 77, chart);
  write("999", 24, 78, chart);
  WriteString(kKeepCursor, "55", 4, 4, 2, MakePageAttr(kImagePage, 7));
  TheMachine().video.Graphics(kImagePage).fill(0);
  write("55", 4, 4, MakePageAttr(kImagePage, 7));
  write("56", 10, 4, MakePageAttr(kImagePage, 7));
}

class ReadoutTextTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    saved_ = video().GlyphFont();
    video().SetFont(DistinctFont());
  }
  void TearDown() override { video().SetFont(saved_); }
  Font saved_;
};

TEST_F(ReadoutTextTest, LeavesTheVideoExactlyAsWritingEveryCharacterDoes) {
  ReadoutText readout;
  PlayReadoutSession([&](std::string_view text, int row, int column, PageAttr pageAttr) {
    readout.Write(text, row, column, pageAttr);
  });
  const VideoState withReadout = CaptureVideo();

  ResetMachine();
  video().SetFont(DistinctFont());
  PlayReadoutSession([](std::string_view text, int row, int column, PageAttr pageAttr) {
    WriteString(kKeepCursor, text, row, column, static_cast<int>(text.size()), pageAttr);
  });
  EXPECT_TRUE(withReadout == CaptureVideo());
}

// What is left alone is no change to the picture, so a window need not redraw it.
TEST_F(ReadoutTextTest, TheSameValueAgainChangesNothingAndANewDigitChangesTheScreen) {
  SetVideoMode(kGraphicsMode);
  ReadoutText readout;
  const PageAttr chart = MakePageAttr(kChartPage, 7);
  readout.Write("123", 23, 21, chart);
  const std::uint64_t shown = video().Generation();
  readout.Write("123", 23, 21, chart);
  EXPECT_EQ(video().Generation(), shown);
  readout.Write("124", 23, 21, chart);
  EXPECT_GT(video().Generation(), shown);
  EXPECT_EQ(Text(kChartPage, 23, 21, 3), "124");
}

}  // namespace
}  // namespace bandscope::testing
