/*
 * Feeds the program random keys, one program start after another, until the keys are used up or a
 * check finds a problem. One KeyPlanner supplies both the keys and the faults of each run, so a
 * starting value repeats a soak only while the order of draws stays the same. PlannedKeys answers
 * the key waits and writes down the current run's script, and a watchdog thread follows its
 * progress counter to catch a hang. The folder is copied before each run if failures are to be
 * kept; with the script and options, that copy makes the failing start replayable.
 */
#include "soak_run.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "checked_run.h"
#include "machine/machine.h"
#include "random_keys.h"

namespace bandscope::soak {
namespace {

namespace fs = std::filesystem;

constexpr auto kHangLimit = std::chrono::seconds(120);
constexpr const char* kPrinterFile = "LPT1.PRN";

// Keys from the planner, for what the screen shows at each wait, until the soak's
// number of keys is used up.
class PlannedKeys : public KeyFeed {
 public:
  PlannedKeys(KeyPlanner& planner, SoakReport& report, long keys)
      : planner_(planner), report_(report), keysLeft_(keys) {}

  std::optional<KeyPress> Next(LockToggles& toggles) override {
    // Counted before the check for remaining keys, so the last wait also shows the watchdog a sign
    // of life.
    ++progress;
    if (keysLeft_ == 0) return std::nullopt;
    const ScreenKind screen = CurrentScreenKind(TheMachine().video);
    ++report_.waitsByScreen[static_cast<std::size_t>(screen)];
    // A plan is made for the screen shown when the queue has run dry; its later keys are pressed
    // whatever screen has come up by then. Plan must add at least one key, as front() below needs
    // one.
    if (queue_.empty()) {
      const LockToggles before = toggles;
      planner_.Plan(screen, queue_, toggles);
      // A flipped lock is written ahead of the key, because the program sees it from this key on
      // and a replay has to do the same.
      if (before.caps != toggles.caps) Remember("<CapsLock>");
      if (before.scroll != toggles.scroll) Remember("<ScrollLock>");
      if (before.num != toggles.num) Remember("<NumLock>");
    }
    const KeyPress key = queue_.front();
    queue_.pop_front();
    --keysLeft_;
    Remember(ScriptTextOf(key));
    return key;
  }

  // Keys planned for the run that ended are not for the next one.
  void NewRun() {
    queue_.clear();
    runScript_.clear();
  }
  long KeysLeft() const { return keysLeft_; }
  // The keys of the current run as a key script.
  const std::string& RunScript() const { return runScript_; }

  std::atomic<long> progress{0};

 private:
  void Remember(const std::string& key) { runScript_ += key; }

  KeyPlanner& planner_;
  SoakReport& report_;
  long keysLeft_;
  std::deque<KeyPress> queue_;
  std::string runScript_;
};

// Ends the process when the program stops answering: a hang would otherwise stall the
// soak with nothing printed.
class Watchdog {
 public:
  Watchdog(const std::atomic<long>& progress, std::string what)
      : progress_(progress), what_(std::move(what)), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void Watch() {
    long last = progress_.load();
    auto since = std::chrono::steady_clock::now();
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const long now = progress_.load();
      if (now != last) {
        last = now;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - since > kHangLimit) {
        std::cerr << "soak: the program has not waited for a key for 120 s (" << what_ << ", after "
                  << now << " key waits)\n";
        // The stuck thread cannot be unwound from here. abort skips destructors and KeepFailure,
        // so a hang writes no replay script.
        std::abort();
      }
    }
  }

  const std::atomic<long>& progress_;
  std::string what_;
  std::atomic<bool> done_{false};
  // Declared last: the thread starts in the initialiser and reads the other members at once, so
  // they must exist by then.
  std::thread thread_;
};

// Points a standard stream elsewhere for as long as it lives.
class StreamSwap {
 public:
  StreamSwap(std::ostream& stream, std::streambuf* buffer)
      : stream_(stream), previous_(stream.rdbuf(buffer)) {}
  ~StreamSwap() { stream_.rdbuf(previous_); }
  StreamSwap(const StreamSwap&) = delete;
  StreamSwap& operator=(const StreamSwap&) = delete;

