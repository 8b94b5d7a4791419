// The window's event backlog and the key wait's next step: queued events are worked
// off in order before the window redraws, and a close request ends the session ahead
// of everything queued before it.
#include "frontend/sdl/window_event_backlog.h"

#include <gtest/gtest.h>

#include <vector>

namespace bandscope {
namespace {

SDL_Event EventOfType(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

SDL_Event KeyDownEvent(SDL_Scancode scancode) {
  SDL_Event event = EventOfType(SDL_KEYDOWN);
  event.key.keysym.scancode = scancode;
  return event;
}

// The steps the key wait takes over a backlog, handling each event it is given, until
// it ends the session or would redraw and sleep.
std::vector<KeyWaitStep> StepsOver(EventBacklog& backlog) {
  std::vector<KeyWaitStep> steps;
  for (;;) {
    steps.push_back(NextKeyWaitStep(backlog));
    if (steps.back() != KeyWaitStep::kHandleEvent) return steps;
    backlog.Take();
  }
}

struct StepCase {
  const char* name;
  std::vector<Uint32> queued;
  std::vector<KeyWaitStep> expected;
};

TEST(EventBacklog, WorksOffQueuedEventsBeforeRedrawingAndEndsAheadOfThemOnClose) {
  using enum KeyWaitStep;
  std::vector<Uint32> thousandsOfKeysThenClose(4000, SDL_KEYDOWN);
  thousandsOfKeysThenClose.push_back(SDL_QUIT);
  const std::vector<StepCase> cases = {
      {"nothing queued", {}, {kRedrawAndSleep}},
      {"keys and their text, then a window event",
       {SDL_KEYDOWN, SDL_TEXTINPUT, SDL_KEYDOWN, SDL_KEYUP, SDL_WINDOWEVENT},
       {kHandleEvent, kHandleEvent, kHandleEvent, kHandleEvent, kHandleEvent, kRedrawAndSleep}},
      {"thousands of keys, then a close request", thousandsOfKeysThenClose, {kEndSession}},
      {"a close request, then keys", {SDL_QUIT, SDL_KEYDOWN, SDL_KEYDOWN}, {kEndSession}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    EventBacklog backlog;
    for (const Uint32 type : c.queued) backlog.Add(EventOfType(type));
    EXPECT_EQ(StepsOver(backlog), c.expected);
  }
}

TEST(EventBacklog, AClosedSessionStaysClosedOnceItsEventsAreTaken) {
  EventBacklog backlog;
  backlog.Add(EventOfType(SDL_QUIT));
  backlog.Take();
  EXPECT_TRUE(backlog.Empty());
  EXPECT_EQ(NextKeyWaitStep(backlog), KeyWaitStep::kEndSession);
}

TEST(EventBacklog, GivesEventsInOrderAndTakesTextOnlyWhenItIsNext) {
  EventBacklog backlog;
  SDL_Event text = EventOfType(SDL_TEXTINPUT);
  text.text.text[0] = 'q';
  backlog.Add(KeyDownEvent(SDL_SCANCODE_Q));
  backlog.Add(text);
  backlog.Add(KeyDownEvent(SDL_SCANCODE_W));

  EXPECT_FALSE(backlog.TakeIf(SDL_TEXTINPUT)) << "the key-down comes first";
  EXPECT_EQ(backlog.Take().key.keysym.scancode, SDL_SCANCODE_Q);
  const auto taken = backlog.TakeIf(SDL_TEXTINPUT);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->text.text[0], 'q');
  EXPECT_FALSE(backlog.TakeIf(SDL_TEXTINPUT)) << "the next key-down has not typed yet";
  EXPECT_EQ(backlog.Take().key.keysym.scancode, SDL_SCANCODE_W);
  EXPECT_TRUE(backlog.Empty());
  EXPECT_FALSE(backlog.TakeIf(SDL_TEXTINPUT));
}

}  // namespace
}  // namespace bandscope
