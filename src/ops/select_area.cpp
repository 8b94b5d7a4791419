#include "ops/select_area.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "help/help_topics.h"
#include "machine/video.h"
#include "ops/confirm_selection.h"
#include "ops/cursor_marker.h"
#include "ops/operation_help.h"
#include "ops/pointer_shapes.h"
#include "ops/zoom_figures.h"
#include "screen/graphics_services.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr std::int16_t kAreaModeRatioSquare = 4;
// Area mode m (from 1) shows the m-th topic from the transect line's.
constexpr int kHelpTopicBase = HelpTopicNamed("Transect: placing the line") - 1;
// The scattergram square that band ratio marks its rectangle on.
constexpr DisplayArea kScatterSquare = {1, 256, 1, 256, 191, 31, 0, 0};

struct ArrowMove {
  bool secondCorner = false;
  int dx = 0;
  int dy = 0;
};

// A marking arrow as a corner move: Scroll Lock picks the second corner, Caps Lock the
// large step.
std::optional<ArrowMove> MoveOf(std::uint8_t code) {
  const std::optional<ArrowKey> arrow = DecodeArrow(code);
  if (!arrow) return std::nullopt;
  const int step = arrow->capsLock ? kCornerLargeStep : 1;
  ArrowMove move{.secondCorner = arrow->scrollLock};
  switch (arrow->arrow) {
    case Arrow::kUp: move.dy = -step; break;
    case Arrow::kDown: move.dy = step; break;
    case Arrow::kLeft: move.dx = -step; break;
    case Arrow::kRight: move.dx = step; break;
  }
  return move;
}

// The two corner markers. The second is always drawn after the first, so the first is
// moved from under it and every pixel they share gets its own colour back.
class CornerMarkers {
 public:
  CornerMarkers(AppState& state, int kind, SelectionCorners& corners)
      : state_(state), kind_(kind), c_(corners) {
    CursorMarker(state_.rowOffsets, state_.displayArea, c_.x1, c_.y1, first_, kMarkerDraw, kind_);
    SecondCornerMarker(state_.rowOffsets, state_.displayArea, c_.x2, c_.y2, second_, kMarkerDraw,
                       kind_);
  }

  void MoveFirst() {
    SecondCornerMarker(state_.rowOffsets, state_.displayArea, c_.x2, c_.y2, second_, kMarkerErase,
                       kind_);
    CursorMarker(state_.rowOffsets, state_.displayArea, c_.x1, c_.y1, first_, kMarkerMove, kind_);
    SecondCornerMarker(state_.rowOffsets, state_.displayArea, c_.x2, c_.y2, second_, kMarkerDraw,
                       kind_);
  }

  void MoveSecond() {
    SecondCornerMarker(state_.rowOffsets, state_.displayArea, c_.x2, c_.y2, second_, kMarkerMove,
                       kind_);
  }

  void Erase() {
    SecondCornerMarker(state_.rowOffsets, state_.displayArea, c_.x2, c_.y2, second_, kMarkerErase,
                       kind_);
    CursorMarker(state_.rowOffsets, state_.displayArea, c_.x1, c_.y1, first_, kMarkerErase, kind_);
  }

 private:
  AppState& state_;
  int kind_;
  SelectionCorners& c_;
  MarkerState first_;
  MarkerState second_;
};

// The marker loop; returns the corners to write to areaRect, or nothing after Esc.
std::optional<SelectionCorners> MarkArea(AppState& state, std::int16_t areaMode, int kind,
                                         const ScreenView* within, bool& areaSelected) {
  SelectionCorners c{state.areaRect.x1, state.areaRect.y1, state.areaRect.x2, state.areaRect.y2};
  // Corners left off the displayed pixels (an image of fewer than 3 lines puts them one
  // row above it) would be read and drawn outside the image.
  ClampToDisplayed(state.displayArea, c.x1, c.y1);
  ClampToDisplayed(state.displayArea, c.x2, c.y2);
  std::optional<ZoomFigures> figures;
  if (areaMode == kAreaModeZoom) figures.emplace(c);
  CornerMarkers markers(state, kind, c);
  int transectCount = 0;

  for (;;) {
    const ShapeView<MarkedCorners> view({.kind = kind,
                                         .corners = c,
                                         .bounds = DisplayedPixels(state.displayArea),
                                         .within = within});
    const std::uint8_t code = ReadActionKey(ActionReadMode::kCorners, view);
    bool firstMoved = false;
    if (code == key::kEsc) {
      markers.Erase();
      return std::nullopt;
    }
    if (code == key::kSpace) {
      const int n = std::max(std::abs(c.x1 - c.x2), std::abs(c.y1 - c.y2));
      const Confirmation answer = ConfirmSelection(state, c, kind, n, transectCount);
      if (answer.accepted || answer.quit) {
        markers.Erase();
        areaSelected = answer.accepted && kind == kKindRectangle;
        return c;
      }
      continue;
    }
    if (code == key::kHelp) {
      ShowOperationHelp(areaMode + kHelpTopicBase, state.palette);
    } else if (const auto move = MoveOf(code)) {
      if (move->secondCorner) {
        c.x2 += move->dx;
        c.y2 += move->dy;
      } else {
        c.x1 += move->dx;
        c.y1 += move->dy;
        firstMoved = true;
      }
    }
    if (firstMoved) {
      markers.MoveFirst();
    } else {
      markers.MoveSecond();
    }
    if (figures) figures->Update(c);
  }
}

}  // namespace

bool SelectArea(AppState& state, std::int16_t areaMode, const ScreenView* within) {
  bool areaSelected = false;
  const int kind = areaMode == kAreaModeTransect ? kKindLine : kKindRectangle;
  SetVideoModeKeep(kGraphicsMode);
  SetDisplayPage(kImagePage);
  SetPalette(state.palette);
  const DisplayArea savedArea = state.displayArea;
  if (areaMode == kAreaModeRatioSquare) {
    state.displayArea.firstLine = kScatterSquare.firstLine;
    state.displayArea.lastLine = kScatterSquare.lastLine;
    state.displayArea.firstPixel = kScatterSquare.firstPixel;
    state.displayArea.lastPixel = kScatterSquare.lastPixel;
    state.displayArea.areaLeft = kScatterSquare.areaLeft;
    state.displayArea.areaTop = kScatterSquare.areaTop;
  }
  if (!HasDisplayedPixels(state.displayArea)) {
    Beep();
    state.displayArea = savedArea;
    return false;
  }
  if (const auto corners = MarkArea(state, areaMode, kind, within, areaSelected)) {
    state.areaRect = {
        static_cast<std::int16_t>(corners->x1), static_cast<std::int16_t>(corners->y1),
        static_cast<std::int16_t>(corners->x2), static_cast<std::int16_t>(corners->y2)};
  }
  ClearStatusLines();
  state.displayArea = savedArea;
  return areaSelected;
}

}  // namespace bandscope
