// --renderer: the names the window takes and the ones it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/sdl/picture_output.h"
#include "frontend/sdl/window_runner.h"

namespace bandscope {
namespace {

// Tests how the --renderer option is parsed: its default, the names it accepts and the messages
// for those it refuses. ParseRenderer builds an argv with a program name in front and returns what
// the parser gives, an empty optional standing for a refusal. The accepted names come from
// RendererNames at run time, so the test follows the list of the machine it runs on.
std::optional<WindowOptions> ParseRenderer(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "bandscope");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ParseWindowArguments(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(WindowRenderer, AutoUnlessAskedAndEveryNameListedIsTaken) {
  std::string error;
  ASSERT_TRUE(ParseRenderer({}, error));
  EXPECT_EQ(ParseRenderer({}, error)->renderer, "auto");
  const std::vector<std::string> names = RendererNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "surface"), names.end());
  // SDL's software renderer is always built in.
  EXPECT_NE(std::find(names.begin(), names.end(), "software"), names.end());
  for (const std::string& name : names) {
    const auto options = ParseRenderer({"--renderer", name}, error);
    // The assertion has to stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(options) << name << ": " << error;
    EXPECT_EQ(options->renderer, name);
  }
}

TEST(WindowRenderer, RefusesAMissingOrUnknownName) {
  struct Case {
    std::vector<std::string> args;
    std::string saying;
  };
  const Case cases[] = {
      {{"--renderer"}, "--renderer needs a name"},
      {{"--renderer", ""}, "--renderer needs a name"},
      {{"--renderer", "vulkan-please"}, "not \"vulkan-please\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseRenderer(c.args, error)) << c.args.back();
    // Only a part of the message is matched, so the wording around it may change.
    EXPECT_NE(error.find(c.saying), std::string::npos) << error;
  }
  std::string error;
  ParseRenderer({"--renderer", "x"}, error);
  // This needs the two names side by side, in this order and parted by one space.
  EXPECT_NE(error.find("auto surface"), std::string::npos)
      << "the names taken are listed: " << error;
}

}  // namespace
}  // namespace bandscope
