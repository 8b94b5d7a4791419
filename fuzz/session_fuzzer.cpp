// The whole program on the headless machine. The input is seven parts separated by
// lines "%%": an image header A.HDR, its data A.DAT, a LUT A.STR, a palette A.PAL, a
// second image B.HDR and B.DAT, and a key script (at most kMaxKeys keys, no
// snapshots, no path separators, so that nothing is written outside the fuzzer's
// folder). The invariants of the soak are checked at every key wait.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "checked_run.h"
#include "frontend/script/key_script.h"
#include "session_invariants.h"

namespace {

namespace fs = std::filesystem;
using namespace bandscope;

// Keys a script may play, repeats counted by their counts: enough to reach any screen,
// few enough that one input runs in a moment.
constexpr std::size_t kMaxKeys = 400;
constexpr std::string_view kSeparator = "\n%%\n";
constexpr const char* kInputNames[] = {"A.HDR", "A.DAT", "A.STR", "A.PAL", "B.HDR", "B.DAT"};
constexpr const char* kHelpFileName = "HLPINF.TXT";
constexpr const char* kPrinterFile = "LPT1.PRN";

fs::path& Folder() {
  static fs::path folder;
  return folder;
}

std::vector<std::string_view> Parts(std::string_view input) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = input.find(kSeparator);
    if (end == std::string_view::npos || parts.size() == std::size(kInputNames)) break;
    parts.push_back(input.substr(0, end));
    input.remove_prefix(end + kSeparator.size());
  }
  parts.push_back(input);
  return parts;
}

// The script's keys and toggles, in order, a repeated key one press at a time.
class ScriptKeys : public soak::KeyFeed {
 public:
  explicit ScriptKeys(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
  std::optional<KeyPress> Next(LockToggles& toggles) override {
    for (; next_ < steps_.size(); ++next_) {
      const ScriptStep& step = steps_[next_];
      if (const auto* toggle = std::get_if<LockToggle>(&step.action)) {
        bool& lock = *toggle == LockToggle::kCaps  ? toggles.caps
                     : *toggle == LockToggle::kNum ? toggles.num
                                                   : toggles.scroll;
        if (step.count % 2 != 0) lock = !lock;
        continue;
      }
      const auto* keypad = std::get_if<KeypadKey>(&step.action);
      const KeyPress press = keypad != nullptr ? KeypadKeyPress(*keypad, toggles.num)
                                               : std::get<KeyPress>(step.action);
      if (++pressed_ >= step.count) {
        ++next_;
        pressed_ = 0;
      }
      return press;
    }
    return std::nullopt;
  }

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  int pressed_ = 0;
};

// True when the script takes no snapshot, has no pointer event and plays at most
// kMaxKeys keys.
bool IsPlayable(const std::vector<ScriptStep>& steps) {
  std::size_t keys = 0;
  for (const ScriptStep& step : steps) {
    // Snapshots write files the checker does not know; pointer events become keys only
    // through the translator of a front-end's key wait, which this feed does not have.
    if (std::holds_alternative<ShotRequest>(step.action) ||
        std::holds_alternative<PointerEvent>(step.action)) {
      return false;
    }
    if (!std::holds_alternative<LockToggle>(step.action)) {
      keys += static_cast<std::size_t>(step.count);
    }
    if (keys > kMaxKeys) return false;
  }
  return true;
}

void ClearFolder() {
  for (const auto& entry : fs::directory_iterator(Folder())) {
    if (entry.path().filename() != kHelpFileName) fs::remove_all(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (fs::temp_directory_path() / "bandscope-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  Folder() = pattern;
  fs::copy_file(fs::path(BANDSCOPE_ASSET_DIR) / kHelpFileName, Folder() / kHelpFileName);
  fs::current_path(Folder());
  std::atexit([] {
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(Folder(), ec);
  });
  // "Stop - Program terminated." at every quit is not worth printing.
  static std::ostringstream programOutput;
  std::cout.rdbuf(programOutput.rdbuf());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      Parts(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view script = parts.back();
  if (script.find_first_of("/\\") != std::string_view::npos) return -1;
  ParsedKeyScript parsed = ParseKeyScript(script);
  if (parsed.error || !IsPlayable(parsed.steps)) return -1;

  ClearFolder();
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    std::ofstream(Folder() / kInputNames[i], std::ios::binary)
        .write(parts[i].data(), static_cast<std::streamsize>(parts[i].size()));
  }
  soak::SavedFileChecker files(Folder());
  files.Ignore(kPrinterFile);
  ScriptKeys feed(std::move(parsed.steps));
  soak::RunConditions conditions;
  conditions.printerPath = Folder() / kPrinterFile;
  const soak::CheckedRun run = soak::RunChecked(feed, files, conditions);
  if (!run.problems.empty()) {
    for (const std::string& problem : run.problems) std::cerr << "session: " << problem << '\n';
    std::abort();
  }
  return 0;
}
