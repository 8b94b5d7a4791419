#include "kernel_tasks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include "display/histogram_kernels.h"
#include "display/lut_kernels.h"
#include "machine/machine.h"
#include "multi/multi_row_kernels.h"
#include "ops/filter_kernels.h"
#include "screen/graphics_services.h"
#include "screen/row_kernels.h"
#include "state/app_state.h"

namespace bandscope::bench {

constexpr int kLines = kTaskLines;
constexpr int kPixels = kTaskPixels;

// 64-byte aligned, as the cv::Mat storage of bandscope_bench.
struct alignas(64) Image {
  std::array<std::uint8_t, kLines * kPixels> bytes{};
  std::span<const std::uint8_t> Row(int line) const {
    return std::span(bytes).subspan(static_cast<std::size_t>(line) * kPixels, kPixels);
  }
  std::span<std::uint8_t> Row(int line) {
    return std::span(bytes).subspan(static_cast<std::size_t>(line) * kPixels, kPixels);
  }
};

constexpr int kImageBytes = kLines * kPixels;

struct TaskData {
  Image red;
  Image nearInfrared;
  Image second;  // the writable second image of the combinations and the mask
  Image result;  // the copy, the filtered image, the ratio
  Image lines;   // the numerators copied out of the store for the ratio
  HistogramCounts counts{};
  Lut lut{};
};

namespace {

constexpr int kTopRow = 32;  // where the program places a 512 x 256 image
constexpr int kLeftByte = 8;
constexpr int kBytesPerPixelRow = 80;
constexpr int kOddColumn = 67;  // a pixel-exact start that is not byte aligned
constexpr int kProgramPage = 1;

using WordRow = std::vector<std::int16_t>;

std::string LoadSample(const char* name) {
  const std::string path = std::string(BANDSCOPE_ASSET_DIR) + "/samples/" + name;
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() != static_cast<std::size_t>(kImageBytes)) {
    std::fprintf(stderr, "kernel timer: %s is not a 512 x 256 image\n", path.c_str());
    std::exit(1);
  }
  return bytes;
}

// The program makes the slot table once for a picture and draws every row through it.
void ShowRows(const Lut& lut, const Image& image) {
  const LutSlots slots = SlotsOfLut(lut);
  for (int line = 0; line < kLines; ++line) {
    DrawPixelRow(kLeftByte, (kTopRow + line) * kBytesPerPixelRow, slots, kPixels / 8,
                 image.Row(line));
  }
}

// The memory bound of the machine: the image copied.
void Copy(TaskData& data) {
  std::memcpy(data.result.bytes.data(), data.red.bytes.data(), kImageBytes);
}

void Display(TaskData& data) {
  ShowRows(StretchedLut(), data.red);
}

void DisplayAt(TaskData& data) {
  const LutSlots slots = SlotsOfLut(StretchedLut());
  for (int line = 0; line < kLines; ++line) {
    DrawPixelRowAt(kOddColumn, (kTopRow + line) * kBytesPerPixelRow, slots, kPixels,
                   data.red.Row(line));
  }
}

void Histogram(TaskData& data) {
  data.counts.fill(0);
  AccumulateHistogram(data.counts, data.red.bytes);
}

// The histogram of the picture, the LUT built from it and the image shown through it:
// what OpenCV's equalization does too.
void Equalization(TaskData& data) {
  data.counts.fill(0);
  AccumulateHistogram(data.counts, data.red.bytes);
  DisplayArea area;
  area.firstLine = 1;
  area.lastLine = kLines;
  area.firstPixel = 1;
  area.lastPixel = kPixels;
  BuildEqualizationLut(false, data.lut, data.counts, area);
  ShowRows(data.lut, data.red);
}

// The filter's frame: a window of 16-bit rows 512 apart, one new row converted per
// line, the output row turned back into bytes.
template <int kWindowRows, typename Kernel>
void FilterImage(const Image& image, Image& result, Kernel kernel) {
  std::array<WordRow, kWindowRows> window;
  for (WordRow& w : window) w.assign(kMaxLineLength + 2, 0);
  WordRow out(kMaxLineLength + 2, 0);
  for (int line = 0; line < kWindowRows - 1; ++line) {
    BytesToWords(kPixels, image.Row(line), window[line]);
  }
  for (int line = kWindowRows - 1; line < kLines; ++line) {
    BytesToWords(kPixels, image.Row(line), window[line % kWindowRows]);
    kernel(window, line, out);
    WordsToBytes(kPixels, out, result.Row(line));
  }
}

void Smoothing(TaskData& data) {
  FilterImage<3>(data.red, data.result, [](const auto& window, int line, WordRow& out) {
    SmoothRow(kPixels - 2, window[(line + 1) % 3], window[(line + 2) % 3], window[line % 3], out);
  });
}

void Gradients(TaskData& data) {
  FilterImage<2>(data.red, data.result, [](const auto& window, int line, WordRow& out) {
    RobertsRow(kPixels - 1, window[(line + 1) % 2], window[line % 2], out);
  });
}

// The two-image kernels take the whole image in one call, its rows one after the
// other, as the program gives them whole lines.
template <int kOp>
void Combine(TaskData& data) {
  CombineRows(kOp, 0, kImageBytes, data.red.bytes, data.second.bytes);
}

void Masking(TaskData& data) {
  MaskRow(kImageBytes, kMaskThreshold, data.second.bytes, data.red.bytes);
}

// The numerators are copied out of the store, replaced there by the stretched ratio
// and copied back, as the program does.
void Ratio(TaskData& data) {
  std::memcpy(data.lines.bytes.data(), data.red.bytes.data(), kImageBytes);
  RatioRow(kImageBytes, kRatio, data.lines.bytes, data.nearInfrared.bytes);
  std::memcpy(data.result.bytes.data(), data.lines.bytes.data(), kImageBytes);
}

// FNV-1a over bytes.
std::uint32_t Hash(std::uint32_t hash, std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t kPrime = 16777619U;
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * kPrime;
  return hash;
}

}  // namespace

