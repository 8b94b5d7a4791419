// The pointer translator: a click, right click, drag or wheel at a point of the screen
// becomes the key presses that do the same on the screen waiting for a key, so the
// program sees only keys and every screen keeps its rules, limits, beeps and help. The
// screen is known from the key wait in progress (CurrentKeyWait) and the view its
// screen published; a point that means nothing there gives no key.
//
// What each screen makes of the pointer:
// - menus: a click on an item moves the highlight there and chooses it (Enter);
//   the wheel moves the highlight;
// - the help viewer: the wheel scrolls, a click leaves;
// - waits for any key, the confirmation of a marked line or rectangle and the transect
//   graph: a click is Enter;
// - the histogram screens: a click or drag on a bin's column moves the cursor or a
//   line there (in the linear stretch the line nearer the press), in the manual stretch
//   through its slot-change jumps where they reach the bin sooner; a click on the slot
//   legend picks that slot;
// - the palette editor: a click on the slot legend picks the slot, the wheel changes
//   its colour value;
// - the cursor and zoom read-outs: a click moves the cursor onto that pixel by the
//   fewest presses of the small and Caps Lock steps;
// - area selection, transect and the ratio rectangle: a drag marks its corners, so do
//   two clicks, and both are then confirmed (Space, Enter) when the screen would
//   accept them;
// - a right click is Esc on every screen.
#pragma once

#include <optional>
#include <vector>

#include "machine/hardware_types.h"
#include "ops/pointer_shapes.h"
#include "pointer/key_sequence.h"
#include "pointer/pointer_event.h"
#include "screen/key_input.h"

namespace bandscope {

class PointerTranslator {
 public:
  // The key presses for event on the screen of wait, each with the toggles it is read
  // with; toggles are the user's, which keys other than arrows keep.
  std::vector<KeyEvent> Translate(const PointerEvent& event, const KeyWait& wait,
                                  LockToggles toggles);

 private:
  struct Point {
    int x = 0;
    int y = 0;  // a screen row, from 1
  };

  void MarkArea(KeySequence& keys, const PointerEvent& event, const MarkedCorners& marked);

  // Area selection by two clicks: the first click's point until the second comes.
  std::optional<Point> firstCorner_;
  // While a drag is held: whether it moves the linear stretch's right line.
  std::optional<bool> heldRightLine_;
};

}  // namespace bandscope
