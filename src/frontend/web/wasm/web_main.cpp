// bandscope in a web page: the program compiled to WebAssembly, its screen on the page's
// canvas, its keys from the browser. The page (site/page.js) mounts the browser's
// storage as the working folder before this starts; the help file, the samples and the
// console font come with the page at /share.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "frontend/session/user_folder.h"
#include "frontend/web/wasm/page_bridge.h"
#include "frontend/web/wasm/web_key_source.h"
#include "host/checked_read.h"
#include "machine/font.h"
#include "machine/machine.h"
#include "shell/program.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWorkFolder = "/home/web_user/bandscope";
constexpr const char* kProgramFolder = "/bin";  // so that the assets are at ../share/bandscope
constexpr const char* kFontFile = "/share/fonts/Uni2-VGA14.psf";
constexpr std::size_t kMaxFontBytes = 1024 * 1024;
// The browser's storage gives no free-space figure that means much; saves check
// against this much room.
constexpr std::uint64_t kStorageBytes = 256ULL * 1024 * 1024;

class PageBell : public BellSink {
 public:
  void Ring() override { RingPageBell(); }
};

// The help file and the samples come into the working folder when it lacks them, as
// into the window's user folder: a user's own files, and samples they changed, are
// never overwritten.
void CopyMissingSamples() {
  const fs::path assets = "/share/bandscope";
  // The folder is there (the start went into it); a file that cannot be copied is
  // reported on the console and the rest still come.
  for (const fs::path& from : {assets, assets / "samples"}) {
    std::string error;
    PrepareUserFolder(kWorkFolder, from, error);
  }
}

bool StartWebMachine(std::string& error) {
  ResetMachine();
  std::string bytes;
  if (ReadWholeFile(kFontFile, kMaxFontBytes, bytes, &error) != ReadResult::kRead) return false;
  const auto font = ParseConsoleFont(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
  if (!font) return false;
  Machine& machine = TheMachine();
  machine.video.SetFont(*font);
  machine.disk.SetFreeBytesSource([] { return kStorageBytes; });
  machine.programFolder = kProgramFolder;
  return true;
}

}  // namespace
}  // namespace bandscope

int main() {
  using namespace bandscope;
  if (chdir(kWorkFolder) != 0) {
    ShowPageStatus("bandscope cannot open its working folder");
    return 1;
  }
  CopyMissingSamples();
  Session session;
  const MachineBinding bound(session.machine);
  WebKeySource keys(session.state);
  PageBell bell;
  // A program that ended starts again at the next key, as a page has no exit.
  for (;;) {
    std::string error;
    if (!StartWebMachine(error)) {
      ShowPageStatus("bandscope cannot start: " + error);
      return 1;
    }
    TheMachine().keyboard.SetSource(&keys);
    keys.StartSession();
    TheMachine().bell.SetSink(&bell);
    RunBandscope(session);
    ShowPageStatus("The program ended: press a key to start it again.");
    keys.NextKey();
    ShowPageStatus("");
  }
}
