// A front-end's key wait over its backlog: queued keys and events are worked off in
// order before it redraws, and a close request ends the session ahead of everything
// queued before it.
#include "frontend/session/event_backlog.h"

#include <gtest/gtest.h>

#include <vector>

namespace bandscope {
namespace {

// A platform's event as the loop sees it: what it is, and a value to follow it by.
enum class Kind { kKeyDown, kText, kKeyUp, kWindow, kClose };
struct Event {
  Kind kind;
  int value = 0;
};

void Add(EventBacklog<Event>& backlog, const Event& event) {
  backlog.Add(event, event.kind == Kind::kClose);
}

bool IsText(const Event& event) {
  return event.kind == Kind::kText;
}

// The steps the key wait takes, giving each queued key and handling each event, until it
// ends the session or would redraw and sleep.
std::vector<KeyWaitStep> StepsOver(EventBacklog<Event>& backlog, QueuedKeys& keys) {
  std::vector<KeyWaitStep> steps;
  for (;;) {
    steps.push_back(NextKeyWaitStep(backlog, keys));
    switch (steps.back()) {
      case KeyWaitStep::kGiveQueuedKey: keys.Take(); break;
      case KeyWaitStep::kHandleEvent: backlog.Take(); break;
      default: return steps;
    }
  }
}

TEST(EventBacklog, WorksOffQueuedKeysAndEventsBeforeRedrawingAndEndsAheadOfThemOnClose) {
  using enum KeyWaitStep;
  struct StepCase {
    const char* name;
    std::vector<Kind> queued;
    int pointerKeys;
    std::vector<KeyWaitStep> expected;
  };
  std::vector<Kind> thousandsOfKeysThenClose(4000, Kind::kKeyDown);
  thousandsOfKeysThenClose.push_back(Kind::kClose);
  const std::vector<StepCase> cases = {
      {"nothing queued", {}, 0, {kRedrawAndSleep}},
      {"keys and their text, then a window event",
       {Kind::kKeyDown, Kind::kText, Kind::kKeyDown, Kind::kKeyUp, Kind::kWindow},
       0,
       {kHandleEvent, kHandleEvent, kHandleEvent, kHandleEvent, kHandleEvent, kRedrawAndSleep}},
      {"a pointer event's keys before the event after it",
       {Kind::kKeyDown},
       2,
       {kGiveQueuedKey, kGiveQueuedKey, kHandleEvent, kRedrawAndSleep}},
      {"thousands of keys, then a close request", thousandsOfKeysThenClose, 0, {kEndSession}},
      {"a close request, then keys",
       {Kind::kClose, Kind::kKeyDown, Kind::kKeyDown},
       0,
       {kEndSession}},
      {"a pointer event's keys, then a close request", {Kind::kClose}, 3, {kEndSession}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    EventBacklog<Event> backlog;
    for (const Kind kind : c.queued) Add(backlog, {kind});
    QueuedKeys keys;
    keys.Append(std::vector<KeyEvent>(static_cast<std::size_t>(c.pointerKeys)));
    EXPECT_EQ(StepsOver(backlog, keys), c.expected);
  }
}

TEST(EventBacklog, AClosedSessionStaysClosedOnceItsEventsAreTaken) {
  EventBacklog<Event> backlog;
  Add(backlog, {Kind::kClose});
  backlog.Take();
  EXPECT_TRUE(backlog.Empty());
  EXPECT_EQ(NextKeyWaitStep(backlog, QueuedKeys{}), KeyWaitStep::kEndSession);
}

TEST(EventBacklog, GivesEventsAndKeysInOrderAndTakesTextOnlyWhenItIsNext) {
  EventBacklog<Event> backlog;
  Add(backlog, {Kind::kKeyDown, 1});
  Add(backlog, {Kind::kText, 2});
  Add(backlog, {Kind::kKeyDown, 3});

  EXPECT_FALSE(backlog.TakeIf(IsText)) << "the key-down comes first";
  EXPECT_EQ(backlog.Take().value, 1);
  const auto taken = backlog.TakeIf(IsText);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->value, 2);
  EXPECT_FALSE(backlog.TakeIf(IsText)) << "the next key-down has not typed yet";
  EXPECT_EQ(backlog.Take().value, 3);
  EXPECT_TRUE(backlog.Empty());
  EXPECT_FALSE(backlog.TakeIf(IsText));

  QueuedKeys keys;
  keys.Append({{{'a', 0}, {}}, {{'b', 0}, {true, false, false}}});
  keys.Append({{{'c', 0}, {}}});
  std::string given;
  while (!keys.Empty()) {
    const KeyEvent key = keys.Take();
    given += static_cast<char>(key.press.charCode);
    if (key.toggles.caps) given += '^';
  }
  EXPECT_EQ(given, "ab^c");
}

}  // namespace
}  // namespace bandscope
