// The operation table that the menus, the pop-ups, the dispatch and help read: each
// menu holds its places once, every entry has its own code and help topic, and on the
// screen every item opens its own topic.
#include "shell/operation_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "help/help_file.h"
#include "help/help_topics.h"
#include "shell_script.h"

namespace bandscope::testing {
namespace {

constexpr Menu kMenus[] = {Menu::kMain, Menu::kModifyLut, Menu::kModifyImage};

TEST(OperationTable, EveryMenuHoldsEachPlaceOnceAndEveryEntryItsOwnCodeAndTopic) {
  std::set<int> codes;
  std::set<int> topics;
  for (const MenuEntry& entry : MenuEntries()) {
    const std::string what(entry.item.text);
    EXPECT_TRUE(codes.insert(entry.code).second) << what;
    EXPECT_TRUE(topics.insert(entry.helpTopic).second) << what;
    EXPECT_TRUE(HelpTopicRange(entry.helpTopic)) << what;
    EXPECT_EQ(entry.run == nullptr, entry.kind == EntryKind::kNoAction) << what;
    // A main-menu entry that needs an image says where its pop-up opens; a submenu is
    // open only while the image is displayed.
    const bool asks = entry.menu == Menu::kMain && entry.needs != Needs::kNothing;
    EXPECT_EQ(entry.popupPosition >= 1 && entry.popupPosition <= 9, asks) << what;
    EXPECT_EQ(EntryOf(entry.code), &entry) << what;
  }
  for (const Menu menu : kMenus) {
    const auto texts = MenuTexts(menu);
    ASSERT_EQ(static_cast<int>(texts.size()), EntryCount(menu));
    for (int place = 1; place <= EntryCount(menu); ++place) {
      const MenuEntry& entry = EntryAt(menu, place);
      EXPECT_EQ(entry.menu, menu);
      EXPECT_EQ(entry.place, place);
      EXPECT_EQ(texts[static_cast<std::size_t>(place - 1)].text, entry.item.text);
    }
  }
}

// Keys from a freshly drawn main menu to the entry, with the image SCENE loaded and
// displayed first where the entry sits in a submenu.
std::string KeysTo(const MenuEntry& entry) {
  if (entry.menu == Menu::kMain) return kPastTitle + KeysToItem(entry.code);
  return kPastTitle + LoadImageKeys("SCENE") + ChooseItem(selection::kDisplayImage) + " " +
         KeysToItem(entry.code);
}

TEST(OperationTable, EveryItemOpensItsOwnHelpTopic) {
  auto file = HelpFile::Open(std::filesystem::path(BANDSCOPE_ASSET_DIR) / kHelpFileName);
  ASSERT_TRUE(file);
  for (const MenuEntry& entry : MenuEntries()) {
    HeadlessSession session;
    WriteSmallImage(session);
    const std::string what(entry.item.text);
    ASSERT_EQ(session.Run(KeysTo(entry) + "h"), 3) << what;
    EXPECT_EQ(TestSession().state.selection, entry.place) << what;
    HelpRecord first{};
    ASSERT_TRUE(file->ReadRecord(HelpTopicRange(entry.helpTopic)->first, first)) << what;
    EXPECT_EQ(PageText(1, 2, 3, 75), std::string(first.data(), 75)) << what;
    EXPECT_EQ(TheMachine().video.DisplayedPage(), 1) << what;
  }
}

}  // namespace
}  // namespace bandscope::testing
