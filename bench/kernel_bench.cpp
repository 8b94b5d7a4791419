// Each of bandscope's per-pixel kernels timed on a 512 x 256 image against OpenCV's
// nearest equivalent on the same bytes, OpenCV held to one thread like the program.
// The bandscope side runs the kernel the way the program does: one call per row.
#include <benchmark/benchmark.h>

#include <array>
#include <iostream>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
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

using WordRow = std::vector<std::int16_t>;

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

void DisplayRows(benchmark::State& state) {
  const Lut lut = StretchedLut();
  const BenchImage& image = RedBand();
  for (auto _ : state) {
    ShowRows(lut, image);
    benchmark::ClobberMemory();
  }
}

void DisplayRowsAt(benchmark::State& state) {
  const Lut lut = StretchedLut();
  const BenchImage& image = RedBand();
  for (auto _ : state) {
    for (int line = 0; line < kBenchLines; ++line) {
      DrawPixelRowAt(kOddColumn, (kTopRow + line) * kBytesPerPixelRow, lut, kBenchPixels,
                     image.Row(line));
    }
    benchmark::ClobberMemory();
  }
}

void OpenCvLut(benchmark::State& state) {
  const Lut lut = StretchedLut();
  const cv::Mat table(1, kLutSize, CV_8UC1, const_cast<std::uint8_t*>(lut.data()));
  const cv::Mat src = RedBand().pixels;
  cv::Mat dst(src.size(), CV_8UC1);
  for (auto _ : state) {
    cv::LUT(src, table, dst);
    benchmark::ClobberMemory();
  }
}

void Histogram(benchmark::State& state) {
  HistogramCounts counts{};
  const BenchImage& image = RedBand();
  for (auto _ : state) {
    counts.fill(0);
    for (int line = 0; line < kBenchLines; ++line) AccumulateHistogram(counts, image.Row(line));
    benchmark::DoNotOptimize(counts.data());
    benchmark::ClobberMemory();
  }
}

void OpenCvHistogram(benchmark::State& state) {
  const cv::Mat src = RedBand().pixels;
  const int channels[] = {0};
  const int sizes[] = {kBinCount};
  const float range[] = {0, 256};
  const float* ranges[] = {range};
  cv::Mat hist;
  for (auto _ : state) {
    cv::calcHist(&src, 1, channels, cv::Mat(), hist, 1, sizes, ranges);
    benchmark::ClobberMemory();
  }
}

// The program keeps the histogram of the displayed part; equalizing builds the LUT
// from it and shows the image through the new LUT.
void Equalization(benchmark::State& state) {
  HistogramCounts counts{};
  for (int line = 0; line < kBenchLines; ++line) AccumulateHistogram(counts, RedBand().Row(line));
  DisplayArea area;
  area.firstLine = 1;
  area.lastLine = kBenchLines;
  area.firstPixel = 1;
  area.lastPixel = kBenchPixels;
  Lut lut{};
  const BenchImage& image = RedBand();
  for (auto _ : state) {
    BuildEqualizationLut(false, lut, counts, area);
    ShowRows(lut, image);
    benchmark::ClobberMemory();
  }
}

