#include "shell/main_menu.h"

#include <array>
#include <string_view>

#include "screen/key_input.h"
#include "screen/text_services.h"
#include "help/help_viewer.h"
#include "shell/menu_item.h"
#include "shell/menu_screen.h"

namespace bandscope {

namespace {

constexpr std::string_view kTitle = " M A I N   M E N U ";

// New item for the current item n (index n - 1).
constexpr std::array<int, kMenuItemCount> kUpTable = {16, 1, 2,  3,  4,  5,  6,  7,
                                                      8,  9, 10, 11, 12, 13, 14, 15};
constexpr std::array<int, kMenuItemCount> kDownTable = {2,  3,  4,  5,  6,  7,  8,  9,
                                                        10, 11, 12, 13, 14, 15, 16, 1};
// The item beside n in the other column.
constexpr std::array<int, kMenuItemCount> kSidewaysTable = {9, 10, 11, 12, 13, 14, 15, 16,
                                                            1, 2,  3,  4,  5,  6,  7,  8};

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

int Move(const std::array<int, kMenuItemCount>& table, int n) {
  return table[static_cast<std::size_t>(n - 1)];
}

// After HandleMenuItem: codes the main loop carries out, once an image is loaded.
bool IsOperationCode(MenuSelection code) {
  return code == selection::kDisplayImage || code == selection::kHistogram ||
         code == selection::kPrintImage ||
         (code >= selection::kLinearStretch && code <= selection::kGradients);
}

}  // namespace

void MainMenu(AppState& state) {
  SetVideoMode(3);
  state.selection = selection::kLoadImage;
  SetCursorVisible(0);
  DrawMenuScreen(state.selection);

  for (;;) {
    const std::uint8_t key = ReadMenuKey(1);
    switch (key) {
      case key::kUp:
      case key::kDown:
      case key::kLeft:
      case key::kRight: {
        const auto& table = key == key::kUp     ? kUpTable
                            : key == key::kDown ? kDownTable
                                                : kSidewaysTable;
        WriteMenuItemPlain(state.selection);
        state.selection = static_cast<MenuSelection>(Move(table, state.selection));
        WriteMenuItemHighlighted(state.selection);
        break;
      }
      case key::kHelp:
        SetDisplayPage(1);
        PrepareHelpWindow();
        ShowHelp(state.selection);
        SetDisplayPage(0);
        break;
      case key::kEsc:
        SetVideoMode(3);
        state.selection = selection::kQuit;
        return;
      case key::kEnter: {
        // A load since the last resynchronisation: the image on the screen is stale.
        if (state.imageToggle == state.screenToggle) state.imageDisplayed = false;
        const MenuSelection chosen = state.selection;
        if (chosen == selection::kModifyPalette || chosen == selection::kMultiImage) return;
        if ((chosen == selection::kCursor || chosen == selection::kTransect) &&
            state.imageLoaded && state.imageDisplayed) {
          return;
        }
        if (chosen == selection::kUndefined) break;
        HandleMenuItem(state);
        SetCursorVisible(0);
        if (IsOperationCode(state.selection) && state.imageLoaded) return;
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace bandscope
