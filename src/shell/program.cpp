// Start-up and the main loop. The help file is opened here and attached to the help
// viewer for the length of the run, so that it is closed however the run ends.
#include "shell/program.h"

#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>

#include "help/help_file.h"
#include "help/help_viewer.h"
#include "machine/machine.h"
#include "machine/video.h"
#include "screen/key_input.h"
#include "screen/text_services.h"
#include "shell/main_menu.h"
#include "shell/operation_table.h"
#include "shell/title_screen.h"
#include "state/app_state.h"

namespace bandscope {

namespace {

constexpr std::string_view kStopLine = "Stop - Program terminated.";

class HelpFileAttachment {
 public:
  explicit HelpFileAttachment(HelpFile& file) { AttachHelpFile(&file); }
  ~HelpFileAttachment() { AttachHelpFile(nullptr); }
  HelpFileAttachment(const HelpFileAttachment&) = delete;
  HelpFileAttachment& operator=(const HelpFileAttachment&) = delete;
};

// The help file of the current directory, else the bundled one; reports on stderr when
// neither opens.
std::optional<HelpFile> OpenHelpFile() {
  const std::filesystem::path local = TheMachine().disk.Resolve(kHelpFileName);
  if (auto file = HelpFile::Open(local)) return file;
  const std::filesystem::path bundled = AssetDirectory() / kHelpFileName;
  if (auto file = HelpFile::Open(bundled)) return file;
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  std::cerr << "bandscope: cannot open the help file " << kHelpFileName
            << ": looked in the current directory (" << here.string() << ") and in "
            << bundled.parent_path().string() << '\n';
  return std::nullopt;
}

void FillRowOffsets(AppState& state) {
  for (int r = 1; r <= kScreenRows; ++r) {
    state.rowOffsets[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(RowOffset(r));
  }
}

void RunSelectedOperation(AppState& state, MenuHistory& history) {
  const MenuEntry* entry = EntryOf(state.selection);
  if (entry == nullptr || entry->kind != EntryKind::kOperation) return;
  history.NameOperation(entry->item.text);
  entry->run(state);
  if (entry->invalidatesHistogram) state.histogramArea.firstLine = -1;
}

void EndOnTextScreen() {
  SetVideoMode(kGraphicsMode);
  SetVideoMode(kTextMode);
  WriteString(kAdvanceCursor, kStopLine, 0, 0, static_cast<int>(kStopLine.size()),
              MakePageAttr(0, 0x07));
  std::cout << kStopLine << std::endl;
}

}  // namespace

std::filesystem::path AssetDirectory() {
  const std::filesystem::path& programFolder = TheMachine().programFolder;
  if (!programFolder.empty()) {
    std::error_code error;
    const std::filesystem::path installed = programFolder / ".." / "share" / "bandscope";
    if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal();
  }
  return BANDSCOPE_ASSET_DIR;
}

int RunBandscope(Session& session) {
  const MachineBinding bound(session.machine);
  AppState& state = session.state;
  state = AppState{};
  std::optional<HelpFile> helpFile = OpenHelpFile();
  if (!helpFile) return 1;
  const HelpFileAttachment attachment(*helpFile);

  ForceColourEquipment();
  ShowTitleScreen();
  FillRowOffsets(state);

  // The steps of undo and redo last as long as the run.
  MenuHistory history(session.machine.Get(), state);
  for (;;) {
    MainMenu(state, history);
    // A load since the last turn: graphics mode clears both pages for the new image.
    if (state.imageToggle == state.screenToggle) {
      SetVideoMode(kGraphicsMode);
      state.screenToggle = !state.screenToggle;
    }
    if (state.selection == selection::kQuit) {
      EndOnTextScreen();
      return 0;
    }
    RunSelectedOperation(state, history);
  }
}

}  // namespace bandscope
