/*
 * Runs the program once on a headless machine and gathers what went wrong as a list of problems.
 * The key source sits between the program and the feed: at each wait it checks the state and the
 * saved files, then passes on one key. To stop, it throws SessionEnded, which unwinds the program
 * back to the runner, where the outcome becomes a status.
 */
#include "checked_run.h"

#include <exception>

#include "frontend/platform/native_machine.h"
#include "machine/machine.h"
#include "shell/program.h"

namespace bandscope::soak {
namespace {

// Marks a stop made by the key source. The runner reports a SessionEnded with another status as a
// problem.
constexpr int kStopped = -1;

void CheckAll(const AppState& state, SavedFileChecker& files, std::vector<std::string>& problems) {
  for (std::string& problem : CheckStateInvariants(state)) problems.push_back(std::move(problem));
  for (std::string& problem : files.CheckChanges(state)) problems.push_back(std::move(problem));
}

class CheckingKeySource : public KeySource {
 public:
  CheckingKeySource(const AppState& state, KeyFeed& feed, SavedFileChecker& files, CheckedRun& run)
      : state_(state), feed_(feed), files_(files), run_(run) {}

  KeyPress NextKey() override {
    // Checking before the feed is asked ties a failure to the keys already handed over, and
    // run_.keys counts exactly those.
    CheckAll(state_, files_, run_.problems);
    if (!run_.problems.empty()) throw SessionEnded{kStopped};
    const std::optional<KeyPress> key = feed_.Next(TheMachine().keyboard.Toggles());
    if (!key) {
      run_.keysUsedUp = true;
      throw SessionEnded{kStopped};
    }
    ++run_.keys;
    return *key;
  }

 private:
  const AppState& state_;
  KeyFeed& feed_;
  SavedFileChecker& files_;
  CheckedRun& run_;
};

}  // namespace

CheckedRun RunChecked(KeyFeed& feed, SavedFileChecker& files, const RunConditions& conditions) {
  CheckedRun run;
  Session session;
  const MachineBinding bound(session.machine);
  std::string error;
  if (!StartNativeMachine(error)) {
    run.problems.push_back("cannot start: " + error);
    return run;
  }
  Machine& machine = TheMachine();
  // The printer and disk conditions are set before the program starts, so they hold from its first
  // access.
  machine.printer.SetSink(conditions.printerPath);
  machine.printer.SetFailAfter(conditions.printerFailAfter);
  machine.disk.SetFreeBytesOverride(conditions.diskFree);
  machine.disk.SetFaults(conditions.diskFaults);
  CheckingKeySource source(session.state, feed, files, run);
  machine.keyboard.SetSource(&source);
  try {
    run.status = RunBandscope(session);
    if (run.status != 0) {
      run.problems.push_back("the program ended with status " + std::to_string(run.status));
    }
  } catch (const SessionEnded& ended) {
    run.status = ended.exitStatus;
    if (ended.exitStatus != kStopped) {
      run.problems.push_back("the session ended with status " + std::to_string(ended.exitStatus));
    }
  } catch (const std::exception& e) {
    run.problems.push_back(std::string("the program threw: ") + e.what());
  }
  // After a quit the final state holds too, and a save just before it is checked.
  if (run.status == 0) CheckAll(session.state, files, run.problems);
  machine.printer.Flush();
  // The source is a local object, so the keyboard must let go of it before this function returns.
  machine.keyboard.SetSource(nullptr);
  return run;
}

}  // namespace bandscope::soak
