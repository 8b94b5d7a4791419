// Undo and redo end to end: every kind of operation taken back at the main menu gives
// the snapshot of the moment before it (state, text, attributes, pixels) and the
// machine and application state as they were; a redo gives the one after it. Random
// runs undo to their start, and undo past the kept steps does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "history/program_state.h"
#include "history/step_history.h"
#include "machine/machine.h"
#include "state/app_state.h"
#include "support/headless_session.h"
#include "support/menu_keys.h"

namespace bandscope::testing {
namespace {

using nlohmann::json;

constexpr int kScriptRanOut = 3;
constexpr int kLines = 128;
constexpr int kLength = 256;

// An operation from the main menu, standing on item 1: the keys that choose its item
// (the operation table's), then the keys that run it and come back to the main menu.
struct Operation {
  const char* name;
  std::string toItem;
  std::string run;
  const char* status;  // the step's name on the status line
};

// The operation of the entry of code: the arrows to the main-menu item it is chosen
// through (its own or its submenu's), then from that item's Enter on to the entry and
// the keys after.
Operation Op(const char* name, MenuSelection code, const std::string& after, const char* status) {
  const MenuEntry* entry = EntryOf(code);
  const MenuSelection onMain = entry->menu == Menu::kMain ? code : OpenerOf(entry->menu).code;
  const std::string toItem = KeysToItem(onMain);
  return {name, toItem, ChooseItem(code).substr(toItem.size()) + after, status};
}

const std::vector<Operation>& Operations() {
  using namespace selection;
  static const std::vector<Operation> operations = {
      Op("Smooth", kSmooth, " ", "Smooth"),
      Op("Gradients", kGradients, " ", "Gradients"),
      Op("LinearStretch", kLinearStretch, "<Right*9><CapsLock><Left*100><CapsLock><Enter>n ",
         "Linear stretch"),
      Op("Equalization", kEqualization, " ", "Histogram equalization"),
      Op("ManualStretch", kManualStretch, "<Up*8><Right*4><Enter><Right*10><Enter><Enter>Sn<Esc>",
         "Manual stretch"),
      Op("PaletteEdit", kModifyPalette, "<Right*4><Up><Left><Enter>", "Modify palette"),
      Op("Subimage", kSubimage, "<Space><Enter> ", "Subimage"),
      Op("Zoom", kZoom, "<Space><Enter><Enter><Esc>", "Zoom"),
      Op("Histogram", kHistogram, "<Esc>", "Histogram"),
      // The multi-image menu's own items: ratio second, masking first, arithmetic fourth.
      Op("Ratio", kMultiImage, "<Down><Enter>OTHER<Enter>FIRST<Enter><Space><Enter>",
         "Multi-image"),
      Op("Masking", kMultiImage, "<Enter>OTHER<Enter>FIRST<Enter><Right*20><Enter>", "Multi-image"),
      Op("Arithmetic", kMultiImage, "<Down*3><Enter>yOTHER<Enter><Enter><Space><Enter>",
         "Multi-image"),
      Op("LoadImage", kLoadImage, "OTHER<Enter>", "Load image"),
      Op("LoadLut", kLoadLut, "NATURAL<Enter>", "Load LUT"),
      Op("LoadPalette", kLoadPalette, "LANDUSE<Enter>", "Load palette"),
  };
  return operations;
}

// Two images and a LUT and a palette file; FIRST loaded and displayed, the main menu
// back on item 1.
class UndoSession : public ::testing::Test {
 protected:
  void SetUp() override {
    session.WriteImage("FIRST", kLines, kLength, 0,
                       [](int l, int p) { return (l * 3 + p * 5) % 256; });
    session.WriteImage("OTHER", kLines, kLength, 0, [](int l, int p) { return (l * p) % 251; });
    for (const char* name : {"NATURAL.STR", "LANDUSE.PAL"}) {
      std::filesystem::copy_file(std::filesystem::path(BANDSCOPE_ASSET_DIR) / "samples" / name,
                                 session.dir() / name);
    }
  }

  static std::string Loaded() {
    return kPastTitle + LoadImageKeys("FIRST") + ChooseItem(selection::kDisplayImage) + " ";
  }

