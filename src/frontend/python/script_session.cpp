#include "frontend/python/script_session.h"

#include <exception>
#include <iostream>
#include <new>
#include <sstream>
#include <system_error>
#include <utility>

#include "frontend/headless/snapshot.h"
#include "frontend/headless/snapshot_json.h"
#include "frontend/platform/native_machine.h"
#include "frontend/session/user_folder.h"
#include "help/help_file.h"
#include "shell/program.h"

namespace bandscope {
namespace {

namespace fs = std::filesystem;

// The exit status of a program closed while it waited for a key.
constexpr int kClosedWhileWaiting = -1;

// Sends a standard stream to a buffer for as long as it lives.
class StreamCapture {
 public:
  StreamCapture(std::ostream& stream, std::ostream& into)
      : stream_(stream), previous_(stream.rdbuf(into.rdbuf())) {}
  ~StreamCapture() { stream_.rdbuf(previous_); }
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;

 private:
  std::ostream& stream_;
  std::streambuf* previous_;
};

// Makes folder the current one for as long as it lives, then goes back.
class FolderVisit {
 public:
  explicit FolderVisit(const fs::path& folder) {
    std::error_code ec;
    previous_ = fs::current_path(ec);
    if (!ec) fs::current_path(folder, ec);
    if (ec)
      throw SessionFailure("cannot work in the folder " + folder.string() + ": " + ec.message());
  }
  ~FolderVisit() {
    std::error_code ec;
    fs::current_path(previous_, ec);
  }
  FolderVisit(const FolderVisit&) = delete;
  FolderVisit& operator=(const FolderVisit&) = delete;

 private:
  fs::path previous_;
};

}  // namespace

KeyScriptFailure::KeyScriptFailure(const KeyScriptError& error)
    : std::invalid_argument(error.Describe()), line(error.line), column(error.column) {
}

ScriptSession::ScriptSession(const fs::path& folder, bool withSamples, fs::path programFolder)
    : programFolder_(std::move(programFolder)) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    throw SessionFailure("no such folder: " + folder.string());
  }
  folder_ = fs::absolute(folder, ec).lexically_normal();
  if (ec) throw SessionFailure("cannot tell the folder " + folder.string() + ": " + ec.message());
  program_ = std::thread([this, withSamples] { RunProgram(withSamples); });
  try {
    HandOver(true);
  } catch (...) {
    Close();
    throw;
  }
  if (ended_) {
    const std::string why = failure_.empty() ? output_ : failure_;
    Close();
    throw SessionFailure("bandscope could not start in " + folder_.string() + ": " + why);
  }
}

ScriptSession::~ScriptSession() {
  try {
    Close();
  } catch (...) {
    // Close only throws when its thread cannot be joined, which leaves nothing to do.
  }
}

void ScriptSession::Keys(const std::string& script) {
  RequireOpen();
  if (ended_) {
    throw SessionFailure("the session has ended (exit status " + std::to_string(exitStatus_) +
                         "): start a new one");
  }
  if (const auto error = CheckKeyScript(script)) throw KeyScriptFailure(*error);
  player_.Append(script);
  HandOver(true);
  if (!failure_.empty()) throw SessionFailure("the program stopped: " + failure_);
}

void ScriptSession::Shot(const std::string& name) {
  RequireOpen();
  // The name <Shot> takes, with its message: a name holding '>' would end the token.
  const std::string script = "<Shot " + name + ">";
  if (const auto error = CheckKeyScript(script)) throw KeyScriptFailure(*error);
  if (name.find('>') != std::string::npos) {
    throw KeyScriptFailure(
        KeyScriptError{1, 1, "a snapshot name is made of letters, digits, - and _"});
  }
  std::string error;
  if (!WriteShot(name, error)) throw SessionFailure("snapshot " + name + ": " + error);
}

void ScriptSession::Close() {
  if (closed_) return;
  if (program_.joinable()) {
    if (!ended_) {
      closing_ = true;
      HandOver(false);
    }
    program_.join();
  }
  closed_ = true;
}

const Machine& ScriptSession::SessionMachine() {
  RequireOpen();
  return session_.machine.Get();
}

const AppState& ScriptSession::State() const {
  RequireOpen();
  return session_.state;
}

