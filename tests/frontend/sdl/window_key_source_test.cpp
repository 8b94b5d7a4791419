// The window's key source against SDL's own event queue (no window needed): keys
// already queued reach the program with no frame between them, the frame shown when
// the program waits is of the screen as it then is, blinks still redraw a waiting
// screen, the title carries the status line and the bell's flash, every key given is
// recorded, and a close request or SIGTERM ends the session ahead of queued keys.
#include "frontend/sdl/window_key_source.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontend/sdl/key_translation.h"
#include "frontend/sdl/visual_bell.h"
#include "frontend/sdl/window_view.h"
#include "frontend/session/key_script_writer.h"
#include "frontend/session/session_recorder.h"
#include "machine/machine.h"
#include "screen/key_input.h"
#include "screen/menu_engine.h"
#include "support/test_session.h"

namespace bandscope {
namespace {

// A recorder's file that these tests never save; should one be saved all the same, it
// lands in the system's temporary folder, not in the folder the tests run from.
std::filesystem::path UnwrittenRecord() {
  return std::filesystem::temp_directory_path() / "bandscope-unwritten.keys";
}

constexpr Uint32 kGiveUpMs = 20000;

void PushKeyDown(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A letter key whose typed text is c, so that each key can be told apart by its
// character code.
void PushTypedKey(char c) {
  PushKeyDown(SDL_SCANCODE_A, SDLK_a);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.text[0] = c;
  ASSERT_EQ(SDL_PushEvent(&text), 1) << SDL_GetError();
}

// Records the frames the key source presents; at a chosen frame it queues a key, as
// if one were typed while the program waits.
class RecordingPresenter : public ScreenPresenter {
 public:
  void Show(const Video& video, BlinkPhase) override {
    shownGenerations.push_back(video.Generation());
    if (shownGenerations.size() == keyAtFrame) PushTypedKey(keyTyped);
  }
  void SetTitle(const std::string& title) override { titles.push_back(title); }

  std::vector<std::uint64_t> shownGenerations;
  std::vector<std::string> titles;
  std::size_t keyAtFrame = 0;  // none when 0
  char keyTyped = 0;
};

class WindowKeySourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
    SDL_SetModState(KMOD_NONE);
    // A key source that never returns would hang the test; a late close request ends
    // it instead, which the tests report as a failure.
    giveUp_ = SDL_AddTimer(kGiveUpMs, &PushCloseRequest, nullptr);
  }
  void TearDown() override {
    SDL_RemoveTimer(giveUp_);
    SDL_Quit();
  }

  static Uint32 PushCloseRequest(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
  }

  // The next key, or a failure when the session ended instead.
  KeyPress NextKey() {
    try {
      return keys_.NextKey();
    } catch (const SessionEnded&) {
      ADD_FAILURE() << "the session ended instead of giving a key";
      return {};
    }
  }

  RecordingPresenter presenter_;
  WindowKeySource keys_{presenter_, testing::TestSession().state};
  SDL_TimerID giveUp_ = 0;
};

TEST_F(WindowKeySourceTest, GivesQueuedKeysWithoutAFrameAndShowsTheLatestScreenBeforeWaiting) {
  TheMachine().video.SetMode(kGraphicsMode, true);  // nothing blinks
  const std::string typed = "123";
  for (const char c : typed) PushTypedKey(c);
  for (const char c : typed) {
    EXPECT_EQ(NextKey().charCode, c);
    EXPECT_TRUE(presenter_.shownGenerations.empty()) << "a frame before key " << c;
    TheMachine().video.Touch();  // the program changes the screen for each key
  }

  presenter_.keyAtFrame = 1;
  presenter_.keyTyped = '4';
  EXPECT_EQ(NextKey().charCode, '4');
  const std::vector<std::uint64_t> oneFrameOfTheLatestScreen = {TheMachine().video.Generation()};
  EXPECT_EQ(presenter_.shownGenerations, oneFrameOfTheLatestScreen);
}

// A presenter whose window's events arrive on a connection of its own, which the key
// source sleeps on between blinks: here a pipe that nothing is written to, so only the
// time due or SDL's queue can end the sleep.
class ConnectedPresenter : public RecordingPresenter {
 public:
  ConnectedPresenter() {
    if (pipe(ends_.data()) != 0) ADD_FAILURE() << "no pipe";
  }
  ~ConnectedPresenter() override {
    for (const int end : ends_) close(end);
  }
  ConnectedPresenter(const ConnectedPresenter&) = delete;
  ConnectedPresenter& operator=(const ConnectedPresenter&) = delete;
  int EventConnection() const override { return ends_[0]; }

