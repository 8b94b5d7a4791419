// Each of bandscope's per-pixel kernels timed on a 512 x 256 image against OpenCV's
// nearest equivalent on the same bytes, OpenCV held to one thread like the program.
// The bandscope side is the kernel tasks of web/kernel_tasks.h, the ones the native and
// the browser's kernel timers run, which call each kernel the way the program does.
// Every pair runs twice: on the sample scene and on uniform random images, where
// neighbours are seldom equal. A copy of the image gives the memory bound of the
// machine beside them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_images.h"
#include "display/histogram_kernels.h"
#include "machine/machine.h"
#include "multi/multi_row_kernels.h"
#include "ratio_reporter.h"
#include "state/app_state.h"
#include "web/kernel_tasks.h"

namespace bandscope::bench {
namespace {

constexpr int kImageBytes = kBenchLines * kBenchPixels;

// The two images a pair works on: the first (the current image, the numerator) and
// the second (the second image, the denominator).
struct ImagePair {
  const BenchImage& first;
  const BenchImage& second;
};

// Uniform random grey levels from a fixed generator, so that every run times the same.
BenchImage RandomImage(unsigned start) {
  BenchImage image{cv::Mat(kBenchLines, kBenchPixels, CV_8UC1)};
  std::mt19937 generator(start);
  std::uniform_int_distribution<int> grey(0, 255);
  for (int i = 0; i < kImageBytes; ++i) {
    image.pixels.data[i] = static_cast<std::uint8_t>(grey(generator));
  }
  return image;
}

ImagePair Samples() {
  return {RedBand(), NearInfraredBand()};
}

ImagePair RandomImages() {
  static const BenchImage first = RandomImage(1);
  static const BenchImage second = RandomImage(2);
  return {first, second};
}

void OpenCvCopy(benchmark::State& state, ImagePair images) {
  cv::Mat dst(kBenchLines, kBenchPixels, CV_8UC1);
  for (auto _ : state) {
    images.first.pixels.copyTo(dst);
    benchmark::ClobberMemory();
  }
}

void OpenCvLut(benchmark::State& state, ImagePair images) {
  const Lut lut = StretchedLut();
  const cv::Mat table(1, kLutSize, CV_8UC1, const_cast<std::uint8_t*>(lut.data()));
  cv::Mat dst(images.first.pixels.size(), CV_8UC1);
  for (auto _ : state) {
    cv::LUT(images.first.pixels, table, dst);
    benchmark::ClobberMemory();
  }
}

void OpenCvHistogram(benchmark::State& state, ImagePair images) {
  const int channels[] = {0};
  const int sizes[] = {kBinCount};
  const float range[] = {0, 256};
  const float* ranges[] = {range};
  cv::Mat hist;
  for (auto _ : state) {
    cv::calcHist(&images.first.pixels, 1, channels, cv::Mat(), hist, 1, sizes, ranges);
    benchmark::ClobberMemory();
  }
}

void OpenCvEqualization(benchmark::State& state, ImagePair images) {
  cv::Mat dst(images.first.pixels.size(), CV_8UC1);
  for (auto _ : state) {
    cv::equalizeHist(images.first.pixels, dst);
    benchmark::ClobberMemory();
  }
}

void OpenCvSmoothing(benchmark::State& state, ImagePair images) {
  cv::Mat dst(images.first.pixels.size(), CV_8UC1);
  for (auto _ : state) {
    cv::blur(images.first.pixels, dst, cv::Size(3, 3));
    benchmark::ClobberMemory();
  }
}

// |a(i, j) - a(i+1, j+1)| + |a(i+1, j) - a(i, j+1)| modulo 256: the two differences in
// bytes, their sum in 16 bits and its low byte, so nothing saturates.
void OpenCvGradients(benchmark::State& state, ImagePair images) {
  const cv::Mat src = images.first.pixels;
  const cv::Size inner(kBenchPixels - 1, kBenchLines - 1);
  const cv::Mat topLeft = src(cv::Rect(cv::Point(0, 0), inner));
  const cv::Mat bottomRight = src(cv::Rect(cv::Point(1, 1), inner));
  const cv::Mat bottomLeft = src(cv::Rect(cv::Point(0, 1), inner));
  const cv::Mat topRight = src(cv::Rect(cv::Point(1, 0), inner));
  cv::Mat d1;
  cv::Mat d2;
  cv::Mat sum;
  cv::Mat dst;
  for (auto _ : state) {
    cv::absdiff(topLeft, bottomRight, d1);
    cv::absdiff(bottomLeft, topRight, d2);
    cv::add(d1, d2, sum, cv::noArray(), CV_16U);
    // The 16-bit sums seen as byte pairs: the low byte comes first on this machine.
    const cv::Mat pairs(sum.rows, sum.cols, CV_8UC2, sum.data, sum.step);
    cv::extractChannel(pairs, dst, 0);
    benchmark::ClobberMemory();
  }
}

template <int kOp>
void OpenCvCombine(benchmark::State& state, ImagePair images) {
  const cv::Mat a = images.first.pixels;
  const cv::Mat b = images.second.pixels;
  cv::Mat dst(a.size(), CV_8UC1);
  for (auto _ : state) {
    if (kOp == kArithmeticAverage) {
      cv::addWeighted(a, 0.5, b, 0.5, 0.0, dst);
    } else if (kOp == kArithmeticSubtraction) {
      cv::subtract(a, b, dst);
    } else {
      cv::add(a, b, dst);
    }
    benchmark::ClobberMemory();
  }
}

void OpenCvMasking(benchmark::State& state, ImagePair images) {
  cv::Mat a = images.second.pixels.clone();
  cv::Mat above;
  for (auto _ : state) {
    cv::threshold(images.first.pixels, above, kMaskThreshold, 255, cv::THRESH_BINARY);
    a.setTo(255, above);
    benchmark::ClobberMemory();
  }
}

// The scaled quotient alone: OpenCV has no wrapping offset to add after it.
void OpenCvRatio(benchmark::State& state, ImagePair images) {
  cv::Mat dst(images.first.pixels.size(), CV_8UC1);
  for (auto _ : state) {
    cv::divide(images.first.pixels, images.second.pixels, dst, kRatio.k);
    benchmark::ClobberMemory();
  }
}

using Timed = void (*)(benchmark::State&, ImagePair);

// OpenCV's side of each kernel task, by the task's name.
struct OpenCvSide {
  std::string_view task;
  const char* title;
  Timed run;
};

const std::vector<OpenCvSide>& OpenCvSides() {
  static const std::vector<OpenCvSide> sides = {
      {"copy", "cv::Mat::copyTo", OpenCvCopy},
      {"display", "cv::LUT", OpenCvLut},
      {"display_at", "cv::LUT", OpenCvLut},
      {"histogram", "cv::calcHist", OpenCvHistogram},
      {"equalization", "cv::equalizeHist", OpenCvEqualization},
      {"smoothing", "cv::blur 3 x 3", OpenCvSmoothing},
      {"gradients", "2 cv::absdiff + cv::add (16U) + cv::extractChannel", OpenCvGradients},
      {"addition", "cv::add", OpenCvCombine<kArithmeticAddition>},
      {"average", "cv::addWeighted 0.5, 0.5", OpenCvCombine<kArithmeticAverage>},
      {"subtraction", "cv::subtract", OpenCvCombine<kArithmeticSubtraction>},
      {"masking", "cv::threshold + Mat::setTo", OpenCvMasking},
      {"ratio", "cv::divide with scale", OpenCvRatio},
  };
  return sides;
}

const OpenCvSide& OpenCvSideOf(const KernelTask& task) {
  for (const OpenCvSide& side : OpenCvSides()) {
    if (side.task == task.name) return side;
  }
  std::cerr << "bandscope_bench: no OpenCV side for the task " << task.name << '\n';
  std::exit(1);
}

// bandscope's side: the task itself, over the images of data.
void RunTask(benchmark::State& state, const KernelTask* task, TaskData* data) {
  ClearOutputs(*data);
  for (auto _ : state) {
    task->run(*data);
    benchmark::ClobberMemory();
  }
}

std::span<const std::uint8_t> Whole(const BenchImage& image) {
  return {image.pixels.data, static_cast<std::size_t>(kImageBytes)};
}

struct ImageSet {
  const char* suffix;  // of the task's name
  const char* title;   // after the kernel's
  ImagePair (*images)();
};

constexpr std::array<ImageSet, 2> kImageSets = {{
    {"", "", Samples},
    {"_random", ", random image", RandomImages},
}};

}  // namespace
}  // namespace bandscope::bench

int main(int argc, char** argv) {
  using namespace bandscope::bench;
  cv::setNumThreads(1);
  // The kernels draw on a machine of their own, bound to the thread that times them.
  bandscope::MachineHolder machine;
  const bandscope::MachineBinding bound(machine);
  std::vector<TaskTitle> titles;
  std::vector<TaskDataPointer> data;
  for (const ImageSet& set : kImageSets) {
    const ImagePair images = set.images();
    data.push_back(MakeTaskData(Whole(images.first), Whole(images.second)));
    for (const KernelTask& task : KernelTasks()) {
      const OpenCvSide& opencv = OpenCvSideOf(task);
      TaskTitle title{std::string(task.name) + set.suffix, std::string(task.title) + set.title,
                      opencv.title};
      benchmark::RegisterBenchmark((title.task + "/bandscope").c_str(), RunTask, &task,
                                   data.back().get())
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((title.task + "/opencv").c_str(), opencv.run, images)
          ->Unit(benchmark::kMicrosecond);
      titles.push_back(std::move(title));
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(titles);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable(std::cout);
  benchmark::Shutdown();
  return 0;
}