std::string ScriptSession::SnapshotJsonText() {
  RequireOpen();
  // The wait the JSON describes is read through the machine bound to this thread.
  const MachineBinding bound(session_.machine);
  return SnapshotJson(session_.machine.Get(), session_.state, player_.LastPointerKeys()).dump();
}

void ScriptSession::RunProgram(bool withSamples) {
  const MachineBinding bound(session_.machine);
  {
    std::unique_lock lock(mutex_);
    turnChanged_.wait(lock, [this] { return turn_ == Turn::kProgram; });
  }
  try {
    if (!closing_) {
      std::string error;
      if (StartMachine(withSamples, error)) {
        exitStatus_ = RunBandscope(session_);
        if (exitStatus_ == 0) player_.PlayUntilKey([this](const ShotRequest& s) { TakeShot(s); });
      } else {
        failure_ = error;
        exitStatus_ = 1;
      }
    }
  } catch (const SessionEnded& ended) {
    exitStatus_ = ended.exitStatus;
  } catch (const std::exception& e) {
    // Out of memory or a fault of the program: the session ends, the caller is told.
    failure_ = e.what();
    exitStatus_ = 1;
  }
  Machine& machine = session_.machine.Get();
  machine.keyboard.SetSource(nullptr);
  machine.printer.Flush();
  std::lock_guard lock(mutex_);
  ended_ = true;
  turn_ = Turn::kCaller;
  turnChanged_.notify_all();
}

bool ScriptSession::StartMachine(bool withSamples, std::string& error) {
  if (!StartNativeMachine(error)) return false;
  Machine& machine = TheMachine();
  // The running program is the caller's (the Python interpreter), whose folder says
  // nothing of where bandscope's files are.
  machine.programFolder = programFolder_;
  machine.printer.SetSink(folder_ / "LPT1.PRN");
  if (withSamples) {
    const fs::path assets = AssetDirectory();
    const SampleCopies copies = CopyMissingFiles(assets / "samples", folder_);
    for (const std::string& failure : copies.failures)
      std::cerr << "bandscope: " << failure << '\n';
    std::string helpError;
    if (!CopyFileIfMissing(assets / kHelpFileName, folder_ / kHelpFileName, helpError))
      std::cerr << "bandscope: " << helpError << '\n';
  }
  machine.keyboard.SetSource(this);
  return true;
}

KeyPress ScriptSession::NextKey() {
  for (;;) {
    if (const auto press = player_.NextPress([this](const ShotRequest& s) { TakeShot(s); })) {
      return *press;
    }
    std::unique_lock lock(mutex_);
    turn_ = Turn::kCaller;
    turnChanged_.notify_all();
    turnChanged_.wait(lock, [this] { return turn_ == Turn::kProgram; });
    if (closing_) throw SessionEnded{kClosedWhileWaiting};
  }
}

bool ScriptSession::WriteShot(const std::string& name, std::string& error) {
  // The wait the JSON describes is read through the machine bound to this thread.
  const MachineBinding bound(session_.machine);
  return WriteSnapshot(folder_, name, session_.machine.Get(), session_.state,
                       player_.LastPointerKeys(), error);
}

// A snapshot of a script that cannot be written is reported and the keys go on, as in
// the headless program.
void ScriptSession::TakeShot(const ShotRequest& shot) {
  std::string error;
  if (!WriteShot(shot.name, error)) {
    std::cerr << "bandscope: snapshot " << shot.name << ": " << error << '\n';
  }
}

void ScriptSession::HandOver(bool enterFolder) {
  std::optional<FolderVisit> visit;
  if (enterFolder) visit.emplace(folder_);
  std::ostringstream captured;
  {
    const StreamCapture out(std::cout, captured);
    const StreamCapture err(std::cerr, captured);
    std::unique_lock lock(mutex_);
    turn_ = Turn::kProgram;
    turnChanged_.notify_all();
    turnChanged_.wait(lock, [this] { return turn_ == Turn::kCaller; });
    std::cout.flush();
  }
  output_ += captured.str();
}

void ScriptSession::RequireOpen() const {
  if (closed_) throw SessionFailure("the session is closed");
}

}  // namespace bandscope