 private:
  std::array<int, 2> ends_{-1, -1};
};

TEST_F(WindowKeySourceTest, RedrawsABlinkingScreenWhileTheProgramWaits) {
  ASSERT_TRUE(ScreenBlinks(TheMachine().video)) << "the text cursor should be visible";
  ConnectedPresenter connected;
  for (RecordingPresenter* presenter :
       {&presenter_, static_cast<RecordingPresenter*>(&connected)}) {
    SCOPED_TRACE(presenter == &presenter_ ? "SDL's event wait" : "the connection's wait");
    WindowKeySource keys(*presenter, testing::TestSession().state);
    presenter->keyAtFrame = 2;
    presenter->keyTyped = 'b';
    EXPECT_EQ(keys.NextKey().charCode, 'b');
    const std::uint64_t generation = TheMachine().video.Generation();
    const std::vector<std::uint64_t> sameScreenTwice = {generation, generation};
    EXPECT_EQ(presenter->shownGenerations, sameScreenTwice);
  }
}

// SIGTERM while a frame is drawn reaches the session before the key source sleeps on
// the connection, not only at the next blink.
TEST_F(WindowKeySourceTest, SigtermDuringAFrameEndsTheSessionBeforeTheConnectionsWait) {
  ASSERT_TRUE(ScreenBlinks(TheMachine().video)) << "the text cursor should be visible";
  class SignalledPresenter : public ConnectedPresenter {
   public:
    void Show(const Video& video, BlinkPhase phase) override {
      RecordingPresenter::Show(video, phase);
      if (shownGenerations.size() == 1) raise(SIGTERM);
    }
  } presenter;
  WindowKeySource keys(presenter, testing::TestSession().state);
  EXPECT_THROW(keys.NextKey(), SessionEnded);
  EXPECT_EQ(presenter.shownGenerations.size(), 1U) << "a blink passed before the session ended";
}

TEST_F(WindowKeySourceTest, TitlesTheStatusLineFlashesForTheBellAndRecordsEveryKey) {
  TheMachine().statusLine.SetImage("SCENE, 8 x 4");
  TheMachine().statusLine.SetEvent("key refused");
  VisualBell bell;
  bell.Ring();
  SessionRecorder recorder(UnwrittenRecord());
  RecordingPresenter presenter;
  presenter.keyAtFrame = 1;
  presenter.keyTyped = 'q';
  WindowKeySource keys(presenter, testing::TestSession().state, &bell, &recorder);
  const KeyPress key = keys.NextKey();
  EXPECT_EQ(key.charCode, 'q');
  ASSERT_FALSE(presenter.titles.empty());
  EXPECT_EQ(presenter.titles.front(),
            std::string(kBellMark) + "bandscope - SCENE, 8 x 4 - key refused");

  KeyScriptWriter expected;
  expected.Add({key, TheMachine().keyboard.Toggles()});
  EXPECT_TRUE(recorder.Script().ends_with(expected.Text())) << recorder.Script();
}

struct StopCase {
  const char* name;
  std::function<void()> request;
};

TEST_F(WindowKeySourceTest, EndsTheSessionAheadOfThousandsOfQueuedKeys) {
  const std::vector<StopCase> cases = {
      {"the window closed",
       [] {
         SDL_Event quit{};
         quit.type = SDL_QUIT;
         SDL_PushEvent(&quit);
       }},
      {"SIGTERM",
       [] {
         // SDL turns SIGTERM into a close request the next time events are pumped.
         struct sigaction current {};
         sigaction(SIGTERM, nullptr, &current);
         ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL did not take over SIGTERM";
         ASSERT_NE(current.sa_handler, SIG_IGN) << "SIGTERM is ignored";
         raise(SIGTERM);
       }},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPresenter presenter;
    WindowKeySource keys(presenter, testing::TestSession().state);
    for (int i = 0; i < 4000; ++i) PushTypedKey('x');
    c.request();
    try {
      const KeyPress key = keys.NextKey();
      ADD_FAILURE() << "gave key " << int{key.charCode} << " ahead of the close request";
    } catch (const SessionEnded& ended) {
      EXPECT_EQ(ended.exitStatus, 0);
    }
    EXPECT_TRUE(presenter.shownGenerations.empty());
  }
}

struct HeldCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode sym;
  Uint16 mod;
  LockToggles expected;
};

