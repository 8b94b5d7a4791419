// The status line's text: the loaded image and the last event, and a load clearing the
// event before it.
#include "machine/status_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bandscope {
namespace {

TEST(StatusLineText, JoinsTheImageAndTheLastEvent) {
  struct Case {
    const char* name;
    // The calls to make before the text is read. The separator is expected only when both an image
    // and an event are set.
    std::function<void(StatusLine&)> steps;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"nothing yet", [](StatusLine&) {}, ""},
      {"an event alone", [](StatusLine& s) { s.SetEvent("key refused"); }, "key refused"},
      {"an image alone", [](StatusLine& s) { s.SetImage("SCENE, 512 x 256"); }, "SCENE, 512 x 256"},
      {"an image, then events",
       [](StatusLine& s) {
         s.SetImage("SCENE, 512 x 256");
         s.SetEvent("key refused");
         s.SetEvent("saved SCENE2");
       },
       "SCENE, 512 x 256 - saved SCENE2"},
      {"a load after an event",
       [](StatusLine& s) {
         // The second SetImage must drop the event that belonged to the first image; otherwise the
         // text would still end in "ratio done".
         s.SetImage("SCENE, 512 x 256");
         s.SetEvent("ratio done");
         s.SetImage("COAST, 300 x 200");
       },
       "COAST, 300 x 200"},
  };
  for (const Case& c : cases) {
    // A new status line for each case, so that no image or event is left over from the case
    // before.
    StatusLine status;
    c.steps(status);
    EXPECT_EQ(status.Text(), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace bandscope
