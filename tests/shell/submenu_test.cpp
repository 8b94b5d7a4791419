// The Modify-LUT and Modify-image submenus: window, palette, navigation, the codes
// they hand to the main loop, help and Esc.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shell_script.h"
#include "state/app_state.h"

namespace bandscope::testing {
namespace {

constexpr int kScriptRanOut = 3;
// ExpectSubmenu compares the machine's registers with this as a whole, so both the values and
// their order count.
constexpr PaletteRegisters kSubmenuPalette = {0,  2,  1,  3,  4,  5,  63, 7, 56,
                                              57, 58, 62, 60, 61, 59, 62, 0};

struct SubmenuItem {
  const char* text;
  int row;
  int column;
};

// The order is the item order: index i is item i + 1 of the menu. Item 2 sits on its own row,
// between the columns of the other two.
constexpr std::array<SubmenuItem, 3> kLutItems = {{{"Linear stretch.", 16, 22},
                                                   {"Histogram equalization.", 18, 28},
                                                   {"Manual stretch.", 16, 42}}};
// Items run down the left column first and then down the right one, so item 3 is to the right of
// item 1.
constexpr std::array<SubmenuItem, 4> kImageItems = {
    {{"Subimage.", 18, 22}, {"Zoom.", 20, 22}, {"Smooth.", 18, 42}, {"Gradients.", 20, 42}}};

// Load and display (any key back) to the main menu's first item.
std::string Shown() {
  // The closing space is the key that leaves the picture. Without it the next keys would go to the
  // picture and not to the main menu.
  return std::string(kPastTitle) + LoadImageKeys("SCENE") + ChooseItem(selection::kDisplayImage) +
         " ";
}

// Then the submenu that the main-menu item opener opens.
std::string OpenSubmenu(MenuSelection opener) {
  return Shown() + ChooseItem(opener);
}

// Item n of a menu of count items, counted around the end.
int Around(int n, int count) {
  // Adding count before the remainder keeps it from going negative. With four items, Around(5, 4)
  // is 8 % 4 + 1 = 1 and Around(0, 4) is 3 % 4 + 1 = 4.
  return (n - 1 + count) % count + 1;
}
// The sizes are asked of the menu functions and not of the arrays above, so the wrap-around cases
// below follow the menus themselves.
const int kLutCount = EntryCount(Menu::kModifyLut);
const int kImageCount = EntryCount(Menu::kModifyImage);
const int kImageRows = RowsPerColumn(Menu::kModifyImage);

// highlighted counts from 1, like selection. With 2, the entry at index 1 must have the
// highlighted attribute and the others the plain one.
template <std::size_t N>
void ExpectSubmenu(const std::array<SubmenuItem, N>& items, int highlighted) {
  EXPECT_EQ(TestSession().state.selection, highlighted);
  for (std::size_t i = 0; i < N; ++i) {
    const auto length = static_cast<int>(std::string(items[i].text).size());
    EXPECT_EQ(TextAt(items[i].row, items[i].column, length), items[i].text);
    // Attribute 44 is 2 * 16 + 12 and 38 is 2 * 16 + 6, so only the foreground tells the
    // highlighted item from the rest.
    EXPECT_EQ(HeadlessSession::Attr(items[i].row, items[i].column),
              static_cast<int>(i) + 1 == highlighted ? 44 : 38)
        << "item " << i + 1;
  }
  EXPECT_EQ(TheMachine().video.Palette(), kSubmenuPalette);
}

// Every submenu test starts with SCENE on disk, because the key scripts load it first. The session
// member is built before the constructor body runs, so its directory can be written there.
class Submenus : public ::testing::Test {
 protected:
  Submenus() { WriteSmallImage(session); }
  HeadlessSession session;
};

// The two corners place the window at rows 15 to 19 and columns 15 to 63. The attribute is read
// between the item rows, where 46 is 2 * 16 + 14.
TEST_F(Submenus, LutMenuOpensInItsWindowWithItsPalette) {
  EXPECT_EQ(session.Run(OpenSubmenu(selection::kModifyLut)), kScriptRanOut);
  EXPECT_EQ(TextAt(15, 15, 1), "\xD5");
  EXPECT_EQ(TextAt(19, 63, 1), "\xBE");
  EXPECT_EQ(HeadlessSession::Attr(17, 30), 46);
  ExpectSubmenu(kLutItems, 1);
}

TEST_F(Submenus, ImageMenuOpensInItsWindow) {
  EXPECT_EQ(session.Run(OpenSubmenu(selection::kModifyImage)), kScriptRanOut);
  EXPECT_EQ(TextAt(17, 15, 1), "\xD5");
  EXPECT_EQ(TextAt(21, 63, 1), "\xBE");
  ExpectSubmenu(kImageItems, 1);
}

// The keys are pressed with item 1 highlighted, and item is where the highlight must end.
struct NavigationCase {
  std::string keys;
  int item;
};

// Submenus already derives from Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class LutNavigation : public Submenus, public ::testing::WithParamInterface<NavigationCase> {};

// With three items the cycle is 1, 2, 3, 1 whichever arrow is pressed, so Up also goes from 1 to 2
// and not back to 3.
TEST_P(LutNavigation, EveryArrowMovesOnInTheCycle) {
  EXPECT_EQ(session.Run(OpenSubmenu(selection::kModifyLut) + GetParam().keys), kScriptRanOut);
  ExpectSubmenu(kLutItems, GetParam().item);
}

INSTANTIATE_TEST_SUITE_P(Keys, LutNavigation,
                         ::testing::Values(NavigationCase{"<Down>", 2}, NavigationCase{"<Up>", 2},
                                           NavigationCase{"<Left>", 2},
                                           NavigationCase{"<Right>", 2},
                                           NavigationCase{"<Up><Left>", 3},
                                           NavigationCase{Press("Down", kLutCount), 1}));

class ImageNavigation : public Submenus, public ::testing::WithParamInterface<NavigationCase> {};

// Up and Down step by one item and Left and Right by a column of two. Up then Right goes from 1 to
// 4 and on to Around(6, 4) = 2.
TEST_P(ImageNavigation, ArrowsFollowTheTables) {
  EXPECT_EQ(session.Run(OpenSubmenu(selection::kModifyImage) + GetParam().keys), kScriptRanOut);
  ExpectSubmenu(kImageItems, GetParam().item);
}

// Left and Right both move on by a column, around the end.
INSTANTIATE_TEST_SUITE_P(
    Keys, ImageNavigation,
    ::testing::Values(NavigationCase{"<Up>", kImageCount}, NavigationCase{"<Down>", 2},
                      NavigationCase{Press("Down", kImageCount), 1},
                      NavigationCase{"<Right>", 1 + kImageRows},
                      NavigationCase{"<Left>", Around(1 + kImageRows, kImageCount)},
                      NavigationCase{"<Down><Left>", Around(2 + kImageRows, kImageCount)},
                      NavigationCase{"<Up><Right>",
                                     Around(kImageCount + kImageRows, kImageCount)}));

// Every code a submenu entry of the operation table leaves.
std::vector<MenuSelection> SubmenuEntryCodes() {
  std::vector<MenuSelection> codes;
  for (const MenuEntry& entry : MenuEntries()) {
    // Filtering the table means that a new submenu entry gets its own test without a change here.
    if (entry.menu != Menu::kMain) codes.push_back(entry.code);
  }
  return codes;
}

class SubmenuCodes : public Submenus, public ::testing::WithParamInterface<MenuSelection> {};

// The operation each code starts waits for a key with the code still in selection.
TEST_P(SubmenuCodes, EnterHandsTheActionCodeToTheMainLoop) {
  // The keys start from the main menu, so ChooseItem has to go through the parent item as well as
  // the submenu for these codes.
  EXPECT_EQ(session.Run(Shown() + ChooseItem(GetParam())), kScriptRanOut);
  EXPECT_EQ(TestSession().state.selection, GetParam());
  EXPECT_EQ(TheMachine().video.Mode(), kGraphicsMode);
}

INSTANTIATE_TEST_SUITE_P(Items, SubmenuCodes, ::testing::ValuesIn(SubmenuEntryCodes()));

// plainItems are the other main-menu items in the rows that the submenu window covers. For items
// 14, 7 and 15 these are rows 16 and 18.
struct EscCase {
  MenuSelection menuItem;
  std::array<int, 3> plainItems;
};

class SubmenuEsc : public Submenus, public ::testing::WithParamInterface<EscCase> {};

TEST_P(SubmenuEsc, ReturnsToTheParentItemWithTheStandardPalette) {
  // Down first moves the submenu's highlight to item 2, so the parent's code in selection cannot
  // be a leftover of the submenu's starting position.
  EXPECT_EQ(session.Run(OpenSubmenu(GetParam().menuItem) + "<Down><Esc>"), kScriptRanOut);
  const int parent = GetParam().menuItem;
  EXPECT_EQ(TestSession().state.selection, parent);
  EXPECT_EQ(TheMachine().video.Palette(), kStandardPalette);
  // The main menu has two columns of eight. Item 6 gives row 6 + 2 * 5 = 16 in column 17, and item
  // 14 gives the same row in column 42.
  auto place = [](int n) { return std::array<int, 2>{6 + 2 * ((n - 1) % 8), n > 8 ? 42 : 17}; };
  EXPECT_EQ(HeadlessSession::Attr(place(parent)[0], place(parent)[1]), 28);
  for (const int n : GetParam().plainItems) {
    EXPECT_EQ(HeadlessSession::Attr(place(n)[0], place(n)[1]), 31) << "item " << n;
  }
  EXPECT_EQ(TextAt(16, 17, 11), "Modify LUT.");
  EXPECT_EQ(TextAt(18, 42, 9), "Transect.");
  // The 49 columns from 15 to 63 are the window's full width. Row 19 is the bottom border of one
  // submenu and lies inside the other, so blanks show that either is gone.
  EXPECT_EQ(TextAt(19, 15, 49), std::string(49, ' '));
  EXPECT_EQ(TheMachine().video.Mode(), kTextMode);
}

INSTANTIATE_TEST_SUITE_P(Menus, SubmenuEsc,
                         ::testing::Values(EscCase{selection::kModifyLut, {14, 7, 15}},
                                           EscCase{selection::kModifyImage, {15, 8, 16}}));

// Space counts as a wrong key here and does not choose the item: three keys give three beeps and
// the highlight stays on item 1.
TEST_F(Submenus, OtherKeysBeep) {
  EXPECT_EQ(session.Run(OpenSubmenu(selection::kModifyImage) + "x<Space>5"), kScriptRanOut);
  EXPECT_EQ(Beeps(), 3u);
  ExpectSubmenu(kImageItems, 1);
}

struct HelpCase {
  MenuSelection item;
  const char* heading;
};

class SubmenuHelp : public Submenus, public ::testing::WithParamInterface<HelpCase> {};

// KeysToItem only moves the highlight, and h then asks for help on that item. Help switches to its
// own page and palette, so the second run adds Esc to check that both are put back.
TEST_P(SubmenuHelp, ShowsTheItemTopicInTheStandardPalette) {
  const std::string open = Shown() + KeysToItem(GetParam().item) + "h";
  EXPECT_EQ(session.Run(open), kScriptRanOut);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 1);
  EXPECT_EQ(TheMachine().video.Palette(), kStandardPalette);
  const std::string heading = GetParam().heading;
  EXPECT_EQ(TextAt(2, 3, static_cast<int>(heading.size())), heading);

  EXPECT_EQ(session.Run(open + "<Esc>"), kScriptRanOut);
  EXPECT_EQ(TheMachine().video.DisplayedPage(), 0);
  EXPECT_EQ(TheMachine().video.Palette(), kSubmenuPalette);
}

INSTANTIATE_TEST_SUITE_P(Topics, SubmenuHelp,
                         ::testing::Values(HelpCase{selection::kLinearStretch, "LINEAR STRETCH"},
                                           HelpCase{selection::kManualStretch, "MANUAL STRETCH"},
                                           HelpCase{selection::kSmooth, "SMOOTH"},
                                           HelpCase{selection::kGradients, "GRADIENTS"}));

}  // namespace
}  // namespace bandscope::testing