TEST_F(WindowKeySourceTest, AQueuedKeySeesTheModifiersAndTogglesItWasTypedWith) {
  // By the time the program reads a queued key, the keyboard may have let go of them.
  const std::vector<HeldCase> cases = {
      {"Shift on an arrow: Caps", SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, {true, false, false}},
      {"Ctrl on an arrow: Scroll", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_RCTRL, {false, false, true}},
      {"Caps Lock on for a letter", SDL_SCANCODE_H, SDLK_h, KMOD_CAPS, {true, false, false}},
      {"Num Lock on for the keypad", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, {false, true, false}},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.name);
    PushKeyDown(c.scancode, c.sym, c.mod);
    const KeyPress key = NextKey();
    EXPECT_EQ(key.keyCode, PcKeyCode(c.scancode));
    const LockToggles& toggles = TheMachine().keyboard.Toggles();
    EXPECT_EQ(toggles.caps, c.expected.caps);
    EXPECT_EQ(toggles.num, c.expected.num);
    EXPECT_EQ(toggles.scroll, c.expected.scroll);
  }
}

// A click on a menu item in a window of SDL's dummy video driver, at scale 1: the
// highlight walks there and Enter chooses it, the key typed right after the click
// comes only after them, and the record holds the click, not its keys.
TEST_F(WindowKeySourceTest, AClickBecomesTheMenusKeysAheadOfAKeyTypedAfterIt) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("bandscope", 0, 0, 640, 350, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // Five items, so that the way down to the third is shorter than up round the end.
  const std::array<MenuItemText, 5> items = {
      {{"One.", 2, 10}, {"Two.", 4, 10}, {"Three.", 6, 10}, {"Four.", 8, 10}, {"Five.", 10, 10}}};
  const MenuLook look{items, 0, 0, 0, ArrowRule::kUpDownOnly};
  const auto pushButton = [window](Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 10 * 8 + 4;  // "Three." on text row 6
    event.button.y = 6 * 14 + 7;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  };
  pushButton(SDL_MOUSEBUTTONDOWN);
  pushButton(SDL_MOUSEBUTTONUP);
  PushTypedKey('x');

  SessionRecorder recorder(UnwrittenRecord());
  RecordingPresenter presenter;
  WindowKeySource keys(presenter, testing::TestSession().state, nullptr, &recorder);
  TheMachine().keyboard.SetSource(&keys);
  int item = 1;
  EXPECT_EQ(ReadMenuStep(look, item, MenuReadMode::kMenu), MenuKey::kMoved);
  EXPECT_EQ(ReadMenuStep(look, item, MenuReadMode::kMenu), MenuKey::kMoved);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(ReadMenuStep(look, item, MenuReadMode::kMenu), MenuKey::kEnter);
  EXPECT_EQ(ReadMenuKey(MenuReadMode::kAnyKey), 'x');
  TheMachine().keyboard.SetSource(nullptr);
  const std::string script = recorder.Script();
  EXPECT_NE(script.find("<Click 84 91>"), std::string::npos) << script;
  EXPECT_EQ(script.find("<Down"), std::string::npos) << script;
  EXPECT_EQ(script.find("<Enter>"), std::string::npos) << script;
  SDL_DestroyWindow(window);
}

}  // namespace
}  // namespace bandscope
