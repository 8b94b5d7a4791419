/*
 * Turns the headless command line into options, reads and checks the key script, and plays it
 * through one session of the program. RunHeadlessFromOptions loads the text and passes it to
 * RunHeadless, which refuses a script that does not parse before RunScript changes folder or
 * starts the machine. RunScript then prepares folders, machine and devices in a fixed order,
 * attaches the key source and turns the way the session ends into an exit status. Parsing hands
 * its error text back to the caller, while the run functions print theirs to standard error.
 */
#include "frontend/headless/headless_runner.h"

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string_view>
#include <system_error>

#include "frontend/headless/headless_key_source.h"
#include "frontend/platform/native_machine.h"
#include "frontend/script/key_script.h"
#include "frontend/session/user_folder.h"
#include "host/checked_read.h"
#include "machine/machine.h"
#include "shell/program.h"

namespace bandscope {
namespace {

constexpr int kCannotStart = 1;
constexpr int kBadInput = 2;
// Out of memory is the host failing the run, as a missing font is.
constexpr int kOutOfMemory = kCannotStart;
// Stands beside the byte count in the too-large message, so it changes together with
// kMaxKeyScriptBytes: 16 << 20 is 16777216.
constexpr const char* kMaxKeyScriptSize = "16 MiB";  // kMaxKeyScriptBytes in words

// Takes decimal digits only and must use up the whole text: "12" gives 12, while "", "-1", "12k"
// and a number beyond 64 bits give nullopt.
std::optional<std::uint64_t> ParseCount(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string ScriptName(const HeadlessOptions& options) {
  return options.keysPath == "-" ? "standard input" : options.keysPath;
}

// Runs body; an allocation that the script drives beyond what the system gives ends
// the run with a message instead of an abort.
template <typename Body>
int OutOfMemoryEndsTheRun(const HeadlessOptions& options, Body body) {
  // RunHeadless runs inside RunHeadlessFromOptions's own use of this wrapper. The inner one turns
  // the exception into a status, so the message is printed once.
  try {
    return body();
  } catch (const std::bad_alloc&) {
    std::cerr << "bandscope: out of memory reading or running the key script "
              << ScriptName(options) << '\n';
    return kOutOfMemory;
  }
}

// Hands the key source to the machine for the length of a run.
class SourceAttachment {
 public:
  explicit SourceAttachment(KeySource& source) { TheMachine().keyboard.SetSource(&source); }
  // Detaches the source, so that the keyboard keeps no pointer to an object local to RunScript.
  ~SourceAttachment() { TheMachine().keyboard.SetSource(nullptr); }
  // A copy would detach the source when it died, while the original still counted on it.
  SourceAttachment(const SourceAttachment&) = delete;
  SourceAttachment& operator=(const SourceAttachment&) = delete;
};

// The paths the user typed, made absolute before the run moves to its working folder.
bool AnchorGivenPaths(HeadlessOptions& options, bool haveShots, bool havePrinter,
                      std::string& error) {
  std::error_code ec;
  // Stops at the first failure, since a later call that succeeds would clear ec and hide it. The
  // result goes through string() because keysPath is a string and the other two are paths.
  const auto anchor = [&](auto& path) {
    if (!ec) path = std::filesystem::absolute(std::filesystem::path(path), ec).string();
  };
  // "-" stands for standard input; made absolute, it would name a file instead.
  if (options.keysPath != "-") anchor(options.keysPath);
  if (haveShots) anchor(options.shotsDir);
  if (havePrinter) anchor(options.printerPath);
  if (ec) error = "cannot tell the current folder: " + ec.message();
  return !ec;
}

int RunScript(Session& session, const HeadlessOptions& options, std::string script) {
  // TheMachine() means this session's machine from here on. Declared first, the binding is
  // destroyed last, after SourceAttachment's destructor has used it.
  const MachineBinding bound(session.machine);
  std::string error;
  if (options.userFolder &&
      !PrepareUserFolder(options.workDir, AssetDirectory() / "samples", error)) {
    std::cerr << "bandscope: " << error << '\n';
    return kCannotStart;
  }
  // Moves the whole process and is not undone on return. Relative paths used below, such as the
  // default snapshot folder, resolve in the new folder.
  if (!options.workDir.empty()) {
    std::error_code ec;
    std::filesystem::current_path(options.workDir, ec);
    if (ec) {
      std::cerr << "bandscope: cannot work in the folder " << options.workDir.string() << ": "
                << ec.message() << '\n';
      return kCannotStart;
    }
  }
  if (!StartNativeMachine(error)) {
    std::cerr << "bandscope: " << error << '\n';
    return kCannotStart;
  }
  std::error_code ec;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(options.shotsDir, ec);
  if (ec) {
    std::cerr << "bandscope: cannot create the snapshot folder " << options.shotsDir.string()
              << ": " << ec.message() << '\n';
    return kCannotStart;
  }
  Machine& machine = TheMachine();
  // Set before the program starts, so that the printer file and the requested faults are in force
  // from its first step.
  machine.printer.SetSink(options.printerPath);
  machine.printer.SetFailAfter(options.printerFailAfter);
  machine.disk.SetFreeBytesOverride(options.diskFree);
  machine.disk.SetFaults(options.diskFaults);

  HeadlessKeySource source(std::move(script), options.shotsDir, session.state);
  // Declared after source, so it is destroyed first and the keyboard lets go of source while that
  // still exists.
  const SourceAttachment attachment(source);
  int status = 0;
  try {
    status = RunBandscope(session);
    // Snapshots asked for after the last key the program read show where it ended.
    if (status == 0) source.PlayUntilKey();
  } catch (const SessionEnded& ended) {
    // NextKey throws this from inside the running program; a script that runs out while a key is
    // awaited arrives with status 3.
    status = ended.exitStatus;
  } catch (const std::bad_alloc&) {
    machine.printer.Flush();  // what was printed before stays printed
    // OutOfMemoryEndsTheRun turns this into a message and status 1. The throw skips the flush
    // below, hence the one above.
    throw;
  }
  // Reached after a normal return and after SessionEnded, so a script that ran out also keeps its
  // printed output.
  machine.printer.Flush();
  return status;
}

}  // namespace

std::optional<HeadlessOptions> ParseHeadlessArguments(int argc, char** argv, std::string& error) {
  HeadlessOptions options;
  bool haveKeys = false;
  bool haveShots = false;
  bool havePrinter = false;
  bool haveWorkDir = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--headless") continue;
    // The window's own folder, so that a session recorded there plays there.
    if (arg == "--user-folder") {
      const auto user = UserFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
      // Catches --user-folder after --workdir; the check under --workdir catches the opposite
      // order.
      if (options.userFolder || haveWorkDir || !user) {
        error = !user ? "--user-folder needs HOME or XDG_DATA_HOME set to an absolute folder"
                      : "--workdir and --user-folder each name the folder to work in: give one";
        return std::nullopt;
      }
      options.userFolder = true;
      options.workDir = *user;
      continue;
    }
    // Each name here needs its own branch below, except --disk-free, which is the final else: a
    // name added only here would set diskFree.
    const bool takesValue = arg == "--keys" || arg == "--shots" || arg == "--printer" ||
                            arg == "--workdir" || arg == "--printer-fail-after" ||
                            arg == "--disk-free" || arg == "--disk-fail-after" ||
                            arg == "--disk-full-after" || arg == "--read-fail-after" ||
                            arg == "--disk-fail-at-step" || arg == "--disk-crash-at-step";
    if (!takesValue) {
      error = "unknown argument \"" + std::string(arg) +
              "\" (headless runs take --keys FILE, --shots DIR, --printer PATH, --workdir DIR, "
              "--user-folder, "
              "--printer-fail-after N, --disk-free BYTES, --disk-fail-after N, "
              "--disk-full-after N, --read-fail-after N, --disk-fail-at-step N and "
              "--disk-crash-at-step N)";
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      error = std::string(arg) + " needs a value";
      return std::nullopt;
    }
    // Taken as it stands, even when it looks like an option: "--keys --shots" names a script
    // called "--shots".
    const std::string_view value = argv[++i];
    // Both helpers report success as an empty error, so error must be empty when parsing starts.
    const auto once = [&](bool& seen) {
      if (seen) error = std::string(arg) + " is given twice";
      seen = true;
      return error.empty();
    };
    // The target doubles as the mark that the option was seen: after "--disk-free 5", a second
    // --disk-free finds 5 there and is refused.
    const auto count = [&](std::optional<std::uint64_t>& target) {
      if (target) {
        error = std::string(arg) + " is given twice";
      } else if (!(target = ParseCount(value))) {
        error = std::string(arg) + " takes a whole number, not \"" + std::string(value) + "\"";
      }
      return error.empty();
    };
    bool ok = true;
    if (arg == "--keys") {
      ok = once(haveKeys);
      options.keysPath = value;
    } else if (arg == "--shots") {
      ok = once(haveShots);
      options.shotsDir = value;
    } else if (arg == "--printer") {
      ok = once(havePrinter);
      options.printerPath = value;
    } else if (arg == "--workdir") {
      if (options.userFolder) {
        error = "--workdir and --user-folder each name the folder to work in: give one";
        return std::nullopt;
      }
      // An empty folder is refused because an empty workDir tells RunScript to stay where it is.
      ok = once(haveWorkDir) && !value.empty();
      if (value.empty()) error = "--workdir needs a folder";
      options.workDir = value;
    } else if (arg == "--printer-fail-after") {
      ok = count(options.printerFailAfter);
    } else if (arg == "--disk-fail-after") {
      ok = count(options.diskFaults.writeFailAfter);
    } else if (arg == "--disk-full-after") {
      ok = count(options.diskFaults.fullAfter);
    } else if (arg == "--read-fail-after") {
      ok = count(options.diskFaults.readFailAfter);
    } else if (arg == "--disk-fail-at-step") {
      ok = count(options.diskFaults.failAtStep);
    } else if (arg == "--disk-crash-at-step") {
      ok = count(options.diskFaults.crashAtStep);
    } else {
      ok = count(options.diskFree);
    }
    if (!ok) return std::nullopt;
  }
  if (!haveKeys) {
    error = "--headless needs --keys FILE (or --keys - for standard input)";
    return std::nullopt;
  }
  // Without a move, relative paths already name the right files. workDir itself stays as typed,
  // since it is entered from the current folder: from /tmp, "--keys a.txt --workdir w" gives
  // /tmp/a.txt and w.
  if ((haveWorkDir || options.userFolder) &&
      !AnchorGivenPaths(options, haveShots, havePrinter, error)) {
    return std::nullopt;
  }
  return options;
}

int RunHeadless(Session& session, const HeadlessOptions& options, std::string scriptText) {
  return OutOfMemoryEndsTheRun(options, [&] {
    // Checked before RunScript, so a bad script leaves the folders and the machine untouched.
    if (const auto error = CheckKeyScript(scriptText)) {
      std::cerr << "bandscope: " << ScriptName(options) << ": " << error->Describe() << '\n';
      return kBadInput;
    }
    return RunScript(session, options, std::move(scriptText));
  });
}

int RunHeadlessFromOptions(Session& session, const HeadlessOptions& options) {
  return OutOfMemoryEndsTheRun(options, [&] {
    std::string text;
    std::string why;
    // Only the file reader fills why; for standard input it stays empty and the message below
    // falls back to "read failed".
    const ReadResult read = options.keysPath == "-"
                                ? ReadWholeStream(std::cin, kMaxKeyScriptBytes, text)
                                : ReadWholeFile(options.keysPath, kMaxKeyScriptBytes, text, &why);
    switch (read) {
      case ReadResult::kRead: return RunHeadless(session, options, std::move(text));
      case ReadResult::kTooLarge:
        std::cerr << "bandscope: the key script " << ScriptName(options) << " is larger than "
                  << kMaxKeyScriptSize << " (" << kMaxKeyScriptBytes
                  << " bytes), the most a key script may hold\n";
        return kBadInput;
      case ReadResult::kCannotOpen:
      case ReadResult::kReadError: break;
    }
    std::cerr << "bandscope: cannot read the key script " << ScriptName(options) << ": "
              << (why.empty() ? "read failed" : why) << '\n';
    return kBadInput;
  });
}

}  // namespace bandscope
