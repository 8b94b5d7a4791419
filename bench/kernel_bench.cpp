// Each of bandscope's per-pixel kernels timed on a 512 x 256 image against OpenCV's
// nearest equivalent on the same bytes, OpenCV held to one thread like the program.
// The bandscope side runs the kernel the way the program does: the display and the
// filters one call per row, the histogram and the two-image kernels one call for the
// whole image, whose rows lie one after the other. Every pair runs twice: on the
// sample scene and on uniform random images, where neighbours are seldom equal. A copy
// of the image gives the memory bound of the machine beside them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <iostream>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "bench_images.h"
#include "display/histogram_kernels.h"
#include "display/lut_kernels.h"
#include "machine/machine.h"
#include "multi/multi_row_kernels.h"
#include "ops/filter_kernels.h"
#include "ratio_reporter.h"
#include "screen/graphics_services.h"
#include "screen/row_kernels.h"
#include "state/app_state.h"

namespace bandscope::bench {
namespace {

constexpr int kTopRow = 32;  // where the program places a 512 x 256 image
constexpr int kLeftByte = 8;
constexpr int kBytesPerPixelRow = 80;
constexpr int kOddColumn = 67;  // a pixel-exact start that is not byte aligned
constexpr int kMaskThreshold = 99;
constexpr RatioParams kRatio{240, -116};  // the ratio of the default rectangle
constexpr int kImageBytes = kBenchLines * kBenchPixels;

using WordRow = std::vector<std::int16_t>;

// The two images a pair works on: the first (the current image, the numerator) and
// the second (the second image, the denominator).
struct ImagePair {
  const BenchImage& first;
  const BenchImage& second;
};

// Uniform random grey levels from a fixed generator, so that every run times the same.
BenchImage RandomImage(unsigned seed) {
  BenchImage image{cv::Mat(kBenchLines, kBenchPixels, CV_8UC1)};
  std::mt19937 generator(seed);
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

std::span<const std::uint8_t> Whole(const BenchImage& image) {
  return {image.pixels.data, static_cast<std::size_t>(kImageBytes)};
}

std::span<std::uint8_t> Whole(cv::Mat& copy) {
  return {copy.data, static_cast<std::size_t>(kImageBytes)};
}

// A LUT whose slots follow the grey levels in uneven steps, as after a stretch.
Lut StretchedLut() {
  Lut lut{};
  BuildLinearStretchLut(false, 40, 200, lut);
  return lut;
}

void ShowRows(const Lut& lut, const BenchImage& image) {
  for (int line = 0; line < kBenchLines; ++line) {
    DrawPixelRow(kLeftByte, (kTopRow + line) * kBytesPerPixelRow, lut, kBenchPixels / 8,
                 image.Row(line));
  }
}

void Copy(benchmark::State& state, ImagePair images) {
  cv::Mat dst(kBenchLines, kBenchPixels, CV_8UC1);
  for (auto _ : state) {
    std::memcpy(dst.data, images.first.pixels.data, kImageBytes);
    benchmark::ClobberMemory();
  }
}

void OpenCvCopy(benchmark::State& state, ImagePair images) {
  cv::Mat dst(kBenchLines, kBenchPixels, CV_8UC1);
  for (auto _ : state) {
    images.first.pixels.copyTo(dst);
    benchmark::ClobberMemory();
  }
}

void DisplayRows(benchmark::State& state, ImagePair images) {
  const Lut lut = StretchedLut();
  for (auto _ : state) {
    ShowRows(lut, images.first);
    benchmark::ClobberMemory();
  }
}

void DisplayRowsAt(benchmark::State& state, ImagePair images) {
  const Lut lut = StretchedLut();
  for (auto _ : state) {
    for (int line = 0; line < kBenchLines; ++line) {
      DrawPixelRowAt(kOddColumn, (kTopRow + line) * kBytesPerPixelRow, lut, kBenchPixels,
                     images.first.Row(line));
    }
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

void Histogram(benchmark::State& state, ImagePair images) {
  HistogramCounts counts{};
  for (auto _ : state) {
    counts.fill(0);
    AccumulateHistogram(counts, Whole(images.first));
    benchmark::DoNotOptimize(counts.data());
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

// The program keeps the histogram of the displayed part; equalizing builds the LUT
// from it and shows the image through the new LUT.
void Equalization(benchmark::State& state, ImagePair images) {
  HistogramCounts counts{};
  AccumulateHistogram(counts, Whole(images.first));
  DisplayArea area;
  area.firstLine = 1;
  area.lastLine = kBenchLines;
  area.firstPixel = 1;
  area.lastPixel = kBenchPixels;
  Lut lut{};
  for (auto _ : state) {
    BuildEqualizationLut(false, lut, counts, area);
    ShowRows(lut, images.first);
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

// The filter's frame: a window of 16-bit rows 512 apart, one new row converted per
// line, the output row turned back into bytes.
template <int kWindowRows, typename Kernel>
void FilterImage(const BenchImage& image, cv::Mat& result, Kernel kernel) {
  std::array<WordRow, kWindowRows> window;
  for (WordRow& w : window) w.assign(kMaxLineLength + 2, 0);
  WordRow out(kMaxLineLength + 2, 0);
  for (int line = 0; line < kWindowRows - 1; ++line) {
    BytesToWords(kBenchPixels, image.Row(line), window[line]);
  }
  for (int line = kWindowRows - 1; line < kBenchLines; ++line) {
    BytesToWords(kBenchPixels, image.Row(line), window[line % kWindowRows]);
    kernel(window, line, out);
    WordsToBytes(kBenchPixels, out, RowOf(result, line));
  }
}

void Smoothing(benchmark::State& state, ImagePair images) {
  cv::Mat result(kBenchLines, kBenchPixels, CV_8UC1);
  for (auto _ : state) {
    FilterImage<3>(images.first, result, [](const auto& window, int line, WordRow& out) {
      SmoothRow(kBenchPixels - 2, window[(line + 1) % 3], window[(line + 2) % 3], window[line % 3],
                out);
    });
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

void Gradients(benchmark::State& state, ImagePair images) {
  cv::Mat result(kBenchLines, kBenchPixels, CV_8UC1);
  for (auto _ : state) {
    FilterImage<2>(images.first, result, [](const auto& window, int line, WordRow& out) {
      RobertsRow(kBenchPixels - 1, window[(line + 1) % 2], window[line % 2], out);
    });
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
void Combine(benchmark::State& state, ImagePair images) {
  cv::Mat second = images.second.pixels.clone();
  for (auto _ : state) {
    CombineRows(kOp, 0, kImageBytes, Whole(images.first), Whole(second));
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

void Masking(benchmark::State& state, ImagePair images) {
  cv::Mat second = images.second.pixels.clone();
  for (auto _ : state) {
    MaskRow(kImageBytes, kMaskThreshold, Whole(second), Whole(images.first));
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

// The numerators are copied out of the store, replaced there by the stretched ratio
// and copied back, as the program does.
void Ratio(benchmark::State& state, ImagePair images) {
  std::vector<std::uint8_t> lines(kImageBytes);
  cv::Mat result(kBenchLines, kBenchPixels, CV_8UC1);
  for (auto _ : state) {
    std::memcpy(lines.data(), images.first.pixels.data, kImageBytes);
    RatioRow(kImageBytes, kRatio, lines, Whole(images.second));
    std::memcpy(result.data, lines.data(), kImageBytes);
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

struct Pair {
  TaskTitle title;
  Timed bandscope;
  Timed opencv;
};

const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = {
      {{"copy", "std::memcpy (the memory bound)", "cv::Mat::copyTo"}, Copy, OpenCvCopy},
      {{"display", "DrawPixelRow (LUT display, 256 rows)", "cv::LUT"}, DisplayRows, OpenCvLut},
      {{"display_at", "DrawPixelRowAt (x = 67, 256 rows)", "cv::LUT"}, DisplayRowsAt, OpenCvLut},
      {{"histogram", "AccumulateHistogram (whole image)", "cv::calcHist"}, Histogram,
       OpenCvHistogram},
      {{"equalization", "BuildEqualizationLut + DrawPixelRow", "cv::equalizeHist"},
       Equalization,
       OpenCvEqualization},
      {{"smoothing", "SmoothRow (with BytesToWords, WordsToBytes)", "cv::blur 3 x 3"},
       Smoothing,
       OpenCvSmoothing},
      {{"gradients", "RobertsRow (with BytesToWords, WordsToBytes)",
        "2 cv::absdiff + cv::add (16U) + cv::extractChannel"},
       Gradients,
       OpenCvGradients},
      {{"addition", "CombineRows addition (whole image)", "cv::add"},
       Combine<kArithmeticAddition>,
       OpenCvCombine<kArithmeticAddition>},
      {{"average", "CombineRows average (whole image)", "cv::addWeighted 0.5, 0.5"},
       Combine<kArithmeticAverage>,
       OpenCvCombine<kArithmeticAverage>},
      {{"subtraction", "CombineRows subtraction (whole image)", "cv::subtract"},
       Combine<kArithmeticSubtraction>,
       OpenCvCombine<kArithmeticSubtraction>},
      {{"masking", "MaskRow (whole image)", "cv::threshold + Mat::setTo"}, Masking, OpenCvMasking},
      {{"ratio", "RatioRow (whole image, with the copies out of and into the store)",
        "cv::divide with scale"},
       Ratio,
       OpenCvRatio},
  };
  return pairs;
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
  for (const ImageSet& set : kImageSets) {
    for (const Pair& pair : Pairs()) {
      TaskTitle title = pair.title;
      title.task += set.suffix;
      title.kernel += set.title;
      titles.push_back(title);
      const ImagePair images = set.images();
      benchmark::RegisterBenchmark((title.task + "/bandscope").c_str(), pair.bandscope, images)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((title.task + "/opencv").c_str(), pair.opencv, images)
          ->Unit(benchmark::kMicrosecond);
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
