/*
 * Makes random but plausible keys for the program. The screen is first sorted into a kind by its
 * mode, cursor and prompt text, and the planner then draws keys with weights suited to that kind
 * and appends them to a queue. All draws come from one generator, so each one shifts those that
 * follow. Keys can also be turned back into script text, so that a run can be written down.
 */
#include "random_keys.h"

#include <array>
#include <utility>

#include "frontend/script/key_script.h"
#include "machine/cp437.h"

namespace bandscope::soak {
namespace {

constexpr std::uint8_t kEscChar = 27;
constexpr KeyPress kEsc{kEscChar, keycode::kEsc};
constexpr KeyPress kEnter{'\r', keycode::kEnter};
constexpr KeyPress kSpace{' ', keycode::kSpace};
constexpr KeyPress kBackspace{'\b', keycode::kBackspace};
constexpr KeyPress kUp{0, keycode::kUp};
constexpr KeyPress kDown{0, keycode::kDown};
constexpr KeyPress kLeft{0, keycode::kLeft};
constexpr KeyPress kRight{0, keycode::kRight};
// ScriptTextOf finds the names of these keys by position, so its list of names must keep the same
// order.
constexpr std::array kEditingKeys{KeyPress{0, keycode::kHome}, KeyPress{0, keycode::kEnd},
                                  KeyPress{0, keycode::kPgUp}, KeyPress{0, keycode::kPgDn},
                                  KeyPress{0, keycode::kIns},  KeyPress{0, keycode::kDel}};
constexpr int kFunctionKeyCount = 10;
constexpr int kFieldColumns = 80;

// The letters some screens answer to (X/Y components, c for the cursor colour, ...).
constexpr std::string_view kAnswerLetters = "yYnNxXcCsSqQ0123456789+-hH";

struct NamedText {
  KeyPress key;
  std::string_view text;
};
constexpr NamedText kNamedTexts[] = {
    {kEsc, "<Esc>"},        {kEnter, "<Enter>"},    {kBackspace, "<Backspace>"}, {kUp, "<Up>"},
    {kDown, "<Down>"},      {kLeft, "<Left>"},      {kRight, "<Right>"},         {kSpace, " "},
    {kUndoPress, "<Undo>"}, {kRedoPress, "<Redo>"},
};

// Reads the displayed page and always gives 80 characters, so a prompt can be searched for as
// plain text.
std::string RowText(const Video& video, int row) {
  std::string text(kFieldColumns, ' ');
  for (int column = 0; column < kFieldColumns; ++column) {
    text[column] = static_cast<char>(video.Cell(video.DisplayedPage(), row, column).character);
  }
  return text;
}

}  // namespace

// Prompts are looked for only in text mode with a visible cursor. Graphics mode counts as a
// picture even if the cursor shows, and a hidden cursor in text mode means a menu.
ScreenKind CurrentScreenKind(const Video& video) {
  if (!video.CursorVisible() || video.IsGraphics()) {
    return video.IsGraphics() ? ScreenKind::kPicture : ScreenKind::kMenu;
  }
  const std::string row = RowText(video, video.Cursor(video.DisplayedPage()).row);
  if (row.find("[y/n]") != std::string::npos || row.find("[X/Y]") != std::string::npos) {
    return ScreenKind::kQuestion;
  }
  // This test must come before the next one, because "Enter a filename" also contains "filename"
  // and a save prompt would otherwise be taken for a load prompt.
  if (row.find("Enter a filename") != std::string::npos) return ScreenKind::kSaveName;
  if (row.find("filename") != std::string::npos) return ScreenKind::kLoadName;
  // The multi-image prompts put "Enter the filename of ..." on the row above the field.
  const int above = video.Cursor(video.DisplayedPage()).row - 1;
  // The check on above covers a cursor in row 0, which has no row over it.
  if (above >= 0 && RowText(video, above).find("filename") != std::string::npos) {
    return ScreenKind::kLoadName;
  }
  return ScreenKind::kOtherField;
}

// The same start value, name lists and sequence of calls give the same keys with one standard
// library. The results of uniform_int_distribution may differ between libraries.
KeyPlanner::KeyPlanner(std::uint64_t start, std::vector<std::string> loadNames,
                       std::vector<std::string> saveNames)
    : random_(start), loadNames_(std::move(loadNames)), saveNames_(std::move(saveNames)) {
}

// Both ends are included, and low must not exceed high. Callers that pass size() - 1 therefore
// need a list with at least one entry.
std::uint64_t KeyPlanner::Between(std::uint64_t low, std::uint64_t high) {
  return std::uniform_int_distribution<std::uint64_t>(low, high)(random_);
}

// Returns the index of a weight, chosen in proportion to it. With {6, 2, 1} the draw is 0 to 8: a
// draw of 7 passes the 6, leaves 1, and falls within the 2, giving index 1. A weight of 0 is never
// chosen, but the sum must be above 0.
int KeyPlanner::Pick(std::initializer_list<int> weights) {
  int total = 0;
  for (const int weight : weights) total += weight;
  auto draw = static_cast<int>(Between(0, static_cast<std::uint64_t>(total - 1)));
  int index = 0;
  for (const int weight : weights) {
    if (draw < weight) break;
    draw -= weight;
    ++index;
  }
  return index;
}

void KeyPlanner::Type(const std::string& text, std::deque<KeyPress>& keys) {
  for (const char c : text) keys.push_back(KeyPressForCharacter(static_cast<std::uint8_t>(c)));
}

// Any key at all: a character of the whole code page, an editing or function key.
KeyPress KeyPlanner::AnyKey() {
  // Of nine draws on average, six give a character, two an editing key and one a function key from
  // F1 to F10.
  switch (Pick({6, 2, 1})) {
    case 0: return KeyPressForCharacter(static_cast<std::uint8_t>(Between(0, 255)));
    case 1: return kEditingKeys[Between(0, kEditingKeys.size() - 1)];
    default:
      return KeyPress{0,
                      static_cast<std::uint8_t>(keycode::kF1 + Between(0, kFunctionKeyCount - 1))};
  }
}

// Keys are added at the end of the queue and what is already there stays. A toggle may change even
// when the plan then ends early with undo or redo.
void KeyPlanner::Plan(ScreenKind kind, std::deque<KeyPress>& keys, LockToggles& toggles) {
  // The locks change now and then on every screen; most screens ignore them.
  switch (Pick({94, 3, 2, 1})) {
    case 1: toggles.caps = !toggles.caps; break;
    case 2: toggles.scroll = !toggles.scroll; break;
    case 3: toggles.num = !toggles.num; break;
    default: break;
  }
  // Undo and redo now and then on every screen, where they must do nothing, and more
  // often at the menus, where the main menu's puts a kept state back.
  if (Pick({kind == ScreenKind::kMenu ? 12 : 2, 100}) == 0) {
    // This branch is taken in 12 of 112 plans at a menu and in 2 of 102 elsewhere. Undo then comes
    // twice as often as redo.
    keys.push_back(Pick({2, 1}) == 0 ? kUndoPress : kRedoPress);
    return;
  }
  const auto letter = [&] {
    return KeyPressForCharacter(
        static_cast<std::uint8_t>(kAnswerLetters[Between(0, kAnswerLetters.size() - 1)]));
  };
  switch (kind) {
    case ScreenKind::kMenu: {
      static constexpr std::array kMenuKeys{kDown, kUp, kRight, kLeft, kEnter, kEsc, kSpace};
      // The first seven weights belong to kMenuKeys in its order, then come a letter and a random
      // key. Esc has only 2 of 95, since it ends the program from the main menu and would cut runs
      // short.
      const int choice = Pick({26, 12, 8, 6, 30, 2, 3, 5, 3});
      if (choice < static_cast<int>(kMenuKeys.size())) {
        keys.push_back(kMenuKeys[choice]);
      } else {
        keys.push_back(choice == 7 ? letter() : AnyKey());
      }
      break;
    }
    case ScreenKind::kQuestion:
      switch (Pick({35, 30, 10, 15, 10})) {
        case 0: Type(Between(0, 1) ? "y" : "Y", keys); break;
        case 1: Type(Between(0, 1) ? "n" : "N", keys); break;
        case 2: keys.push_back(kEsc); break;
        case 3: keys.push_back(letter()); break;
        default: keys.push_back(AnyKey()); break;
      }
      break;
    case ScreenKind::kLoadName:
    case ScreenKind::kSaveName: {
      const auto& names = kind == ScreenKind::kLoadName ? loadNames_ : saveNames_;
      // Random characters only where nothing is written: the saves keep to their names,
      // so that the folder stays small.
      switch (Pick({80, 8, kind == ScreenKind::kLoadName ? 12 : 0})) {
        case 0:
          // The name list must not be empty here: size() - 1 would wrap around to a huge index.
          Type(names[Between(0, names.size() - 1)], keys);
          keys.push_back(kEnter);
          break;
        case 1: keys.push_back(kEsc); break;
        default:
          // Up to 40 keys are typed, about a quarter of them Backspace, so the field is both
          // filled and emptied. With n at 0 only Enter is sent.
          for (auto n = Between(0, 40); n > 0; --n) {
            keys.push_back(Pick({6, 1, 1}) == 0 ? AnyKey() : kBackspace);
          }
          keys.push_back(kEnter);
          break;
      }
      break;
    }
    case ScreenKind::kOtherField:
      switch (Pick({40, 20, 15, 10, 15})) {
        case 0:
          Type(std::to_string(Between(0, 300)), keys);
          keys.push_back(kEnter);
          break;
        case 1: keys.push_back(letter()); break;
        case 2: keys.push_back(kEnter); break;
        case 3: keys.push_back(kEsc); break;
        default: keys.push_back(AnyKey()); break;
      }
      break;
    case ScreenKind::kPicture: {
      static constexpr std::array kPictureKeys{kLeft, kRight, kUp, kDown, kEnter, kSpace, kEsc};
      // The first seven weights follow kPictureKeys, with the four arrows in front because the
      // repeat below tests for choice < 4. One arrow choice in four becomes a run of 2 to 60
      // presses.
      const int choice = Pick({12, 12, 12, 12, 12, 8, 5, 8, 7, 4});
      if (choice < static_cast<int>(kPictureKeys.size())) {
        // Runs of one arrow reach the edges of the image and the screen.
        const auto repeat = choice < 4 && Pick({3, 1}) == 1 ? Between(2, 60) : 1;
        for (std::uint64_t i = 0; i < repeat; ++i) keys.push_back(kPictureKeys[choice]);
      } else if (choice == 7) {
        keys.push_back(letter());
      } else if (choice == 8) {
        keys.push_back(AnyKey());
      } else {
        keys.push_back(kEditingKeys[Between(0, kEditingKeys.size() - 1)]);
      }
      break;
    }
  }
}

// The tests go from special to general: named keys, editing keys, function keys, then characters.
// A key must match in both character and key code to get a name.
std::string ScriptTextOf(KeyPress key) {
  for (const NamedText& named : kNamedTexts) {
    if (named.key == key) return std::string(named.text);
  }
  static constexpr std::string_view kEditingNames[] = {"Home", "End", "PgUp", "PgDn", "Ins", "Del"};
  for (std::size_t i = 0; i < kEditingKeys.size(); ++i) {
    if (kEditingKeys[i] == key) return "<" + std::string(kEditingNames[i]) + ">";
  }
  if (key.charCode == 0 && key.keyCode >= keycode::kF1 &&
      key.keyCode < keycode::kF1 + kFunctionKeyCount) {
    // The number counts from 1, so the key code kF1 + 2 gives <F3>.
    return "<F" + std::to_string(key.keyCode - keycode::kF1 + 1) + ">";
  }
  // The script uses < to open a key name, so the character itself needs a name of its own.
  if (key.charCode == '<') return "<Lt>";
  // Printable characters, and those of the code page's upper half, type themselves.
  if (KeyPressForCharacter(key.charCode) == key && key.charCode >= ' ' && key.charCode != 127) {
    // Characters below 128 are one byte in the script. The upper half goes through Unicode, so the
    // block 0xDB becomes the three UTF-8 bytes of U+2588.
    return key.charCode < 128 ? std::string(1, static_cast<char>(key.charCode))
                              : EncodeUtf8(Cp437ToUnicode(key.charCode));
  }
  // What has no script form is written with both numbers, so that no key is lost from the text.
  return "<# char " + std::to_string(key.charCode) + " key " + std::to_string(key.keyCode) + ">";
}

}  // namespace bandscope::soak
