#include "frontend/script/script_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"

namespace bandscope {
namespace {

std::string KeyLine(KeyPress press) {
  return "key " + std::to_string(press.charCode) + " " + std::to_string(press.keyCode);
}

// What a player gives until it runs out: each key as "key C K", each shot as "shot N".
void PlayOut(ScriptPlayer& player, std::vector<std::string>& log) {
  const auto takeShot = [&log](const ShotRequest& shot) { log.push_back("shot " + shot.name); };
  while (const auto press = player.NextPress(takeShot)) {
    log.push_back(KeyLine(*press));
  }
}

// A script given while another plays (the web page's scripts) comes after what is left
// of the first, its steps read only when their turn comes, in script order.
TEST(ScriptPlayer, PlaysAScriptAppendedWhilePlayingAfterWhatIsLeft) {
  ResetMachine();
  ScriptPlayer player("ab<Shot one>");
  std::vector<std::string> log;
  const auto first = player.NextPress([](const ShotRequest&) {});
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, KeyPressForCharacter('a'));
  player.Append("<Down*2><CapsLock><Shot two>c");
  player.Append("");
  player.Append("<Esc>");
  PlayOut(player, log);
  const KeyPress down{0, keycode::kDown};
  const std::vector<std::string> expected = {KeyLine(KeyPressForCharacter('b')),
                                             "shot one",
                                             KeyLine(down),
                                             KeyLine(down),
                                             "shot two",
                                             KeyLine(KeyPressForCharacter('c')),
                                             KeyLine(KeyPressForCharacter(kEscCharacter))};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(TheMachine().keyboard.Toggles().caps);
  EXPECT_EQ(player.NextPress([](const ShotRequest&) {}), std::nullopt);
}

}  // namespace
}  // namespace bandscope
