// The kernels of bench/kernel_bench.cpp's bandscope side without OpenCV, so that the
// same work on the same images is timed natively (bandscope_kernel_timer) and in the
// browser (bandscope-kernel-bench, cmake/web.cmake). Each task runs its kernel over
// the whole 512 x 256 image once, called as the program calls it: the display and the
// filters a row at a time, the histogram and the two-image kernels on the whole image.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace bandscope::bench {

// The images and the outputs the tasks write.
struct TaskData;

struct KernelTask {
  std::string_view name;   // as bandscope_bench names the task
  std::string_view title;  // what runs, as the kernel table says it
  void (*run)(TaskData&);
};

const std::vector<KernelTask>& KernelTasks();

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
