// The time each key of a recorded working session takes, by operation: the program
// runs in this process on the headless machine, in the samples folder (it writes no
// file), with a key source that notes the clock whenever the program asks for a key.
// A key's time runs from the moment it is handed over to the program's next key wait,
// so it is everything that key caused and nothing of the script's playing.
//
// The session is bench/run.sh's: rounds of loading SCENE_R, showing it, moving the
// histogram's bin cursor 314 times, smoothing and moving the image cursor 150 times.
// It runs several times; each figure (p50, p99 and the largest key, microseconds) is
// the median over the runs, with the smallest and largest run beside it.
//
// Usage: bandscope_session_latency [RUNS [ROUNDS]]   (default 5 runs of 200 rounds)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/platform/native_machine.h"
#include "frontend/script/key_script.h"
#include "frontend/script/script_player.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "shell/program.h"

namespace bandscope::bench {
namespace {

using Clock = std::chrono::steady_clock;

enum class Operation {
  kMenu,  // menu moves, leaving a screen for the menu, typing a name
  kLoad,
  kDisplayImage,
  kHistogramEntry,
  kHistogramCursor,
  kSmoothing,
  kCursorEntry,
  kCursorReadout,
  kCount
};

constexpr std::array<std::string_view, static_cast<std::size_t>(Operation::kCount)> kNames = {
    "menu and typing",   "load image (Enter)",   "display image (Enter)",
    "histogram (Enter)", "histogram bin cursor", "smoothing and its display (Enter)",
    "cursor (Enter)",    "cursor read-out"};

struct Segment {
  Operation operation;
  std::string_view keys;
};

// One round, from the main menu back to it.
constexpr std::array<Segment, 13> kRound = {{
    {Operation::kMenu, "<Enter>SCENE_R"},
    {Operation::kLoad, "<Enter>"},
    {Operation::kMenu, "<Down*3>"},
    {Operation::kDisplayImage, "<Enter>"},
    {Operation::kMenu, "x<Down*4>"},
    {Operation::kHistogramEntry, "<Enter>"},
    {Operation::kHistogramCursor, "<Right*200><Left*114>"},
    {Operation::kMenu, "<Esc><Down*6><Enter><Right>"},
    {Operation::kSmoothing, "<Enter>"},
    {Operation::kMenu, "x<Right><Down*3>"},
    {Operation::kCursorEntry, "<Enter>"},
    {Operation::kCursorReadout, "<Right*100><Down*50>"},
    {Operation::kMenu, "<Esc>"},
}};

// The session's script and, for each key press in order, its operation.
struct Session {
  std::string script;
  std::vector<Operation> operationOfKey;
};

void AddSegment(Session& session, Operation operation, std::string_view keys) {
  ParsedKeyScript parsed = ParseKeyScript(keys);
  if (parsed.error) {
    std::fprintf(stderr, "session_latency: %s\n", parsed.error->Describe().c_str());
    std::exit(2);
  }
  for (const ScriptStep& step : parsed.steps) {
    session.operationOfKey.insert(session.operationOfKey.end(),
                                  static_cast<std::size_t>(step.count), operation);
  }
  session.script += keys;
}

// A blank passes the title screen; Esc in the main menu ends the program.
Session BuildSession(int rounds) {
  Session session;
  AddSegment(session, Operation::kMenu, " ");
  for (int r = 0; r < rounds; ++r) {
    for (const Segment& segment : kRound) AddSegment(session, segment.operation, segment.keys);
  }
  AddSegment(session, Operation::kMenu, "<Esc>");
  return session;
}

using Latencies = std::array<std::vector<double>, static_cast<std::size_t>(Operation::kCount)>;

// Plays the session and notes, per key, the microseconds until the next key wait.
class TimedKeySource : public KeySource {
 public:
  TimedKeySource(const Session& session, Latencies& latencies)
      : player_(session.script), operationOfKey_(session.operationOfKey), latencies_(latencies) {}

  KeyPress NextKey() override {
    NoteLastKey();
    const auto press = player_.NextPress([](const ShotRequest&) {});
    if (!press) throw SessionEnded{3};
    handedOver_ = Clock::now();
    return *press;
  }

