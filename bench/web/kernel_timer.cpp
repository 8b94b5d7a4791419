// Times each kernel task of kernel_tasks.h and prints, after a first line naming the
// build, one line per task:
//   name <TAB> microseconds per image <TAB> result hash (hex) <TAB> title
// The same source runs natively (bandscope_kernel_timer) and in the browser
// (bandscope-kernel-bench); bench/web/kernels.mjs runs each several times. Names given
// as arguments time only those tasks (the page passes ?tasks=NAME,NAME on). A figure is
// the median of a few batches of at least 50 ms each, timed after a warm-up long
// enough for the browser's optimizing compiler to take over from its first tier.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kernel_tasks.h"
#include "machine/machine.h"

namespace bandscope::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kWarmUpSeconds = 0.3;
// The browser's clock ticks in steps of up to 0.1 ms: a batch of 50 ms keeps that
// below 0.2 %.
constexpr double kBatchSeconds = 0.05;
constexpr int kBatches = 5;
constexpr double kMicroseconds = 1e6;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the task until `seconds` have passed; returns how many times it ran.
long RunFor(const KernelTask& task, TaskData& data, double seconds) {
  const Clock::time_point start = Clock::now();
  long runs = 0;
  do {
    task.run(data);
    ++runs;
  } while (SecondsSince(start) < seconds);
  return runs;
}

double MicrosecondsPerImage(const KernelTask& task, TaskData& data) {
  ClearOutputs(data);
  const double warmUpRuns = static_cast<double>(RunFor(task, data, kWarmUpSeconds));
  const long perBatch = static_cast<long>(warmUpRuns * kBatchSeconds / kWarmUpSeconds) + 1;
  std::vector<double> times;
  for (int batch = 0; batch < kBatches; ++batch) {
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < perBatch; ++i) task.run(data);
    times.push_back(SecondsSince(start) * kMicroseconds / static_cast<double>(perBatch));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

const char* BuildName() {
#if defined(__wasm_simd128__)
  return "wasm-simd128";
#elif defined(__wasm__)
  return "wasm";
#elif defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx2") ? "native-avx2" : "native";
#else
  return "native";
#endif
}

}  // namespace
}  // namespace bandscope::bench

int main(int argc, char** argv) {
  using namespace bandscope::bench;
  const std::vector<std::string_view> chosen(argv + 1, argv + argc);
  // The kernels draw on a machine of their own, bound to the thread that times them.
  bandscope::MachineHolder machine;
  const bandscope::MachineBinding bound(machine);
  TaskData& data = LoadTaskData();
  std::printf("build\t%s\n", BuildName());
  for (const KernelTask& task : KernelTasks()) {
    if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), task.name) == chosen.end()) {
      continue;
    }
    const std::uint32_t hash = ResultHash(task, data);
    const double us = MicrosecondsPerImage(task, data);
    std::printf("%.*s\t%.2f\t%08x\t%.*s\n", static_cast<int>(task.name.size()), task.name.data(),
                us, hash, static_cast<int>(task.title.size()), task.title.data());
    std::fflush(stdout);
  }
  std::printf("end\n");
  return 0;
}
