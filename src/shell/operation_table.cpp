/*
 * Holds the rows that tie each menu entry to its text, needs and function, and answers lookups on
 * them. The text arrays are built from the same rows at compile time, so what a menu shows cannot
 * drift from what it runs. Lookups go two ways: by menu and place while a menu is on the screen,
 * and by selection code once a choice has been made. The table is constant; whether an entry may
 * run now depends only on the AppState passed to NeedsMet.
 */
#include "shell/operation_table.h"

#include <algorithm>
#include <array>

#include "shell/menu_item.h"
#include "shell/operations.h"

namespace bandscope {
namespace {

using enum EntryKind;
using enum Needs;
constexpr Menu kMain = Menu::kMain;
constexpr Menu kLut = Menu::kModifyLut;
constexpr Menu kImage = Menu::kModifyImage;
// Lies outside the pop-up positions 1 to 9, so it must not reach the pop-up code, which indexes
// with position - 1. Rows that need nothing never open one. The submenu rows do need a displayed
// image, but their parent items 6 and 7 have the same need and are checked first.
constexpr int kNoPopup = 0;

// The help topic of each entry is its selection code: the help file is written so.
constexpr std::array kEntries = {
    // menu, place, {text, row, column}, code, help, kind, needs, pop-up, invalidates, run
    MenuEntry{kMain, 1, {"Load image.", 6, 17}, selection::kLoadImage, 1, kMenuWork, kNothing, kNoPopup, false, RunLoadItem},
    MenuEntry{kMain, 2, {"Load LUT.", 8, 17}, selection::kLoadLut, 2, kMenuWork, kNothing, kNoPopup, false, RunLoadItem},
    MenuEntry{kMain, 3, {"Load palette.", 10, 17}, selection::kLoadPalette, 3, kMenuWork, kNothing, kNoPopup, false, RunLoadItem},
    MenuEntry{kMain, 4, {"Display image.", 12, 17}, selection::kDisplayImage, 4, kOperation, kImageLoaded, 4, false, RunDisplayImage},
    MenuEntry{kMain, 5, {"Histogram.", 14, 17}, selection::kHistogram, 5, kOperation, kImageLoaded, 5, false, RunHistogramScreen},
    MenuEntry{kMain, 6, {"Modify LUT.", 16, 17}, selection::kModifyLut, 6, kMenuWork, kImageDisplayed, 6, false, RunModifyLutMenu},
    MenuEntry{kMain, 7, {"Modify image.", 18, 17}, selection::kModifyImage, 7, kMenuWork, kImageDisplayed, 7, false, RunModifyImageMenu},
    MenuEntry{kMain, 8, {"Modify palette.", 20, 17}, selection::kModifyPalette, 8, kOperation, kNothing, kNoPopup, false, RunEditPalette},
    MenuEntry{kMain, 9, {"Save image.", 6, 42}, selection::kSaveImage, 9, kMenuWork, kImageLoaded, 9, false, RunSaveImageItem},
    MenuEntry{kMain, 10, {"Save LUT.", 8, 42}, selection::kSaveLut, 10, kMenuWork, kNothing, kNoPopup, false, RunSaveTableItem},
    MenuEntry{kMain, 11, {"Save palette.", 10, 42}, selection::kSavePalette, 11, kMenuWork, kNothing, kNoPopup, false, RunSaveTableItem},
    // Cursor, Print image and Transect ask in the pop-up of the item to their left.
    MenuEntry{kMain, 12, {"Cursor.", 12, 42}, selection::kCursor, 12, kOperation, kImageDisplayed, 4, false, RunCursorReadout},
    MenuEntry{kMain, 13, {"Print image.", 14, 42}, selection::kPrintImage, 13, kOperation, kImageLoaded, 5, false, RunPrintImage},
    MenuEntry{kMain, 14, {"Multi-image.", 16, 42}, selection::kMultiImage, 14, kOperation, kNothing, kNoPopup, false, RunMultiImageMenu},
    MenuEntry{kMain, 15, {"Transect.", 18, 42}, selection::kTransect, 15, kOperation, kImageDisplayed, 7, false, RunTransect},
    MenuEntry{kMain, 16, {"Undefined.", 20, 42}, selection::kUndefined, 16, kNoAction, kNothing, kNoPopup, false, nullptr},
    MenuEntry{kLut, 1, {"Linear stretch.", 16, 22}, selection::kLinearStretch, 17, kOperation, kImageDisplayed, kNoPopup, false, RunHistogramScreen},
    MenuEntry{kLut, 2, {"Histogram equalization.", 18, 28}, selection::kEqualization, 18, kOperation, kImageDisplayed, kNoPopup, false, RunHistogramScreen},
    MenuEntry{kLut, 3, {"Manual stretch.", 16, 42}, selection::kManualStretch, 19, kOperation, kImageDisplayed, kNoPopup, false, RunHistogramScreen},
    MenuEntry{kImage, 1, {"Subimage.", 18, 22}, selection::kSubimage, 20, kOperation, kImageDisplayed, kNoPopup, false, RunSubimage},
    MenuEntry{kImage, 2, {"Zoom.", 20, 22}, selection::kZoom, 21, kOperation, kImageDisplayed, kNoPopup, false, RunZoom},
    // The filters rewrite the stored image, so the histogram must be counted again.
    MenuEntry{kImage, 3, {"Smooth.", 18, 42}, selection::kSmooth, 22, kOperation, kImageDisplayed, kNoPopup, true, RunSmooth},
    MenuEntry{kImage, 4, {"Gradients.", 20, 42}, selection::kGradients, 23, kOperation, kImageDisplayed, kNoPopup, true, RunGradients},
};

// Sizes the text arrays at compile time, 16, 3 and 4 for the present rows, and also serves
// EntryCount at run time.
constexpr int CountOf(Menu menu) {
  return static_cast<int>(std::count_if(kEntries.begin(), kEntries.end(),
                                        [menu](const MenuEntry& e) { return e.menu == menu; }));
}

// Each menu's texts in place order, as the menu engine takes them.
template <Menu kMenu>
constexpr auto TextsOf() {
  // The places of a menu must run from 1 to its row count, each used once. With three LUT rows,
  // places 1 to 3 fill slots 0 to 2. A place of 4 would index past the array and stop the
  // compilation, but a repeated place would compile, overwrite the earlier text and leave another
  // slot empty.
  std::array<MenuItemText, CountOf(kMenu)> texts{};
  for (const MenuEntry& entry : kEntries) {
    if (entry.menu == kMenu) texts[static_cast<std::size_t>(entry.place - 1)] = entry.item;
  }
  return texts;
}

// These have static storage, so the spans MenuTexts returns stay valid for the whole run.
constexpr auto kMainTexts = TextsOf<kMain>();
constexpr auto kLutTexts = TextsOf<kLut>();
constexpr auto kImageTexts = TextsOf<kImage>();

}  // namespace

std::span<const MenuEntry> MenuEntries() { return kEntries; }

// Precondition: menu has a row with this place, from 1 to EntryCount(menu). The result is a
// reference, so there is no value for a miss.
const MenuEntry& EntryAt(Menu menu, int place) {
  return *std::find_if(kEntries.begin(), kEntries.end(), [&](const MenuEntry& e) {
    return e.menu == menu && e.place == place;
  });
}

// Codes must be unique, since the first match wins. Quit, code 0, has no row and gives nullptr, so
// callers test the pointer before using it.
const MenuEntry* EntryOf(MenuSelection code) {
  const auto* found = std::find_if(kEntries.begin(), kEntries.end(),
                                   [code](const MenuEntry& e) { return e.code == code; });
  return found == kEntries.end() ? nullptr : found;
}

int EntryCount(Menu menu) { return CountOf(menu); }

std::span<const MenuItemText> MenuTexts(Menu menu) {
  switch (menu) {
    case Menu::kModifyLut:
      return kLutTexts;
    case Menu::kModifyImage:
      return kImageTexts;
    case Menu::kMain:
      break;
  }
  return kMainTexts;
}

// A displayed image counts only while one is also loaded, the order in which HandleMenuItem checks
// before it picks a pop-up. With an image loaded but not displayed, Histogram may run and Cursor
// may not.
bool NeedsMet(const MenuEntry& entry, const AppState& state) {
  switch (entry.needs) {
    case Needs::kImageLoaded:
      return state.imageLoaded;
    case Needs::kImageDisplayed:
      return state.imageLoaded && state.imageDisplayed;
    case Needs::kNothing:
      break;
  }
  return true;
}

}  // namespace bandscope