  // A snapshot's files, without what tells the moments apart by design: the status
  // line, the bell's count, the undo counts.
  struct Shot {
    json state;
    std::string text;
    std::string picture;
    json undo;
    std::string status;
    unsigned long beeps = 0;
  };
  Shot ReadShot(const std::string& name) const {
    Shot shot;
    shot.state = json::parse(session.ReadFile(name + ".json"));
    shot.undo = shot.state["undo"];
    shot.status = shot.state["status"];
    shot.beeps = shot.state["beeps"];
    for (const char* key : {"status", "beeps", "undo"}) shot.state.erase(key);
    shot.text = session.ReadFile(name + ".txt");
    shot.picture = session.ReadFile(name + ".png");
    return shot;
  }
  static void ExpectSameScreen(const Shot& a, const Shot& b, const std::string& what) {
    EXPECT_EQ(a.state, b.state) << what;
    EXPECT_EQ(a.text, b.text) << what;
    EXPECT_TRUE(a.picture == b.picture) << what << ": the pictures differ";
  }

  // The whole state the program is left in at the wait the script ended in.
  static ProgramState Now() { return TakeProgramState(TheMachine(), TestSession().state); }

  HeadlessSession session;
};

TEST_F(UndoSession, EachOperationUndoesToTheMomentBeforeAndRedoesToTheOneAfter) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    const std::string before = Loaded() + op.toItem;
    ASSERT_EQ(session.Run(before + "<Shot before>"), kScriptRanOut);
    const ProgramState stateBefore = Now();
    const std::string after = before + op.run;
    ASSERT_EQ(session.Run(after + "<Shot after><Undo><Shot undone><Redo><Shot redone>"),
              kScriptRanOut);
    const ProgramState stateRedone = Now();
    const Shot shotBefore = ReadShot("before");
    const Shot shotAfter = ReadShot("after");
    const Shot undone = ReadShot("undone");
    const Shot redone = ReadShot("redone");
    ASSERT_NE(shotBefore.state, shotAfter.state) << "the operation changed nothing";
    ExpectSameScreen(undone, shotBefore, "undone");
    ExpectSameScreen(redone, shotAfter, "redone");
    EXPECT_EQ(undone.status.substr(undone.status.find("undid")), std::string("undid ") + op.status);
    EXPECT_EQ(redone.status.substr(redone.status.find("redid")), std::string("redid ") + op.status);
    EXPECT_EQ(undone.beeps, shotAfter.beeps);
    EXPECT_EQ(redone.beeps, shotAfter.beeps);
    const int back = shotAfter.undo["back"];
    EXPECT_EQ(shotBefore.undo, (json{{"back", back - 1}, {"forward", 0}}));
    EXPECT_EQ(undone.undo, (json{{"back", back - 1}, {"forward", 1}}));
    EXPECT_EQ(redone.undo, (json{{"back", back}, {"forward", 0}}));

    // What no snapshot shows comes back too: the other pages, the image store.
    ASSERT_EQ(session.Run(after + "<Undo>"), kScriptRanOut);
    EXPECT_TRUE(SameProgramState(Now(), stateBefore, {}));
    ASSERT_EQ(session.Run(after + "<Undo><Redo>"), kScriptRanOut);
    EXPECT_TRUE(SameProgramState(Now(), stateRedone, {}));
  }
}

// The operations that leave the image displayed, so that any can follow any.
const std::vector<Operation>& RepeatableOperations() {
  static const std::vector<Operation> operations = [] {
    std::vector<Operation> chosen;
    for (const Operation& op : Operations()) {
      const std::string name = op.name;
      if (name.find("Load") == 0 || std::string(op.status) == "Multi-image") continue;
      chosen.push_back(op);
    }
    chosen.push_back(Op("Display", selection::kDisplayImage, " ", "Display image"));
    return chosen;
  }();
  return operations;
}