  // The last key's time ends when the program returns.
  void NoteLastKey() {
    const Clock::time_point now = Clock::now();
    if (keys_ > 0) {
      const double us = std::chrono::duration<double, std::micro>(now - handedOver_).count();
      latencies_[static_cast<std::size_t>(operationOfKey_[keys_ - 1])].push_back(us);
    }
    ++keys_;
  }

 private:
  ScriptPlayer player_;
  const std::vector<Operation>& operationOfKey_;
  Latencies& latencies_;
  Clock::time_point handedOver_{};
  std::size_t keys_ = 0;
};

Latencies RunSession(const Session& session) {
  bandscope::Session program;
  const MachineBinding bound(program.machine);
  std::string error;
  if (!StartNativeMachine(error)) {
    std::fprintf(stderr, "session_latency: %s\n", error.c_str());
    std::exit(1);
  }
  Latencies latencies;
  TimedKeySource source(session, latencies);
  TheMachine().keyboard.SetSource(&source);
  // The program's last line on standard output would break up the report.
  std::ostringstream programOutput;
  std::streambuf* const reportOutput = std::cout.rdbuf(programOutput.rdbuf());
  const int status = RunBandscope(program);
  std::cout.rdbuf(reportOutput);
  source.NoteLastKey();
  TheMachine().keyboard.SetSource(nullptr);
  if (status != 0) {
    std::fprintf(stderr, "session_latency: the session did not end at the main menu\n");
    std::exit(1);
  }
  return latencies;
}

// Nearest rank: the smallest value with at least fraction of the values at or below it.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(values.size()) + 0.5);
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

struct Spread {
  double median;
  double low;
  double high;
};

Spread SpreadOf(std::vector<double> perRun) {
  std::sort(perRun.begin(), perRun.end());
  return {perRun[perRun.size() / 2], perRun.front(), perRun.back()};
}

std::string Cell(const Spread& spread) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.1f (%.1f-%.1f)", spread.median, spread.low,
                spread.high);
  return text.data();
}

int ArgumentOr(int argc, char** argv, int index, int fallback) {
  return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
}

}  // namespace
}  // namespace bandscope::bench

int main(int argc, char** argv) {
  using namespace bandscope::bench;
  const int runs = ArgumentOr(argc, argv, 1, 5);
  const int rounds = ArgumentOr(argc, argv, 2, 200);
  std::filesystem::current_path(BANDSCOPE_SAMPLES_DIR);
  const Session session = BuildSession(rounds);

  constexpr auto kOperations = static_cast<std::size_t>(Operation::kCount);
  std::array<std::array<std::vector<double>, 3>, kOperations> figures;  // p50, p99, max
  std::vector<double> totals;
  std::array<std::size_t, kOperations> keys{};
  for (int run = 0; run < runs; ++run) {
    const Latencies latencies = RunSession(session);
    double total = 0.0;
    for (std::size_t op = 0; op < kOperations; ++op) {
      const std::vector<double>& times = latencies[op];
      keys[op] = times.size();
      for (const double t : times) total += t;
      figures[op][0].push_back(Percentile(times, 0.5));
      figures[op][1].push_back(Percentile(times, 0.99));
      figures[op][2].push_back(Percentile(times, 1.0));
    }
    totals.push_back(total / 1000.0);
  }

  std::printf(
      "## Per-key latency of a recorded session (%d rounds, %zu keys; median of %d runs, "
      "smallest-largest run in brackets)\n\n",
      rounds, session.operationOfKey.size(), runs);
  std::printf("| operation | keys | p50 us | p99 us | max us |\n|---|---|---|---|---|\n");
  for (std::size_t op = 0; op < kOperations; ++op) {
    std::printf("| %s | %zu | %s | %s | %s |\n", std::string(kNames[op]).c_str(), keys[op],
                Cell(SpreadOf(figures[op][0])).c_str(), Cell(SpreadOf(figures[op][1])).c_str(),
                Cell(SpreadOf(figures[op][2])).c_str());
  }
  std::printf("\nprocessing time of the whole session: %s ms\n", Cell(SpreadOf(totals)).c_str());
  return 0;
}
