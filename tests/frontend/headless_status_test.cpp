// The status line beside the screen as the snapshots report it: the image loaded and the
// last event that shows nowhere on the emulated screen (a save, a printout, a ratio, a
// refused key), and what leaves it as it was (a save without room, a printer fault, a
// ratio given up).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "multi/multi_session.h"
#include "print/print_script.h"
#include "support/headless_session.h"
#include "support/menu_keys.h"

namespace bandscope::testing {
namespace {

using nlohmann::json;

constexpr int kScriptRanOut = 3;

// From the main menu's first item, "Save image." under name.
std::string SaveImageKeys(const std::string& name) {
  return "<Right><Enter>" + name + "<Enter>";
}

int Grey(int line, int pixel) {
  return (line * 5 + pixel * 3) % 256;
}

struct StatusCase {
  const char* name;
  std::string keys;  // after the title screen
  std::string expected;
  std::optional<std::uint64_t> diskFree;
  std::optional<std::uint64_t> printerFailAfter;
};

TEST(StatusLine, SnapshotsReportTheLoadedImageAndTheLastUnseenEvent) {
  const std::string loadPadded = LoadImageKeys("PADDED");
  const std::string loadWide = LoadImageKeys("WIDE");
  const std::string ratio = std::string(kToMultiMenu) + ChooseMultiItem(2) + "NUM<Enter>DEN<Enter>";
  const std::vector<StatusCase> cases = {
      {"nothing yet", "", "", {}, {}},
      {"a refused key, no image", "x", "key refused", {}, {}},
      // 24 bytes a record, 4 of them fill: 20 pixels wide, 10 lines.
      {"a load", loadPadded, "PADDED, 20 x 10", {}, {}},
      {"a load after an event", "x" + loadPadded, "PADDED, 20 x 10", {}, {}},
      {"a refused key after a load", loadPadded + "x", "PADDED, 20 x 10 - key refused", {}, {}},
      {"a save", loadPadded + SaveImageKeys("COPY"), "PADDED, 20 x 10 - saved COPY", {}, {}},
      {"a save under a name its header cannot share",
       loadPadded + SaveImageKeys("MY FILE.DAT"),
       "PADDED, 20 x 10 - saved MY FILE.DAT with MY.HDR: it cannot be loaded back under that name",
       {},
       {}},
      {"a save without room", loadPadded + SaveImageKeys("COPY"), "PADDED, 20 x 10", 0, {}},
      {"a printout of one strip",
       loadPadded + std::string(kPrintKeys),
       "PADDED, 20 x 10 - printed 1 strip to LPT1.PRN",
       {},
       {}},
      {"a printout of three strips",
       loadWide + std::string(kPrintKeys),
       "WIDE, 250 x 3 - printed 3 strips to LPT1.PRN",
       {},
       {}},
      {"a printout the printer stops", loadWide + std::string(kPrintKeys), "WIDE, 250 x 3", {}, 40},
      {"a ratio", ratio + "<Space><Enter>", "NUM, 16 x 16 - ratio done", {}, {}},
      {"a ratio given up", ratio + "<Esc>", "NUM, 16 x 16", {}, {}},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessSession session;
    session.WriteImage("PADDED", 10, 24, 4, Grey);
    session.WriteImage("WIDE", 3, 250, 0, Grey);
    session.WriteImage("NUM", 16, 16, 0, Grey);
    session.WriteImage("DEN", 16, 16, 0, [](int line, int pixel) { return 60 + line + pixel; });
    session.diskFree = c.diskFree;
    session.printerFailAfter = c.printerFailAfter;
    ASSERT_EQ(session.Run(kPastTitle + c.keys + "<Shot s>"), kScriptRanOut) << session.Errors();
    const json snapshot = json::parse(session.ReadFile("s.json"));
    EXPECT_EQ(snapshot["status"], c.expected);
    EXPECT_EQ(TheMachine().statusLine.Text(), c.expected);
    EXPECT_EQ(snapshot["pointerKeys"], 0);
  }
}

TEST(StatusLine, ASaveIsReportedUnderTheNameTyped) {
  HeadlessSession session;
  session.WriteImage("PADDED", 10, 24, 4, Grey);
  ASSERT_EQ(session.Run(kPastTitle + LoadImageKeys("PADDED") + SaveImageKeys("C:OUT.DAT")),
            kScriptRanOut);
  EXPECT_TRUE(session.HasFile("OUT.DAT"));
  EXPECT_EQ(TheMachine().statusLine.Text(), "PADDED, 20 x 10 - saved C:OUT.DAT");
}

}  // namespace
}  // namespace bandscope::testing
