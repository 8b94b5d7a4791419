// The kernel tasks, written once for every timer: bench/kernel_bench.cpp's bandscope
// side (against OpenCV), the native kernel timer (bandscope_kernel_timer) and the
// browser's (bandscope-kernel-bench, cmake/web.cmake), so that the same work on the
// same images is timed everywhere. Each task runs its kernel over the whole 512 x 256
// image once, called as the program calls it: the display and the filters a row at a
// time through the slot table made once for the picture, the histogram and the
// two-image kernels on the whole image, equalization with the histogram it needs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "multi/multi_row_kernels.h"
#include "state/app_state.h"

namespace bandscope::bench {

// The images and the outputs the tasks write.
struct TaskData;
struct TaskDataDeleter {
  void operator()(TaskData* data) const;
};
using TaskDataPointer = std::unique_ptr<TaskData, TaskDataDeleter>;

struct KernelTask {
  std::string_view name;   // as bandscope_bench names the task
  std::string_view title;  // what runs, as the kernel table says it
  void (*run)(TaskData&);
};

const std::vector<KernelTask>& KernelTasks();

inline constexpr int kTaskLines = 256;
inline constexpr int kTaskPixels = 512;
inline constexpr int kMaskThreshold = 99;
inline constexpr RatioParams kRatio{240, -116};  // the ratio of the default rectangle

// The LUT the display tasks draw through: slots that follow the grey levels in uneven
// steps, as after a stretch.
Lut StretchedLut();

// The tasks' images: first (the current image, the numerator) and second (the second
// image, the denominator), each kTaskLines rows of kTaskPixels, copied in.
TaskDataPointer MakeTaskData(std::span<const std::uint8_t> first,
                             std::span<const std::uint8_t> second);

// The red and near-infrared bands of the sample scene, read from the samples folder;
// exits with a message when they are missing.
TaskData& LoadTaskData();

// The outputs as before any task: a clear screen page, the second image a copy of the
// near-infrared band.
void ClearOutputs(TaskData& data);

// A hash of everything the tasks write, after clearing it and running task once: the
// same on every build whose kernels give the same results.
std::uint32_t ResultHash(const KernelTask& task, TaskData& data);

}  // namespace bandscope::bench
