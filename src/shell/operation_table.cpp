/*
 * Holds every menu entry as a row of one compile-time table and answers lookups on it. Texts are
 * sorted from the rows into one array per menu, which the menu engine reads through MenuTexts;
 * EntryAt finds a row by menu and place, EntryOf by the code a choice leaves. NeedsMet then
 * decides whether the row can go ahead. Spans, references and pointers handed out refer to
 * constant static data, so they stay valid for the whole run and need no freeing.
 */
#include "shell/operation_table.h"

#include <algorithm>
#include <array>

#include "display/edit_palette.h"
#include "display/histogram_operation.h"
#include "help/help_topics.h"
#include "multi/multi_image_menu.h"
#include "ops/cursor_readout.h"
#include "ops/filters.h"
#include "shell/menu_item.h"
#include "shell/menu_screen.h"
#include "shell/operations.h"

namespace bandscope {
namespace {

using enum EntryKind;
using enum Needs;
constexpr Menu kMain = Menu::kMain;
constexpr Menu kLut = Menu::kModifyLut;
constexpr Menu kImage = Menu::kModifyImage;

// Places within a menu must run from 1 without gaps or repeats, and codes must be unique, because
// lookups stop at the first match. A main-menu row with needs must also give a popupPosition from
// 1 to 9, as it indexes the pop-up table. That position should cover the row's own item, so that
// closing the pop-up restores its highlight: position 4 covers items 4, 12, 5 and 13, which suits
// Cursor at 12. Submenu rows leave it at 0, since their openers already require a displayed image.
constexpr std::array kEntries = {
    MenuEntry{.menu = kMain,
              .place = 1,
              .item = {"Load image.", 6, 17},
              .code = selection::kLoadImage,
              .helpTopic = HelpTopicNamed("Load image"),
              .kind = kMenuWork,
              .run = RunLoadItem},
    MenuEntry{.menu = kMain,
              .place = 2,
              .item = {"Load LUT.", 8, 17},
              .code = selection::kLoadLut,
              .helpTopic = HelpTopicNamed("Load LUT"),
              .kind = kMenuWork,
              .run = RunLoadItem},
    MenuEntry{.menu = kMain,
              .place = 3,
              .item = {"Load palette.", 10, 17},
              .code = selection::kLoadPalette,
              .helpTopic = HelpTopicNamed("Load palette"),
              .kind = kMenuWork,
              .run = RunLoadItem},
    MenuEntry{.menu = kMain,
              .place = 4,
              .item = {"Display image.", 12, 17},
              .code = selection::kDisplayImage,
              .helpTopic = HelpTopicNamed("Display image"),
              .kind = kOperation,
              .needs = kImageLoaded,
              .popupPosition = 4,
              .run = RunDisplayImage},
    MenuEntry{.menu = kMain,
              .place = 5,
              .item = {"Histogram.", 14, 17},
              .code = selection::kHistogram,
              .helpTopic = HelpTopicNamed("Histogram"),
              .kind = kOperation,
              .needs = kImageLoaded,
              .popupPosition = 5,
              .run = HistogramOperation},
    MenuEntry{.menu = kMain,
              .place = 6,
              .item = {"Modify LUT.", 16, 17},
              .code = selection::kModifyLut,
              .helpTopic = HelpTopicNamed("Modify LUT"),
              .kind = kMenuWork,
              .needs = kImageDisplayed,
              .popupPosition = 6,
              .run = RunModifyLutMenu,
              .opens = kLut},
    MenuEntry{.menu = kMain,
              .place = 7,
              .item = {"Modify image.", 18, 17},
              .code = selection::kModifyImage,
              .helpTopic = HelpTopicNamed("Modify image"),
              .kind = kMenuWork,
              .needs = kImageDisplayed,
              .popupPosition = 7,
              .run = RunModifyImageMenu,
              .opens = kImage},
    MenuEntry{.menu = kMain,
              .place = 8,
              .item = {"Modify palette.", 20, 17},
              .code = selection::kModifyPalette,
              .helpTopic = HelpTopicNamed("Modify palette"),
              .kind = kOperation,
              .run = EditPalette},
    MenuEntry{.menu = kMain,
              .place = 9,
              .item = {"Save image.", 6, 42},
              .code = selection::kSaveImage,
              .helpTopic = HelpTopicNamed("Save image"),
              .kind = kMenuWork,
              .needs = kImageLoaded,
              .popupPosition = 9,
              .run = RunSaveImageItem},
    MenuEntry{.menu = kMain,
              .place = 10,
              .item = {"Save LUT.", 8, 42},
              .code = selection::kSaveLut,
              .helpTopic = HelpTopicNamed("Save LUT"),
              .kind = kMenuWork,
              .run = RunSaveTableItem},
    MenuEntry{.menu = kMain,
              .place = 11,
              .item = {"Save palette.", 10, 42},
              .code = selection::kSavePalette,
              .helpTopic = HelpTopicNamed("Save palette"),
              .kind = kMenuWork,
              .run = RunSaveTableItem},
    // Cursor, Print image and Transect ask in the pop-up of the item to their left.
    MenuEntry{.menu = kMain,
              .place = 12,
              .item = {"Cursor.", 12, 42},
              .code = selection::kCursor,
              .helpTopic = HelpTopicNamed("Cursor"),
              .kind = kOperation,
              .needs = kImageDisplayed,
              .popupPosition = 4,
              .run = CursorReadout},
    MenuEntry{.menu = kMain,
              .place = 13,
              .item = {"Print image.", 14, 42},
              .code = selection::kPrintImage,
              .helpTopic = HelpTopicNamed("Print image"),
              .kind = kOperation,
              .needs = kImageLoaded,
              .popupPosition = 5,
              .run = RunPrintImage},
    MenuEntry{.menu = kMain,
              .place = 14,
              .item = {"Multi-image.", 16, 42},
              .code = selection::kMultiImage,
              .helpTopic = HelpTopicNamed("Multi-image"),
              .kind = kOperation,
              .run = MultiImageMenu},
    MenuEntry{.menu = kMain,
              .place = 15,
              .item = {"Transect.", 18, 42},
              .code = selection::kTransect,
              .helpTopic = HelpTopicNamed("Transect"),
              .kind = kOperation,
              .needs = kImageDisplayed,
              .popupPosition = 7,
              .run = RunTransect},
    MenuEntry{.menu = kMain,
              .place = 16,
              .item = {"Undefined.", 20, 42},
              .code = selection::kUndefined,
              .helpTopic = HelpTopicNamed("Undefined"),
              .kind = kNoAction},
    MenuEntry{.menu = kLut,
              .place = 1,
              .item = {"Linear stretch.", 16, 22},
              .code = selection::kLinearStretch,
              .helpTopic = HelpTopicNamed("Linear stretch"),
              .kind = kOperation,
              .needs = kImageDisplayed,
              .run = HistogramOperation},
    MenuEntry{.menu = kLut,
              .place = 2,
              .item = {"Histogram equalization.", 18, 28},
              .code = selection::kEqualization,
              .helpTopic = HelpTopicNamed("Histogram equalization"),
              .kind = kOperation,
              .needs = kImageDisplayed,
              .run = HistogramOperation},
    MenuEntry{.menu = kLut,
              .place = 3,
              .item = {"Manual stretch.", 16, 42},
              .code = selection::kManualStretch,
              .helpTopic = HelpTopicNamed("Manual stretch"),
              .kind = kOperation,
              .needs = kImageDisplayed,
              .run = HistogramOperation},
    MenuEntry{.menu = kImage,
              .place = 1,
              .item = {"Subimage.", 18, 22},
              .code = selection::kSubimage,
              .helpTopic = HelpTopicNamed("Subimage"),
              .kind = kOperation,
              .needs = kImageDisplayed,
              .run = RunSubimage},
    MenuEntry{.menu = kImage,
              .place = 2,
              .item = {"Zoom.", 20, 22},
              .code = selection::kZoom,
              .helpTopic = HelpTopicNamed("Zoom"),
              .kind = kOperation,
              .needs = kImageDisplayed,
              .run = RunZoom},
    // The filters rewrite the stored image, so the histogram must be counted again.
    MenuEntry{.menu = kImage,
              .place = 3,
              .item = {"Smooth.", 18, 42},
              .code = selection::kSmooth,
              .helpTopic = HelpTopicNamed("Smooth"),
              .kind = kOperation,
              .needs = kImageDisplayed,
              .invalidatesHistogram = true,
              .run = SmoothImage},
    MenuEntry{.menu = kImage,
              .place = 4,
              .item = {"Gradients.", 20, 42},
              .code = selection::kGradients,
              .helpTopic = HelpTopicNamed("Gradients"),
              .kind = kOperation,
              .needs = kImageDisplayed,
              .invalidatesHistogram = true,
              .run = GradientImage},
};

// Constexpr because TextsOf needs the count as an array size; EntryCount uses it at run time too.
constexpr int CountOf(Menu menu) {
  return static_cast<int>(std::count_if(kEntries.begin(), kEntries.end(),
                                        [menu](const MenuEntry& e) { return e.menu == menu; }));
}

// Each menu's texts in place order, as the menu engine takes them.
template <Menu kMenu>
constexpr auto TextsOf() {
  // The array has one slot per row of the menu. A place above the count would index past the end
  // and stop compilation, but a repeated place compiles, overwriting one text and leaving another
  // slot empty.
  std::array<MenuItemText, CountOf(kMenu)> texts{};
  for (const MenuEntry& entry : kEntries) {
    // Place 9, Save image, lands in slot 8 wherever its row stands in the table.
    if (entry.menu == kMenu) texts[static_cast<std::size_t>(entry.place - 1)] = entry.item;
  }
  return texts;
}

// Kept as static arrays because MenuTexts returns spans over them; a span over a local array would
// dangle.
constexpr auto kMainTexts = TextsOf<kMain>();
// The main menu's box holds its two columns of items: a new operation goes into a
// submenu.
static_assert(kMainTexts.size() == kMenuItemCount);
constexpr auto kLutTexts = TextsOf<kLut>();
constexpr auto kImageTexts = TextsOf<kImage>();

}  // namespace

std::span<const MenuEntry> MenuEntries() {
  return kEntries;
}

// The result is dereferenced without a check, so place must lie between 1 and EntryCount(menu).
const MenuEntry& EntryAt(Menu menu, int place) {
  return *std::find_if(kEntries.begin(), kEntries.end(),
                       [&](const MenuEntry& e) { return e.menu == menu && e.place == place; });
}

// Callers must test for nullptr: codes without a row, such as the one for quitting, give it.
const MenuEntry* EntryOf(MenuSelection code) {
  const auto* found = std::find_if(kEntries.begin(), kEntries.end(),
                                   [code](const MenuEntry& e) { return e.code == code; });
  return found == kEntries.end() ? nullptr : found;
}

int EntryCount(Menu menu) {
  return CountOf(menu);
}

std::span<const MenuItemText> MenuTexts(Menu menu) {
  switch (menu) {
    case Menu::kModifyLut: return kLutTexts;
    case Menu::kModifyImage: return kImageTexts;
    // Leaves the switch for the return below, so that every path returns a span.
    case Menu::kMain: break;
  }
  return kMainTexts;
}

ArrowRule ArrowsOf(Menu menu) {
  // The LUT items start in three different columns, 22, 28 and 42, so they form no regular grid to
  // move through by column.
  return menu == Menu::kModifyLut ? ArrowRule::kEveryArrowNext : ArrowRule::kColumns;
}

int RowsPerColumn(Menu menu) {
  const auto texts = MenuTexts(menu);
  // Counts the items that share the first item's column: 8 for the main menu (column 17), 2 for
  // the image submenu (column 22) and 1 for the LUT submenu.
  return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const MenuItemText& t) {
    return t.column == texts.front().column;
  }));
}

