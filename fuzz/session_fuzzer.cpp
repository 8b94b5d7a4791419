// The whole program on the headless machine. The input is seven parts separated by
// lines "%%": an image header A.HDR, its data A.DAT, a LUT A.STR, a palette A.PAL, a
// second image B.HDR and B.DAT, and a key script (at most kMaxKeys keys, no
// snapshots, no path separators, so that nothing is written outside the fuzzer's
// folder). The invariants of the soak are checked at every key wait.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "checked_run.h"
#include "frontend/headless/key_script.h"
#include "session_invariants.h"

namespace {

namespace fs = std::filesystem;
using namespace bandscope;

constexpr std::size_t kMaxKeys = 400;
// Each <Key*N> may ask for 100000 keys, all made before they are counted: a few dozen
// bound the memory a script can take without losing the short repeats menus need.
constexpr std::size_t kMaxRepeats = 32;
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

// The script's keys and toggles, in order.
class ScriptKeys : public soak::KeyFeed {
 public:
  explicit ScriptKeys(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
  std::optional<KeyPress> Next(LockToggles& toggles) override {
    for (; next_ < steps_.size(); ++next_) {
      const ScriptStep& step = steps_[next_];
      if (const auto* toggle = std::get_if<LockToggle>(&step)) {
        bool& lock = *toggle == LockToggle::kCaps  ? toggles.caps
                     : *toggle == LockToggle::kNum ? toggles.num
                                                   : toggles.scroll;
        lock = !lock;
      } else if (const auto* keypad = std::get_if<KeypadKey>(&step)) {
        ++next_;
        return KeypadKeyPress(*keypad, toggles.num);
      } else if (const auto* key = std::get_if<KeyPress>(&step)) {
        ++next_;
        return *key;
      }
    }
    return std::nullopt;
  }

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
};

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
  if (static_cast<std::size_t>(std::count(script.begin(), script.end(), '*')) > kMaxRepeats) {
    return -1;
  }
  ParsedKeyScript parsed = ParseKeyScript(script);
  if (parsed.error) return -1;
  std::size_t keys = 0;
  for (const ScriptStep& step : parsed.steps) {
    if (std::holds_alternative<ShotRequest>(step)) return -1;
    if (!std::holds_alternative<LockToggle>(step)) ++keys;
  }
  if (keys > kMaxKeys) return -1;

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
