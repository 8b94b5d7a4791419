// Key readers and line input. The readers return one-byte codes that the operations
// test: a character code in the any-key modes, else one of the codes below. An arrow's
// code is its key code, plus 64 when Caps Lock counts for it and 16 when Scroll Lock
// does (ArrowCode); the reader's mode decides which toggles count for which arrows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "machine/hardware_types.h"
#include "machine/keyboard_layout.h"
#include "screen/screen_view.h"
#include "screen/text_services.h"

namespace bandscope {

enum class Arrow : std::uint8_t {
  kUp = keycode::kUp,
  kDown = keycode::kDown,
  kLeft = keycode::kLeft,
  kRight = keycode::kRight,
};

// An arrow as a reader reports it: the arrow and the lock toggles that counted for it.
struct ArrowKey {
  Arrow arrow = Arrow::kUp;
  bool capsLock = false;
  bool scrollLock = false;

  static constexpr std::uint8_t kCapsLockOffset = 64;
  static constexpr std::uint8_t kScrollLockOffset = 16;
};

constexpr std::uint8_t ArrowCode(ArrowKey key) {
  return static_cast<std::uint8_t>(static_cast<int>(key.arrow) +
                                   (key.capsLock ? ArrowKey::kCapsLockOffset : 0) +
                                   (key.scrollLock ? ArrowKey::kScrollLockOffset : 0));
}

// The arrow whose ArrowCode is code, or nothing for a code that is no arrow's.
std::optional<ArrowKey> DecodeArrow(std::uint8_t code);

namespace key {
inline constexpr std::uint8_t kEsc = kEscCharacter;
inline constexpr std::uint8_t kEnter = kEnterCharacter;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kHelp = keycode::kH;  // H or h
inline constexpr std::uint8_t kSave = keycode::kS;  // S or s
inline constexpr std::uint8_t kUp = ArrowCode({Arrow::kUp});
inline constexpr std::uint8_t kDown = ArrowCode({Arrow::kDown});
inline constexpr std::uint8_t kLeft = ArrowCode({Arrow::kLeft});
inline constexpr std::uint8_t kRight = ArrowCode({Arrow::kRight});
// With Caps Lock on, where the mode lets it count: the large step of a cursor.
inline constexpr std::uint8_t kCapsUp = ArrowCode({Arrow::kUp, true});
inline constexpr std::uint8_t kCapsDown = ArrowCode({Arrow::kDown, true});
inline constexpr std::uint8_t kCapsLeft = ArrowCode({Arrow::kLeft, true});
inline constexpr std::uint8_t kCapsRight = ArrowCode({Arrow::kRight, true});
// A front-end's undo and redo, at the one wait that takes them.
inline constexpr std::uint8_t kUndo = keycode::kUndo;
inline constexpr std::uint8_t kRedo = keycode::kRedo;
}  // namespace key

// How many operations a front-end's undo and redo can take back and forward at the one
// wait that takes them, the main menu's. Every other wait lets them pass without a
// sound, as if they had not come.
struct UndoSteps {
  int back = 0;
  int forward = 0;
};

// The keys ReadMenuKey takes in each mode. An arrow is an arrow key without a
// character; "with Caps Lock" names the arrows Caps Lock counts for.
enum class MenuReadMode {
  kAnyKey,         // every key: its character code, 0 for a key without one
  kMenu,           // Esc, Enter, H, the four arrows
  kManualStretch,  // Esc, Enter, Space, H, S, the four arrows; Left and Right with Caps Lock
  kLinearStretch,  // Esc, Enter, Space, H, Left and Right, with Caps Lock
  kScrollText,     // Esc, Up and Down by key code alone: the keypad's 8 and 2 count too
};

// The keys ReadActionKey takes in each mode.
enum class ActionReadMode {
  kAnyKey,           // every key: its character code, 0 for a key without one
  kCursor,           // Esc, Enter, H, the four arrows with Caps Lock
  kConfirm,          // Esc, Enter, Space, H
  kCorners,          // Esc, Space, H, the four arrows with Caps Lock and Scroll Lock
  kZoomFactors,      // Esc, Enter, H, Left and Right with Caps Lock
  kHistogramCursor,  // Esc, H, Left and Right
  kMaskRange,        // Esc, Enter, H, Left and Right
};

// Reads a line into buffer[0 .. endColumn - startColumn - 1] (blank-filled), or a
// single key when startColumn = endColumn (its character code in buffer[0]). Esc
// puts 27 in buffer[0]. buffer must hold at least max(1, width) bytes.
void ReadField(int startColumn, int row, int endColumn, PageAttr pageAttr,
               std::span<std::uint8_t> buffer);

// Wait for a key the mode accepts, beeping at the others. A screen with something to
// point at passes a view of itself, published for the wait.
std::uint8_t ReadMenuKey(MenuReadMode mode);
std::uint8_t ReadActionKey(ActionReadMode mode);
// With undo given, the wait also takes the front-end's undo and redo (key::kUndo,
// key::kRedo) and publishes how many steps they have.
std::uint8_t ReadMenuKey(MenuReadMode mode, const ScreenView& view,
                         const UndoSteps* undo = nullptr);
std::uint8_t ReadActionKey(ActionReadMode mode, const ScreenView& view);

// The reader waiting for a key, for front-ends that turn a pointer into the keys of the
// screen that waits. kSingleKey is ReadField's one-key answer, kField its line input.
enum class KeyReader { kNone, kMenuKey, kActionKey, kSingleKey, kField };

struct KeyWait {
  KeyReader reader = KeyReader::kNone;
  MenuReadMode menuMode = MenuReadMode::kAnyKey;        // for kMenuKey
  ActionReadMode actionMode = ActionReadMode::kAnyKey;  // for kActionKey
  const ScreenView* view = nullptr;                     // the screen's view, if it gave one
  const UndoSteps* undo = nullptr;                      // set at the wait that takes undo and redo
};

// The wait in progress while a key source is asked for a key; reader kNone otherwise.
const KeyWait& CurrentKeyWait();

}  // namespace bandscope