void OpenCvEqualization(benchmark::State& state) {
  const cv::Mat src = RedBand().pixels;
  cv::Mat dst(src.size(), CV_8UC1);
  for (auto _ : state) {
    cv::equalizeHist(src, dst);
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

void Smoothing(benchmark::State& state) {
  cv::Mat result(kBenchLines, kBenchPixels, CV_8UC1);
  for (auto _ : state) {
    FilterImage<3>(RedBand(), result, [](const auto& window, int line, WordRow& out) {
      SmoothRow(kBenchPixels - 2, window[(line + 1) % 3], window[(line + 2) % 3], window[line % 3],
                out);
    });
    benchmark::ClobberMemory();
  }
}

void OpenCvSmoothing(benchmark::State& state) {
  const cv::Mat src = RedBand().pixels;
  cv::Mat dst(src.size(), CV_8UC1);
  for (auto _ : state) {
    cv::blur(src, dst, cv::Size(3, 3));
    benchmark::ClobberMemory();
  }
}

void Gradients(benchmark::State& state) {
  cv::Mat result(kBenchLines, kBenchPixels, CV_8UC1);
  for (auto _ : state) {
    FilterImage<2>(RedBand(), result, [](const auto& window, int line, WordRow& out) {
      RobertsRow(kBenchPixels - 1, window[(line + 1) % 2], window[line % 2], out);
    });
    benchmark::ClobberMemory();
  }
}

// |a(i, j) - a(i+1, j+1)| + |a(i+1, j) - a(i, j+1)| modulo 256: the two differences in
// bytes, their sum in 16 bits and its low byte, so nothing saturates.
void OpenCvGradients(benchmark::State& state) {
  const cv::Mat src = RedBand().pixels;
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
void Combine(benchmark::State& state) {
  const BenchImage& first = RedBand();
  cv::Mat second = NearInfraredBand().pixels.clone();
  for (auto _ : state) {
    for (int line = 0; line < kBenchLines; ++line) {
      CombineRows(kOp, 0, kBenchPixels, first.Row(line), RowOf(second, line));
    }
    benchmark::ClobberMemory();
  }
}

template <int kOp>
void OpenCvCombine(benchmark::State& state) {
  const cv::Mat a = RedBand().pixels;
  const cv::Mat b = NearInfraredBand().pixels;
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

void Masking(benchmark::State& state) {
  const BenchImage& mask = RedBand();
  cv::Mat second = NearInfraredBand().pixels.clone();
  for (auto _ : state) {
    for (int line = 0; line < kBenchLines; ++line) {
      MaskRow(kBenchPixels, kMaskThreshold, RowOf(second, line), mask.Row(line));
    }
    benchmark::ClobberMemory();
  }
}

void OpenCvMasking(benchmark::State& state) {
  const cv::Mat m = RedBand().pixels;
  cv::Mat a = NearInfraredBand().pixels.clone();
  cv::Mat above;
  for (auto _ : state) {
    cv::threshold(m, above, kMaskThreshold, 255, cv::THRESH_BINARY);
    a.setTo(255, above);
    benchmark::ClobberMemory();
  }
}

// Each line is fetched into the line buffer and replaced there by the stretched ratio.
void Ratio(benchmark::State& state) {
  alignas(64) std::array<std::uint8_t, kBenchPixels> line{};
  cv::Mat result(kBenchLines, kBenchPixels, CV_8UC1);
  const BenchImage& numerators = RedBand();
  const BenchImage& denominators = NearInfraredBand();
  for (auto _ : state) {
    for (int l = 0; l < kBenchLines; ++l) {
      const auto numerator = numerators.Row(l);
      std::copy(numerator.begin(), numerator.end(), line.begin());
      RatioRow(kBenchPixels, kRatio, line, denominators.Row(l));
      std::copy(line.begin(), line.end(), RowOf(result, l).begin());
    }
    benchmark::ClobberMemory();
  }
}

// The scaled quotient alone: OpenCV has no wrapping offset to add after it.
void OpenCvRatio(benchmark::State& state) {
  const cv::Mat a = RedBand().pixels;
  const cv::Mat b = NearInfraredBand().pixels;
  cv::Mat dst(a.size(), CV_8UC1);
  for (auto _ : state) {
    cv::divide(a, b, dst, kRatio.k);
    benchmark::ClobberMemory();
  }
}

struct Pair {
  TaskTitle title;
  void (*bandscope)(benchmark::State&);
  void (*opencv)(benchmark::State&);
};

const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = {
      {{"display", "DrawPixelRow (LUT display, 256 rows)", "cv::LUT"}, DisplayRows, OpenCvLut},
      {{"display_at", "DrawPixelRowAt (x = 67, 256 rows)", "cv::LUT"}, DisplayRowsAt, OpenCvLut},
      {{"histogram", "AccumulateHistogram (256 rows)", "cv::calcHist"}, Histogram, OpenCvHistogram},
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
      {{"addition", "CombineRows addition", "cv::add"},
       Combine<kArithmeticAddition>,
       OpenCvCombine<kArithmeticAddition>},
      {{"average", "CombineRows average", "cv::addWeighted 0.5, 0.5"},
       Combine<kArithmeticAverage>,
       OpenCvCombine<kArithmeticAverage>},
      {{"subtraction", "CombineRows subtraction", "cv::subtract"},
       Combine<kArithmeticSubtraction>,
       OpenCvCombine<kArithmeticSubtraction>},
      {{"masking", "MaskRow", "cv::threshold + Mat::setTo"}, Masking, OpenCvMasking},
      {{"ratio", "RatioRow (with the line copies)", "cv::divide with scale"}, Ratio, OpenCvRatio},
  };
  return pairs;
}

}  // namespace
}  // namespace bandscope::bench

int main(int argc, char** argv) {
  using namespace bandscope::bench;
  cv::setNumThreads(1);
  bandscope::ResetMachine();
  std::vector<TaskTitle> titles;
  for (const Pair& pair : Pairs()) {
    titles.push_back(pair.title);
    benchmark::RegisterBenchmark((pair.title.task + "/bandscope").c_str(), pair.bandscope)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((pair.title.task + "/opencv").c_str(), pair.opencv)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(titles);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable(std::cout);
  benchmark::Shutdown();
  return 0;
}
