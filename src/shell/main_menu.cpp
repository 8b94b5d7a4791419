/*
 * Draws the main menu on text page 0 and reads it one step at a time until Esc, or an operation
 * that can run now, ends the loop. state.selection carries the choice throughout: the highlighted
 * item during a wait, then the code the caller acts on. The operation table supplies texts, kinds
 * and needs, HandleMenuItem does the work that stays inside the menu, and history is told of each
 * Enter and each wait.
 */
#include "shell/main_menu.h"

#include <string_view>

#include "help/help_viewer.h"
#include "screen/key_input.h"
#include "screen/menu_engine.h"
#include "screen/text_services.h"
#include "shell/menu_item.h"
#include "shell/menu_screen.h"
#include "shell/operation_table.h"

namespace bandscope {

namespace {

constexpr std::string_view kTitle = " M A I N   M E N U ";

MenuLook MainMenuLook() {
  return {MenuTexts(Menu::kMain),
          MakePageAttr(kMenuPage, menu_attr::kItem),
          MakePageAttr(kMenuPage, menu_attr::kHighlight),
          kAdvanceCursor,
          ArrowsOf(Menu::kMain),
          RowsPerColumn(Menu::kMain),
          /*escEndsProgram=*/true};
}

// The full-screen clear comes first because it would wipe anything drawn before it. The
// 19-character title fills columns 30 to 48 of row 2, just inside the small frame at columns 29 to
// 49.
void DrawMenuScreen(MenuSelection highlighted) {
  const WindowSpec screen = {kMenuPage, 0, 0, 79, 24, menu_attr::kScreen};
  ClearWindow(screen);
  DrawFrame(screen, frame::kThickBlock);
  WriteString(kAdvanceCursor, kTitle, 2, 30, static_cast<int>(kTitle.size()),
              MakePageAttr(kMenuPage, menu_attr::kItem));
  DrawFrame({kMenuPage, 29, 1, 49, 3, menu_attr::kScreen}, frame::kSingleVerticalDoubleHorizontal);
  const WindowSpec box = {kMenuPage, 9, 4, 69, 22, menu_attr::kScreen};
  ClearWindow(box);
  DrawFrame(box, frame::kDouble);
  WriteMenuItemHighlighted(highlighted);
  for (int n = 1; n <= kMenuItemCount; ++n) {
    if (n != highlighted) WriteMenuItemPlain(n);
  }
}

// An operation the main loop can run now: the menu hands it over.
bool ReadyToRun(const AppState& state) {
  const MenuEntry* entry = EntryOf(state.selection);
  return entry != nullptr && entry->kind == EntryKind::kOperation && NeedsMet(*entry, state);
}

}  // namespace

void MainMenu(AppState& state, MenuHistory& history) {
  SetVideoMode(3);
  state.selection = selection::kLoadImage;
  SetCursorVisible(0);
  DrawMenuScreen(state.selection);

  const MenuLook look = MainMenuLook();
  for (;;) {
    history.AtMenuWait();
    int item = state.selection;
    // Counted after AtMenuWait, so a step kept just now is included.
    const UndoSteps steps = history.Steps();
    const MenuKey key = ReadMenuStep(look, item, MenuReadMode::kMenu, &steps);
    // The place becomes a selection code unchanged, so main-menu codes must equal their places.
    state.selection = static_cast<MenuSelection>(item);
    switch (key) {
      case MenuKey::kUndo: history.Undo(); break;
      case MenuKey::kRedo: history.Redo(); break;
      case MenuKey::kHelp:
        SetDisplayPage(1);
        PrepareHelpWindow();
        ShowHelp(EntryAt(Menu::kMain, item).helpTopic);
        SetDisplayPage(0);
        break;
      case MenuKey::kEsc:
        SetVideoMode(3);
        state.selection = selection::kQuit;
        return;
      case MenuKey::kEnter: {
        // Taken before the flag below changes, so the kept state has imageDisplayed as it was at
        // Enter.
        history.BeforeItem(EntryAt(Menu::kMain, item).item.text);
        // A load since the last resynchronisation: the image on the screen is stale.
        if (state.imageToggle == state.screenToggle) state.imageDisplayed = false;
        if (EntryAt(Menu::kMain, item).kind == EntryKind::kNoAction) break;
        if (ReadyToRun(state)) return;
        // Choosing Cursor with an image loaded but not displayed brings up a question; a yes turns
        // selection 12 into 4, Display image, which the second ReadyToRun hands to the caller.
        HandleMenuItem(state);
        // The yes/no pop-up turns the cursor on.
        SetCursorVisible(0);
        if (ReadyToRun(state)) return;
        break;
      }
      case MenuKey::kMoved:
      case MenuKey::kOther: break;
    }
  }
}

}  // namespace bandscope