 private:
  std::ostream& stream_;
  std::streambuf* previous_;
};

// The headless options that set up the conditions of a run.
std::string OptionsOf(const RunConditions& conditions) {
  std::string options;
  const auto add = [&](const char* name, const std::optional<std::uint64_t>& value) {
    // Each option brings its own leading space, such as " --disk-free 5000", so the text can
    // follow a command directly; a fault that is not set adds nothing.
    if (value) options += std::string(" ") + name + " " + std::to_string(*value);
  };
  add("--printer-fail-after", conditions.printerFailAfter);
  add("--disk-free", conditions.diskFree);
  add("--disk-fail-after", conditions.diskFaults.writeFailAfter);
  add("--disk-full-after", conditions.diskFaults.fullAfter);
  add("--read-fail-after", conditions.diskFaults.readFailAfter);
  add("--disk-fail-at-step", conditions.diskFaults.failAtStep);
  return options;
}

std::optional<std::uint64_t> MaybeFault(KeyPlanner& planner, int percent, std::uint64_t most) {
  // With percent 20, draws 1 to 20 go on to a second draw and 21 to 100 give no fault. A drawn 0
  // is a set value, unlike nullopt.
  if (planner.Between(1, 100) > static_cast<std::uint64_t>(percent)) return std::nullopt;
  return planner.Between(0, most);
}

// The folder as a run starts, so that a failing run can be replayed from it.
void CopyFolder(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // Clears what an earlier copy left, since files already there would make fs::copy fail. Errors
  // are dropped, so the copy may be incomplete.
  fs::remove_all(to, ec);
  fs::copy(from, to, fs::copy_options::recursive, ec);
}

void KeepFailure(const fs::path& runStart, const SoakReport& report, const fs::path& failureDir) {
  CopyFolder(runStart, failureDir);
  std::ofstream(failureDir / "replay.keys") << report.runScript;
  std::ofstream(failureDir / "replay.sh")
      << "#!/bin/sh\n# Replays the failing program start of the soak in this folder.\n"
      << "cd \"$(dirname \"$0\")\" && exec \"${BANDSCOPE:-bandscope}\" --headless --keys "
         "replay.keys"
      << report.runOptions << " \"$@\"\n";
}

}  // namespace

SoakReport RunSoak(const SoakSettings& settings) {
  SoakReport report;
  KeyPlanner planner(settings.start, settings.loadNames, settings.saveNames);
  SavedFileChecker files(settings.dir);
  files.Ignore(kPrinterFile);
  PlannedKeys keys(planner, report, settings.keys);
  const Watchdog watchdog(keys.progress, "starting value " + std::to_string(settings.start));

  const fs::path previousDir = fs::current_path();
  // settings.dir is used again after this change of folder, so it has to be absolute; a relative
  // one would be looked up from the new place.
  fs::current_path(settings.dir);
  std::ostringstream programOutput;
  // Declared after its buffer, so cout is restored before the buffer is destroyed.
  const StreamSwap quietOutput(std::cout, programOutput.rdbuf());
  // Lies beside the folder, /tmp/a giving /tmp/a.run-start, so it is neither scanned nor copied
  // into itself. A trailing slash on dir would put it inside.
  const fs::path runStart = fs::path(settings.dir).concat(".run-start");
  while (keys.KeysLeft() > 0 && report.problems.empty()) {
    std::error_code ec;
    fs::remove(settings.dir / kPrinterFile, ec);
    if (!settings.failureDir.empty()) CopyFolder(settings.dir, runStart);
    // Now and then a printer that goes off line, a disk with little room, a write or
    // a read that fails, a disk that fills, a sync, close or rename that fails.
    RunConditions conditions{
        settings.dir / kPrinterFile, MaybeFault(planner, 20, 6000), MaybeFault(planner, 25, 150000),
        DiskFaults{MaybeFault(planner, 15, 300000), MaybeFault(planner, 10, 600000),
                   MaybeFault(planner, 15, 400000), MaybeFault(planner, 15, 200), std::nullopt}};
    keys.NewRun();
    ++report.runs;
    CheckedRun run = RunChecked(keys, files, conditions);
    report.keys += run.keys;
    report.runOptions = OptionsOf(conditions);
    for (std::string& problem : run.problems) report.problems.push_back(std::move(problem));
    programOutput.str("");
  }
  // Comes before KeepFailure, so that a relative failureDir is taken from the caller's folder.
  fs::current_path(previousDir);
  report.runScript = keys.RunScript();
  if (!report.problems.empty() && !settings.failureDir.empty()) {
    KeepFailure(runStart, report, settings.failureDir);
  }
  std::error_code ec;
  fs::remove_all(runStart, ec);
  report.savesChecked = files.SavesChecked();
  return report;
}

std::string DescribeFailure(const SoakSettings& settings, const SoakReport& report) {
  std::ostringstream text;
  text << "soak failed: starting value " << settings.start << ", at key " << report.keys << " of "
       << settings.keys << " (program start " << report.runs << ")\n";
  for (const std::string& problem : report.problems) text << "  " << problem << '\n';
  text << "  the keys of that program start (headless options" << report.runOptions << "):\n"
       << report.runScript << '\n'
       << "  replay the whole soak: BANDSCOPE_SOAK_START=" << settings.start
       << " BANDSCOPE_SOAK_KEYS=" << settings.keys << " tests_soak --gtest_filter=Soak.Long\n";
  if (!settings.failureDir.empty()) {
    // fs::absolute resolves a relative failureDir from the current folder, so the printed path is
    // right only when that is still the folder RunSoak was called from.
    text << "  replay that program start: "
         << fs::absolute(settings.failureDir / "replay.sh").string() << "\n";
  }
  return text.str();
}

}  // namespace bandscope::soak
