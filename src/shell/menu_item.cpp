// Each pop-up sits at one of nine fixed positions over the menu and hides the items of
// two rows; closing it rewrites those four items, the chosen one highlighted.
#include "shell/menu_item.h"

#include <array>
#include <span>
#include <string_view>

#include "files/load_file.h"
#include "files/save_file.h"
#include "screen/answers.h"
#include "screen/key_input.h"
#include "screen/text_services.h"
#include "shell/menu_screen.h"
#include "shell/operation_table.h"
#include "shell/submenus.h"

namespace bandscope {

namespace {

constexpr int kTextColumn = 17;
constexpr int kMessageWidth = 45;
constexpr int kAnswerColumn = 54;
constexpr int kLoadInputColumn = 33;
constexpr std::string_view kLoadPrompt = "Enter filename:                               ";
constexpr std::string_view kNoBanner = "                                             ";
static_assert(kLoadPrompt.size() == 46 && kNoBanner.size() == 45);

constexpr std::string_view kNotLoadedLine = "No image loaded";
constexpr std::string_view kLoadQuestion = "Do you want to load an image [y/n] ?";
constexpr std::string_view kNotDisplayedLine = "No image displayed";
constexpr std::string_view kViewQuestion = "Do you want to view an image [y/n] ?";

struct PopupPlace {
  int top;
  int bottom;
  int textRow;
};

// Positions 1..9.
constexpr std::array<PopupPlace, 9> kPopups = {{
    {5, 7, 6},
    {7, 9, 8},
    {9, 11, 10},
    {11, 14, 12},
    {13, 16, 14},
    {15, 18, 16},
    {17, 20, 18},
    {19, 22, 20},
    {5, 8, 6},
}};

// The lower edge of the menu box between the pop-up columns.
constexpr int kMenuEdgeRow = 22;
constexpr int kPopupLeft = 15;
constexpr int kPopupRight = 63;

WindowSpec PopupWindow(int position, int attribute) {
  const PopupPlace& place = kPopups[static_cast<std::size_t>(position - 1)];
  return {kMenuPage,
          kPopupLeft,
          static_cast<std::int16_t>(place.top),
          kPopupRight,
          static_cast<std::int16_t>(place.bottom),
          static_cast<std::int16_t>(attribute)};
}

int TextRow(int position) {
  return kPopups[static_cast<std::size_t>(position - 1)].textRow;
}

void OpenPopup(int position) {
  const WindowSpec window = PopupWindow(position, menu_attr::kPopup);
  ClearWindow(window);
  DrawFrame(window, kPopupFrame);
}

void ClosePopup(int position) {
  ClearWindow(PopupWindow(position, menu_attr::kItem));
}

void WritePopupText(std::string_view text, int row) {
  std::array<char, kMessageWidth> field{};
  field.fill(' ');
  text.copy(field.data(), field.size());
  WriteString(kAdvanceCursor, std::string_view(field.data(), field.size()), row, kTextColumn,
              kMessageWidth, MakePageAttr(kMenuPage, menu_attr::kPopup));
}

// The four items a pop-up at position covers: chosen highlighted (0: none), the rest plain.
void RewriteCoveredItems(int position, int chosen) {
  for (const int item : {position, position + 8, position + 1, position + 9}) {
    const int n = item > kMenuItemCount ? item - kMenuItemCount : item;
    if (n == chosen) {
      WriteMenuItemHighlighted(n);
    } else {
      WriteMenuItemPlain(n);
    }
  }
}

void RewriteMenuEdge() {
  constexpr int kEdgeLength = kPopupRight - kPopupLeft + 1;
  std::array<char, kEdgeLength> edge{};
  edge.fill('\xCD');
  WriteString(kAdvanceCursor, std::string_view(edge.data(), edge.size()), kMenuEdgeRow, kPopupLeft,
              kEdgeLength, MakePageAttr(kMenuPage, menu_attr::kScreen));
}

// Asks question at row until the key is y, Y, n, N or Esc; Esc counts as no.
Answer AskYesNo(std::string_view question, int row) {
  for (;;) {
    WritePopupText(question, row);
    const Answer answer = YesNoAnswer(
        ReadAnswerKey(row, kAnswerColumn, MakePageAttr(kMenuPage, menu_attr::kAnswerEcho)));
    if (answer != Answer::kNone) return answer;
  }
}

// Returns true when the user asked to go on with selection replaced (by 1, load an
// image, or 4, view it); otherwise selection is left at chosen.
bool RunPopup(AppState& state, int position, int chosen, std::string_view line,
              std::string_view question, MenuSelection replacement, bool rewriteEdge) {
  OpenPopup(position);
  const int row = TextRow(position);
  WritePopupText(line, row);
  SetCursorVisible(1);
  const Answer answer = AskYesNo(question, row + 1);
  ClosePopup(position);
  if (answer == Answer::kYes) {
    RewriteCoveredItems(position, 0);
    if (rewriteEdge) RewriteMenuEdge();
    state.selection = replacement;
    return true;
  }
  RewriteCoveredItems(position, chosen);
  if (rewriteEdge) RewriteMenuEdge();
  state.selection = static_cast<MenuSelection>(chosen);
  return false;
}

bool NotLoadedPopup(AppState& state, int position, int chosen) {
  return RunPopup(state, position, chosen, kNotLoadedLine, kLoadQuestion, selection::kLoadImage,
                  true);
}

bool NotDisplayedPopup(AppState& state, int position, int chosen) {
  return RunPopup(state, position, chosen, kNotDisplayedLine, kViewQuestion,
                  selection::kDisplayImage, false);
}

}  // namespace

// Items 1..3: the load dialog in pop-up n.
void RunLoadItem(AppState& state) {
  const int n = state.selection;
  OpenPopup(n);
  int mode = n;
  LoadFile(state, mode, kLoadPrompt, kNoBanner, kLoadInputColumn);
  ClosePopup(n);
  WriteMenuItemHighlighted(n);
  WriteMenuItemPlain(n + 8);
}

// Item 9 opens its own dialog window over position 1.
void RunSaveImageItem(AppState& state) {
  constexpr int kDialogPosition = 1;
  SaveFile(selection::kSaveImage, state, kPopupFrame);
  ClosePopup(kDialogPosition);
  WriteMenuItemHighlighted(selection::kSaveImage);
  WriteMenuItemPlain(kDialogPosition);
}

// Items 10 and 11 save in pop-up n - 8, which is also the save mode (2 LUT, 3 palette).
void RunSaveTableItem(AppState& state) {
  const int n = state.selection;
  const int position = n - 8;
  OpenPopup(position);
  SaveFile(position, state, kPopupFrame);
  ClosePopup(position);
  WriteMenuItemHighlighted(n);
  WriteMenuItemPlain(position);
}

void RunModifyLutMenu(AppState& state) {
  ModifyLutMenu(state.selection, kPopupFrame);
}

void RunModifyImageMenu(AppState& state) {
  ModifyImageMenu(state.selection, kPopupFrame);
}

void HandleMenuItem(AppState& state) {
  // A pop-up answered with yes replaces the item and the rules run again for it.
  for (;;) {
    const MenuEntry* entry = EntryOf(state.selection);
    if (entry == nullptr) return;
    const int n = state.selection;
    bool again = false;
    if (entry->needs != Needs::kNothing && !state.imageLoaded) {
      again = NotLoadedPopup(state, entry->popupPosition, n);
    } else if (entry->needs == Needs::kImageDisplayed && !state.imageDisplayed) {
      again = NotDisplayedPopup(state, entry->popupPosition, n);
    } else if (entry->kind == EntryKind::kMenuWork) {
      entry->run(state);
    }
    if (!again) return;
  }
}

}  // namespace bandscope