// Matches on opens, so kModifyLut gives the Modify LUT row at place 6. Rows that open nothing hold
// an empty optional, which equals no menu. No row opens kMain, so it must not be passed: the
// result is dereferenced unchecked.
const MenuEntry& OpenerOf(Menu submenu) {
  return *std::find_if(kEntries.begin(), kEntries.end(),
                       [submenu](const MenuEntry& e) { return e.opens == submenu; });
}

std::vector<Arrow> ArrowsBetween(Menu menu, int from, int to) {
  // Texts, arrow rule and rows per column come from the same functions that MainMenuLook uses, so
  // the path found fits the way the menu really moves. The attributes are left blank, as this
  // function draws nothing.
  const MenuLook look{MenuTexts(menu), {}, {}, 0, ArrowsOf(menu), RowsPerColumn(menu)};
  return FewestArrows(look, from, to);
}

// Agrees with the tests HandleMenuItem makes before it opens a pop-up: an entry that fails here
// for want of an image is one that gets a question there. Change the two together.
bool NeedsMet(const MenuEntry& entry, const AppState& state) {
  switch (entry.needs) {
    case Needs::kImageLoaded: return state.imageLoaded;
    // The displayed flag alone is not enough: with no image loaded the answer is false even if
    // imageDisplayed is still set.
    case Needs::kImageDisplayed: return state.imageLoaded && state.imageDisplayed;
    case Needs::kNothing: break;
  }
  // Reached by entries that need nothing, such as Modify palette and Multi-image, which can run
  // with no image at all.
  return true;
}

}  // namespace bandscope
