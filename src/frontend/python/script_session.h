// A session of the program driven by key scripts from a caller that keeps control
// between them, for the Python module. The program is one blocking call stack, so it
// runs on a thread of its own, and the two sides take turns: the caller hands over a
// script and waits; the program plays it and, when it waits for a key with nothing left
// to play or has ended, hands back. Only one side runs at any time, so the caller may
// read the machine and the state between turns without locks.
//
// A session works in its folder: while the program has its turn the process's current
// folder is the session's (and standard output and error go to the session), and the
// caller's are back before it returns. Sessions are independent: each has its own
// machine and state, bound on its own thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "frontend/script/script_player.h"
#include "machine/keyboard.h"
#include "shell/session.h"

namespace bandscope {

// A key script that does not parse; nothing of it is played.
class KeyScriptFailure : public std::invalid_argument {
 public:
  explicit KeyScriptFailure(const KeyScriptError& error);
  int line;
  int column;
};

// The session cannot do what was asked: it could not start, has ended or is closed.
class SessionFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptSession : private KeySource {
 public:
  // Starts the program in folder (an existing folder), after copying in the samples and
  // the help file it lacks when withSamples; returns when the program first waits for a
  // key. programFolder stands for the running program's folder, whose
  // ../share/bandscope holds the installed help file and samples (AssetDirectory);
  // empty, the build's are used. Throws SessionFailure when the folder is missing or
  // the program cannot start.
  ScriptSession(const std::filesystem::path& folder, bool withSamples,
                std::filesystem::path programFolder = {});
  // Closes the session (Close).
  ~ScriptSession() override;
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  // Plays script (the key-script language of --keys) and returns when the program waits
  // for a key with nothing left to play, or has ended. Throws KeyScriptFailure for a
  // script that does not parse, SessionFailure when the session has ended or is closed.
  void Keys(const std::string& script);

  // Writes the snapshot files of <Shot name> into the folder. Throws KeyScriptFailure
  // for a name <Shot> refuses, SessionFailure when closed or a file cannot be written.
  void Shot(const std::string& name);

  // Ends the program where it waits, as a script running out ends a headless run, and
  // waits for its thread. Nothing but the destructor may use the session afterwards.
  void Close();

  bool Ended() const { return ended_; }
  bool Closed() const { return closed_; }
  // The program's exit status once ended: 0 after Esc in the main menu, 1 when it
  // could not start, -1 when closed while it waited.
  int ExitStatus() const { return exitStatus_; }
  const std::filesystem::path& Folder() const { return folder_; }
  // What the program wrote to standard output and standard error so far.
  const std::string& Output() const { return output_; }

  // Between turns (the program waits or has ended): the machine and the state, and
  // the snapshot JSON of the screen. Throw SessionFailure once closed.
  const Machine& SessionMachine();
  const AppState& State() const;
  std::string SnapshotJsonText();

 private:
  enum class Turn : std::uint8_t { kCaller, kProgram };

  void RunProgram(bool withSamples);
  bool StartMachine(bool withSamples, std::string& error);
  // The program's key source: the next press of the script, or the turn handed back.
  KeyPress NextKey() override;
  bool WriteShot(const std::string& name, std::string& error);
  void TakeShot(const ShotRequest& shot);
  // Gives the program its turn, in the session's folder when enterFolder, and waits for
  // it to hand back.
  void HandOver(bool enterFolder);
  void RequireOpen() const;

  std::filesystem::path folder_;
  std::filesystem::path programFolder_;
  Session session_;
  ScriptPlayer player_;
  std::mutex mutex_;
  std::condition_variable turnChanged_;
  Turn turn_ = Turn::kProgram;
  bool closing_ = false;
  bool ended_ = false;
  bool closed_ = false;
  int exitStatus_ = 0;
  std::string output_;
  std::string failure_;  // why the program stopped, when it threw
  std::thread program_;
};

}  // namespace bandscope
