/*
 * Keeps a rendered picture of the screen in pixels_ current by redrawing only what differs from
 * the previous frame. Update compares the video's generation counters, the blink phase and the
 * cursor with the values saved last time, and derives at most one rectangle per text row, or the
 * whole screen. Each rectangle is rendered and then passed to Remember, which copies its cells or
 * palette slots into the shown copies. Those copies must describe what pixels_ holds, since the
 * next comparison relies on them.
 */
#include "frontend/render/partial_renderer.h"

#include <algorithm>
#include <cstring>

#include "machine/hardware_types.h"

namespace bandscope {
namespace {

// The columns [first, end) of a cell row that need rendering, grown one cell at a time.
struct ColumnSpan {
  // An empty span is inverted, first above end, so the first Add sets both ends. Adding 5 and then
  // 9 gives [5, 10), which takes in the columns between.
  int first = kTextColumns;
  int end = 0;
  void Add(int column) {
    first = std::min(first, column);
    end = std::max(end, column + 1);
  }
  ScreenRect Area(int row) const {
    if (first >= end) return {};
    return {first * kGlyphWidth, row * kGlyphHeight, (end - first) * kGlyphWidth, kGlyphHeight};
  }
};

bool SameCell(const TextCell& a, const TextCell& b) {
  return a.character == b.character && a.attribute == b.attribute;
}

}  // namespace

PartialRenderer::PartialRenderer(PixelLayout layout) : layout_(layout), pixels_(kScreenPixels) {
}

// A cursor that is not shown gives the same default value wherever it stands, so moving it causes
// no redraw. One outside the screen keeps its position but has drawn false, which ChangedTextArea
// skips.
PartialRenderer::Cursor PartialRenderer::DrawnCursor(const Video& video, BlinkPhase phase) {
  if (video.IsGraphics() || !video.CursorVisible() || !phase.cursorVisible) return {};
  const CursorPosition at = video.Cursor(video.DisplayedPage());
  const bool onScreen =
      at.row >= 0 && at.row < kTextRows && at.column >= 0 && at.column < kTextColumns;
  return {onScreen, at};
}

// The returned span views rendered_, which the next call clears, so it must be used before then.
std::span<const ScreenRect> PartialRenderer::Update(const Video& video, BlinkPhase phase) {
  rendered_.clear();
  const Cursor cursor = DrawnCursor(video, phase);
  // The row path below notices only row writes, blinking and the cursor; a change that affects the
  // picture in another way has to arrive through PictureGeneration.
  if (!shown_ || video.PictureGeneration() != shownPictureGeneration_) {
    RenderWhole(video, phase);
  } else {
    const bool blinkFlipped =
        !video.IsGraphics() && phase.blinkingTextVisible != shownPhase_.blinkingTextVisible;
    for (int row = 0; row < kTextRows; ++row) {
      // A newer generation says only that the row was written, perhaps with the same content; the
      // comparison then yields an empty area and nothing is drawn.
      const bool written = video.RowGeneration(row) > shownGeneration_;
      ScreenRect area;
      if (video.IsGraphics()) {
        if (written) area = ChangedGraphicsArea(video, row);
      } else {
        area = ChangedTextArea(video, row, written, blinkFlipped, cursor);
      }
      if (area.w == 0) continue;
      RenderScreenArea(video, phase, layout_, area, pixels_);
      Remember(video, area);
      rendered_.push_back(area);
    }
  }
  // Saved even when no area was drawn, so that the next call measures its changes from this frame.
  shown_ = true;
  shownGeneration_ = video.Generation();
  shownPictureGeneration_ = video.PictureGeneration();
  shownPhase_ = phase;
  shownCursor_ = cursor;
  return rendered_;
}

void PartialRenderer::RenderWhole(const Video& video, BlinkPhase phase) {
  RenderScreenArea(video, phase, layout_, kWholeScreen, pixels_);
  Remember(video, kWholeScreen);
  rendered_.push_back(kWholeScreen);
}

ScreenRect PartialRenderer::ChangedTextArea(const Video& video, int row, bool written,
                                            bool blinkFlipped, const Cursor& cursor) const {
  const int page = video.DisplayedPage();
  ColumnSpan span;
  if (written) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = video.Cell(page, row, column);
      const bool changed = !SameCell(cell, shownCells_[row * kTextColumns + column]);
      // A blinking cell looks different after a flip although its character and attribute are the
      // same, so comparing cells is not enough.
      if (changed || (blinkFlipped && Attribute{cell.attribute}.Blinks())) span.Add(column);
    }
  } else if (blinkFlipped && shownRowBlinks_[row]) {
    // A row not written since the last frame still holds the cells that frame showed.
    for (int column = 0; column < kTextColumns; ++column) {
      if (Attribute{shownCells_[row * kTextColumns + column].attribute}.Blinks()) span.Add(column);
    }
  }
  ColumnSpan cursorSpan;
  if (!(cursor == shownCursor_)) {
    // Both the old and the new position need drawing, one to remove the cursor and one to show it.
    // A move from column 3 to 7 within a row gives the span [3, 8).
    for (const Cursor& c : {shownCursor_, cursor}) {
      if (c.drawn && c.at.row == row) cursorSpan.Add(c.at.column);
    }
  }
  // Holds only for exactly one cursor column; an empty cursorSpan fails because its end lies below
  // its first.
  if (span.first >= span.end && cursorSpan.end == cursorSpan.first + 1) {
    // The cursor shown or hidden in a cell that did not change itself: only its scan
    // lines differ, the few pixels a waiting prompt's blink costs.
    ScreenRect area = cursorSpan.Area(row);
    // The top moves down by as much as the height shrinks, so the bottom edge stays that of the
    // cell.
    area.y += kCursorFirstScanLine;
    area.h -= kCursorFirstScanLine;
    return area;
  }
  if (cursorSpan.first < cursorSpan.end) {
    // Adding the two outer columns is enough, as a span covers everything between them; end is
    // exclusive, hence the - 1.
    span.Add(cursorSpan.first);
    span.Add(cursorSpan.end - 1);
  }
  return span.Area(row);
}

