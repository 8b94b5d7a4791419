#include "frontend/platform/native_machine.h"

#include <sys/statvfs.h>

#include <cstdint>
#include <optional>

#include "frontend/platform/console_font.h"
#include "frontend/platform/running_program.h"
#include "machine/machine.h"

namespace bandscope {
namespace {

// The bytes an unprivileged user may still write where the program works; none when
// the file system cannot be asked.
std::uint64_t CurrentDirectoryFreeBytes() {
  struct statvfs info {};
  if (statvfs(".", &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace

bool StartNativeMachine(std::string& error) {
  ResetMachine();
  const std::optional<Font> font = LoadConsoleFont(kDefaultFontPath, error);
  if (!font) return false;
  Machine& machine = TheMachine();
  machine.video.SetFont(*font);
  machine.disk.SetFreeBytesSource(CurrentDirectoryFreeBytes);
  machine.programFolder = RunningProgramFolder();
  return true;
}

}  // namespace bandscope
