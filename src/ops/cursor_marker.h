// The markers drawn over the picture: the cross cursor, the corner markers of area
// selection and the zoom cursor. A marker saves every pixel it covers and gives each
// one back when erased; arm pixels that would leave the page are skipped.
#pragma once

#include <array>
#include <cstdint>

#include "screen/screen_view.h"
#include "state/app_state.h"

namespace bandscope {

using RowOffsets = decltype(AppState::rowOffsets);

// Marker kinds: a cross of 11 x 11 pixels centred on the point, or an L of two arms of
// 6 pixels starting at the point.
inline constexpr int kMarkerCross = 1;
inline constexpr int kMarkerCorner = 2;
inline constexpr int kMarkerArmPixels = 11;
inline constexpr int kMarkerColour = 14;

// Marker actions.
inline constexpr int kMarkerDraw = 0;
inline constexpr int kMarkerMove = 1;
inline constexpr int kMarkerErase = -1;

// Arm directions: the first corner's L points right and down, the second's left and up.
inline constexpr int kArmsForward = 1;
inline constexpr int kArmsBackward = -1;

// Where a marker is drawn and the colours its horizontal and vertical arms covered.
struct MarkerState {
  int drawnX = 0;
  int drawnY = 0;
  std::array<std::uint8_t, kMarkerArmPixels> savedRow{};
  std::array<std::uint8_t, kMarkerArmPixels> savedColumn{};
};

// Draws the marker on page at pixel column x, screen row y (1-based) with the contrast
// rule, saving the covered colours; the drawn position becomes (x, y).
void DrawMarker(int page, const RowOffsets& rowOffsets, int x, int y, int kind, int direction,
                MarkerState& marker);
// Gives back every pixel the last DrawMarker covered.
void EraseMarker(int page, const RowOffsets& rowOffsets, int kind, int direction,
                 const MarkerState& marker);

// True when (x, y) lies on the displayed pixels (lines and pixels: the displayed part's
// size); otherwise the first coordinate found outside goes back to the drawn position.
bool ConfineCursor(const DisplayArea& area, int& x, int& y, int drawnX, int drawnY, int lines,
                   int pixels);
// False when the displayed part holds no pixel at all.
bool HasDisplayedPixels(const DisplayArea& area);
// The displayed pixels on the screen: the box a cursor or corner may stand in.
ScreenBox DisplayedPixels(const DisplayArea& area);
// Moves (x, y) onto the nearest displayed pixel; the area must have one.
void ClampToDisplayed(const DisplayArea& area, int& x, int& y);

// The first corner's marker and the readout cursor on page 1 (arms right and down) and
// the second corner's marker (arms left and up). Actions: draw at (x, y); erase; move:
// beep and put the moved coordinate back when (x, y) is off the displayed pixels,
// otherwise erase and draw at (x, y).
void CursorMarker(const RowOffsets& rowOffsets, const DisplayArea& area, int& x, int& y,
                  MarkerState& marker, int action, int kind);
void SecondCornerMarker(const RowOffsets& rowOffsets, const DisplayArea& area, int& x, int& y,
                        MarkerState& marker, int action, int kind);

}  // namespace bandscope