// Returns the bounding box of the changed pixels within the scan lines of one text row. Changes at
// x 10 on one line and x 200 on another give left 10 and right 201.
ScreenRect PartialRenderer::ChangedGraphicsArea(const Video& video, int row) const {
  const GraphicsPage& page = video.Graphics(video.DisplayedPage());
  int left = kGraphicsWidth;
  int right = 0;
  int top = -1;
  int bottom = 0;
  for (int y = row * kGlyphHeight; y < (row + 1) * kGlyphHeight; ++y) {
    const std::uint8_t* now = page.data() + y * kGraphicsWidth;
    const std::uint8_t* shown = shownSlots_.data() + y * kGraphicsWidth;
    const auto first = std::mismatch(now, now + kGraphicsWidth, shown).first;
    if (first == now + kGraphicsWidth) continue;
    // Searches from the right-hand end. base() points one past the element the reverse iterator
    // refers to, so last is exclusive: a single change at x 5 gives first 5, last 6 and width 1.
    const auto last =
        std::mismatch(std::reverse_iterator(now + kGraphicsWidth), std::reverse_iterator(now),
                      std::reverse_iterator(shown + kGraphicsWidth))
            .first.base();
    left = std::min(left, static_cast<int>(first - now));
    right = std::max(right, static_cast<int>(last - now));
    if (top < 0) top = y;
    bottom = y + 1;
  }
  if (top < 0) return {};
  return {left, top, right - left, bottom - top};
}

void PartialRenderer::Remember(const Video& video, ScreenRect area) {
  const int page = video.DisplayedPage();
  if (video.IsGraphics()) {
    const GraphicsPage& slots = video.Graphics(page);
    for (int y = area.y; y < area.y + area.h; ++y) {
      // Both buffers have the same layout, so one offset serves the source and the copy.
      const std::size_t start = static_cast<std::size_t>(y * kGraphicsWidth + area.x);
      std::memcpy(shownSlots_.data() + start, slots.data() + start,
                  static_cast<std::size_t>(area.w));
    }
    return;
  }
  // Text areas are whole cells, or a cursor's scan lines in one cell.
  const int endRow = (area.y + area.h + kGlyphHeight - 1) / kGlyphHeight;
  // A cursor area starts inside its cell and ends at the cell's bottom edge: for row 2 the
  // division still gives 2 and endRow is 3, so that cell is visited.
  for (int row = area.y / kGlyphHeight; row < endRow; ++row) {
    for (int column = area.x / kGlyphWidth; column < (area.x + area.w) / kGlyphWidth; ++column) {
      shownCells_[row * kTextColumns + column] = video.Cell(page, row, column);
    }
    // Worked out from the whole row, not just the copied columns, because a cell outside the area
    // may still blink.
    shownRowBlinks_[row] = ShownRowBlinks(row);
  }
}

bool PartialRenderer::ShownRowBlinks(int row) const {
  const auto* first = shownCells_.data() + row * kTextColumns;
  return std::any_of(first, first + kTextColumns,
                     [](const TextCell& cell) { return Attribute{cell.attribute}.Blinks(); });
}

}  // namespace bandscope
