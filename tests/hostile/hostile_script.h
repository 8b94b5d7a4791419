// What the hostile-input and fault tests share: the dialog rows and messages, and a
// run of the program with faults injected into the disk, as the headless options
// --disk-fail-after, --disk-full-after and --read-fail-after do.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "frontend/headless/headless_runner.h"
#include "support/headless_session.h"

namespace bandscope::testing {

inline constexpr int kImageRow = 6;
inline constexpr int kLutRow = 8;
inline constexpr int kPaletteRow = 10;
inline constexpr int kDialogColumn = 17;
inline const std::string kWriteError = "Write error - file not saved !";

inline int RunWithDiskFaults(const HeadlessSession& session, std::string_view script,
                             const DiskFaults& faults) {
  HeadlessOptions options;
  options.keysPath = "-";
  options.shotsDir = session.dir();
  options.printerPath = session.dir() / "LPT1.PRN";
  options.diskFaults = faults;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(session.dir());
  const int status = RunHeadless(TestSession(), options, std::string(script));
  std::filesystem::current_path(previous);
  return status;
}

}  // namespace bandscope::testing