TEST_F(UndoSession, RandomOperationsUndoToTheStartAndNoFurther) {
  ASSERT_EQ(session.Run(kPastTitle + "<Shot start>"), kScriptRanOut);
  const ProgramState start = Now();
  // The load and display are the first two of the hundred operations.
  std::string keys = Loaded();
  std::mt19937 random(26);
  const auto& pool = RepeatableOperations();
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  for (int n = 2; n < 100; ++n) {
    const Operation& op = pool[pick(random)];
    keys += op.toItem + op.run;
  }
  ASSERT_EQ(session.Run(keys + "<Shot done>"), kScriptRanOut);
  const Shot done = ReadShot("done");
  ASSERT_NE(done.text.find("M A I N   M E N U"), std::string::npos) << "the keys went astray";
  // An operation that changes nothing (a second equalization) keeps no step.
  const int back = done.undo["back"];
  EXPECT_GT(back, 50);
  EXPECT_LE(back, 100);

  ASSERT_EQ(session.Run(keys + "<Undo*100><Shot undone>"), kScriptRanOut);
  EXPECT_TRUE(SameProgramState(Now(), start, {}));
  const Shot undone = ReadShot("undone");
  ExpectSameScreen(undone, ReadShot("start"), "after 100 undos");
  EXPECT_EQ(undone.undo, (json{{"back", 0}, {"forward", back}}));

  // Past the first step: nothing changes, no bell.
  ASSERT_EQ(session.Run(keys + "<Undo*105><Shot beyond>"), kScriptRanOut);
  EXPECT_TRUE(SameProgramState(Now(), start, {}));
  const Shot beyond = ReadShot("beyond");
  ExpectSameScreen(beyond, undone, "undo beyond the first step");
  EXPECT_EQ(beyond.status, undone.status);
  EXPECT_EQ(beyond.beeps, undone.beeps);
}

TEST_F(UndoSession, TheOldestStepsGoFirstAndANewOperationDropsTheUndoneOnes) {
  const Operation& palette = Operations()[5];
  ASSERT_STREQ(palette.name, "PaletteEdit");
  std::string keys = kPastTitle;
  const std::size_t edits = StepHistory::kMaxSteps + 5;
  Palette oldestKept{};
  for (std::size_t n = 0; n < edits; ++n) {
    if (n == edits - StepHistory::kMaxSteps) {
      ASSERT_EQ(session.Run(keys), kScriptRanOut);
      oldestKept = TestSession().state.palette;
    }
    keys += palette.toItem + palette.run;
  }
  ASSERT_EQ(session.Run(keys + "<Undo*200><Shot oldest>"), kScriptRanOut);
  EXPECT_EQ(ReadShot("oldest").undo, (json{{"back", 0}, {"forward", StepHistory::kMaxSteps}}));
  EXPECT_EQ(TestSession().state.palette, oldestKept);

  // Two undos, then another operation: its step replaces the two undone. The undo put
  // the highlight back on the palette's item.
  ASSERT_EQ(session.Run(keys + "<Undo*2>" + palette.run + "<Shot new><Redo><Shot redo>"),
            kScriptRanOut);
  EXPECT_EQ(ReadShot("new").undo, (json{{"back", StepHistory::kMaxSteps - 1}, {"forward", 0}}));
  ExpectSameScreen(ReadShot("redo"), ReadShot("new"), "a redo after a new operation");
}

// Elsewhere than at the main menu's wait an undo or a redo does nothing and sounds no
// bell; they reach no operation's keys.
TEST_F(UndoSession, UndoAndRedoAwayFromTheMainMenuDoNothing) {
  struct Place {
    const char* name;
    std::string keys;
  };
  const std::vector<Place> places = {
      {"title screen", ""},
      {"file name", "<Enter>OT"},
      {"submenu", ChooseItem(selection::kModifyImage)},
      {"histogram", ChooseItem(selection::kHistogram)},
      {"palette editor", ChooseItem(selection::kModifyPalette) + "<Right*2>"},
      {"area selection", ChooseItem(selection::kSubimage) + "<Right*3>"},
      {"help", "h"},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    const std::string start =
        place.keys.empty() ? ""
                           : Loaded() + Operations()[0].toItem + Operations()[0].run + place.keys;
    ASSERT_EQ(session.Run(start + "<Shot plain>"), kScriptRanOut);
    const ProgramState plain = Now();
    ASSERT_EQ(session.Run(start + "<Undo><Redo><Undo*3><Shot tried>"), kScriptRanOut);
    EXPECT_TRUE(SameProgramState(Now(), plain, {}));
    const Shot tried = ReadShot("tried");
    const Shot untried = ReadShot("plain");
    ExpectSameScreen(tried, untried, place.name);
    EXPECT_EQ(tried.beeps, untried.beeps);
    EXPECT_EQ(tried.status, untried.status);
    EXPECT_EQ(tried.undo, (json{{"back", 0}, {"forward", 0}}));
  }
}

}  // namespace
}  // namespace bandscope::testing