Lut StretchedLut() {
  Lut lut{};
  BuildLinearStretchLut(false, 40, 200, lut);
  return lut;
}

const std::vector<KernelTask>& KernelTasks() {
  static const std::vector<KernelTask> tasks = {
      {"copy", "std::memcpy (the memory bound)", Copy},
      {"display", "DrawPixelRow (LUT display, 256 rows)", Display},
      {"display_at", "DrawPixelRowAt (x = 67, 256 rows)", DisplayAt},
      {"histogram", "AccumulateHistogram (whole image)", Histogram},
      {"equalization", "AccumulateHistogram + BuildEqualizationLut + DrawPixelRow", Equalization},
      {"smoothing", "SmoothRow (with BytesToWords, WordsToBytes)", Smoothing},
      {"gradients", "RobertsRow (with BytesToWords, WordsToBytes)", Gradients},
      {"addition", "CombineRows addition (whole image)", Combine<kArithmeticAddition>},
      {"average", "CombineRows average (whole image)", Combine<kArithmeticAverage>},
      {"subtraction", "CombineRows subtraction (whole image)", Combine<kArithmeticSubtraction>},
      {"masking", "MaskRow (whole image)", Masking},
      {"ratio", "RatioRow (whole image, with the copies out of and into the store)", Ratio},
  };
  return tasks;
}

void TaskDataDeleter::operator()(TaskData* data) const {
  delete data;
}

TaskDataPointer MakeTaskData(std::span<const std::uint8_t> first,
                             std::span<const std::uint8_t> second) {
  TaskDataPointer data(new TaskData);
  std::copy_n(first.begin(), std::min<std::size_t>(first.size(), kImageBytes),
              data->red.bytes.begin());
  std::copy_n(second.begin(), std::min<std::size_t>(second.size(), kImageBytes),
              data->nearInfrared.bytes.begin());
  ClearOutputs(*data);
  return data;
}

TaskData& LoadTaskData() {
  static const TaskDataPointer data = [] {
    const auto bytes = [](const std::string& text) {
      return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    return MakeTaskData(bytes(LoadSample("SCENE_R.DAT")), bytes(LoadSample("SCENE_N.DAT")));
  }();
  return *data;
}

void ClearOutputs(TaskData& data) {
  TheMachine().video.Graphics(kProgramPage).fill(0);
  data.second = data.nearInfrared;
  data.result.bytes.fill(0);
  data.lines.bytes.fill(0);
  data.counts.fill(0);
  data.lut.fill(0);
}

std::uint32_t ResultHash(const KernelTask& task, TaskData& data) {
  ClearOutputs(data);
  task.run(data);
  constexpr std::uint32_t kOffsetBasis = 2166136261U;
  std::uint32_t hash = Hash(kOffsetBasis, TheMachine().video.Graphics(kProgramPage));
  hash = Hash(hash, data.second.bytes);
  hash = Hash(hash, data.result.bytes);
  // The counts as bytes: both builds are little-endian.
  hash = Hash(hash, std::span(reinterpret_cast<const std::uint8_t*>(data.counts.data()),
                              sizeof(data.counts)));
  return Hash(hash, data.lut);
}

}  // namespace bandscope::bench
