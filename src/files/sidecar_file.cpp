#include "files/sidecar_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "files/file_names.h"
#include "files/json_text.h"
#include "host/checked_read.h"
#include "screen/device_services.h"

namespace bandscope {
namespace {

constexpr std::string_view kFormatName = "bandscope sidecar";
constexpr int kFormatVersion = 1;
constexpr int kTransformTerms = 6;
// A sidecar is a few hundred bytes and its projection a few kilobytes: a file far
// larger is not one.
constexpr std::size_t kMaxSidecarBytes = 1024 * 1024;

constexpr std::array<std::pair<ScalingMode, std::string_view>, 3> kScalingNames = {{
    {ScalingMode::kStretch, "stretch"},
    {ScalingMode::kRange, "range"},
    {ScalingMode::kNone, "none"},
}};

std::string_view ScalingName(ScalingMode mode) {
  for (const auto& [m, name] : kScalingNames) {
    if (m == mode) return name;
  }
  return {};
}

template <typename T>
std::string NumberList(std::initializer_list<T> numbers) {
  std::string text = "[";
  for (const T n : numbers) text += (text.size() > 1 ? ", " : "") + JsonNumber(static_cast<double>(n));
  return text + "]";
}

// The members of a parsed sidecar, each read with its type checked; the first problem
// is kept in error.
class SidecarReader {
 public:
  SidecarReader(const JsonValue& root, std::string& error) : root_(root), error_(error) {}

  const JsonValue* Find(const JsonValue& object, std::string_view key, JsonValue::Kind kind) {
    const JsonValue* value = object.kind == JsonValue::Kind::kObject ? object.Member(key) : nullptr;
    if (value == nullptr || value->kind != kind) {
      Fail(std::string("no ") + (kind == JsonValue::Kind::kArray ? "list " : "") + "\"" +
           std::string(key) + "\"");
      return nullptr;
    }
    return value;
  }
  double Number(const JsonValue& object, std::string_view key) {
    const JsonValue* value = Find(object, key, JsonValue::Kind::kNumber);
    return value != nullptr ? value->number : 0.0;
  }
  int Int(const JsonValue& value, std::string_view what) {
    const double n = value.number;
    if (value.kind != JsonValue::Kind::kNumber || n != std::floor(n) ||
        std::fabs(n) > std::numeric_limits<int>::max()) {
      Fail("\"" + std::string(what) + "\" is not a whole number");
      return 0;
    }
    return static_cast<int>(n);
  }
  int Int(std::string_view key) {
    const JsonValue* value = Find(root_, key, JsonValue::Kind::kNumber);
    return value != nullptr ? Int(*value, key) : 0;
  }
  std::string Text(const JsonValue& object, std::string_view key) {
    const JsonValue* value = Find(object, key, JsonValue::Kind::kString);
    return value != nullptr ? value->text : std::string();
  }
  // The N numbers of a list, whole numbers when T is int.
  template <typename T, std::size_t N>
  std::array<T, N> List(std::string_view key) {
    std::array<T, N> out{};
    const JsonValue* list = Find(root_, key, JsonValue::Kind::kArray);
    if (list == nullptr) return out;
    if (list->values.size() != N) {
      Fail("\"" + std::string(key) + "\" holds " + std::to_string(list->values.size()) +
           " numbers, not " + std::to_string(N));
      return out;
    }
    for (std::size_t i = 0; i < N; ++i) {
      const JsonValue& item = list->values[i];
      if constexpr (std::is_same_v<T, int>) {
        out[i] = Int(item, key);
      } else if (item.kind != JsonValue::Kind::kNumber) {
        Fail("\"" + std::string(key) + "\" holds something that is not a number");
      } else {
        out[i] = item.number;
      }
    }
    return out;
  }
  ScalingMode Scaling(const JsonValue& scaling) {
    const std::string name = Text(scaling, "mode");
    for (const auto& [mode, modeName] : kScalingNames) {
      if (name == modeName) return mode;
    }
    Fail("no scaling mode \"" + name + "\"");
    return ScalingMode::kNone;
  }
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
  }

 private:
  const JsonValue& root_;
  std::string& error_;
};

}  // namespace

std::string SidecarJson(const Sidecar& s) {
  std::string text = "{\n";
  const auto member = [&](std::string_view key, const std::string& value) {
    if (text.size() > 2) text += ",\n";
    text += "  " + JsonString(key) + ": " + value;
  };
  member("format", JsonString(kFormatName));
  member("version", JsonNumber(kFormatVersion));
  member("source", JsonString(s.source));
  member("band", JsonNumber(s.band));
  member("sourceSize", NumberList({s.sourceWidth, s.sourceHeight}));
  member("window", NumberList({s.windowX, s.windowY, s.windowWidth, s.windowHeight}));
  member("blockSize", JsonNumber(s.blockSize));
  member("size", NumberList({s.width, s.lines}));
  member("scaling", "{\"mode\": " + JsonString(ScalingName(s.scaling)) +
                        ", \"low\": " + JsonNumber(s.low) + ", \"high\": " + JsonNumber(s.high) + "}");
  if (s.geoTransform) {
    const auto& gt = *s.geoTransform;
    member("geoTransform", NumberList({gt[0], gt[1], gt[2], gt[3], gt[4], gt[5]}));
  }
  if (!s.projection.empty()) member("projection", JsonString(s.projection));
  return text + "\n}\n";
}

std::optional<Sidecar> ParseSidecar(std::string_view text, std::string& error) {
  std::string problem;
  const auto root = ParseJson(text, problem);
  if (!root) {
    error = "not a valid sidecar: " + problem;
    return std::nullopt;
  }
  SidecarReader read(*root, problem);
  const JsonValue* format = root->Member("format");
  const JsonValue* version = root->Member("version");
  if (format == nullptr || format->kind != JsonValue::Kind::kString || format->text != kFormatName ||
      version == nullptr || version->kind != JsonValue::Kind::kNumber ||
      version->number != kFormatVersion) {
    error = "not a bandscope sidecar of version 1";
    return std::nullopt;
  }
  Sidecar s;
  s.source = read.Text(*root, "source");
  s.band = read.Int("band");
  const auto sourceSize = read.List<int, 2>("sourceSize");
  s.sourceWidth = sourceSize[0];
  s.sourceHeight = sourceSize[1];
  const auto window = read.List<int, 4>("window");
  s.windowX = window[0];
  s.windowY = window[1];
  s.windowWidth = window[2];
  s.windowHeight = window[3];
  s.blockSize = read.Int("blockSize");
  const auto size = read.List<int, 2>("size");
  s.width = size[0];
  s.lines = size[1];
  if (const JsonValue* scaling = read.Find(*root, "scaling", JsonValue::Kind::kObject)) {
    s.scaling = read.Scaling(*scaling);
    s.low = read.Number(*scaling, "low");
    s.high = read.Number(*scaling, "high");
  }
  if (root->Member("geoTransform") != nullptr) {
    s.geoTransform = read.List<double, kTransformTerms>("geoTransform");
  }
  if (root->Member("projection") != nullptr) s.projection = read.Text(*root, "projection");
  if (!problem.empty()) {
    error = "not a valid sidecar: " + problem;
    return std::nullopt;
  }
  return s;
}

std::optional<Sidecar> ReadSidecar(std::string_view name, std::string& error) {
  const auto path = HostPath(name);
  const auto in = path ? OpenDiskFile(*path) : nullptr;
  std::string text;
  if (!in || ReadWholeStream(*in, kMaxSidecarBytes, text) != ReadResult::kRead) {
    error = "cannot read " + std::string(name) + " (missing, not a regular file or too large)";
    return std::nullopt;
  }
  auto sidecar = ParseSidecar(text, error);
  if (!sidecar) error = std::string(name) + ": " + error;
  return sidecar;
}

Sidecar SidecarOfPart(const Sidecar& sidecar, int x, int y, int width, int lines) {
  Sidecar part = sidecar;
  part.width = width;
  part.lines = lines;
  // A pixel of the image stands for a block of the source, the last one perhaps cut
  // short by the window's edge.
  part.windowX = sidecar.windowX + x * sidecar.blockSize;
  part.windowY = sidecar.windowY + y * sidecar.blockSize;
  part.windowWidth = std::min(width * sidecar.blockSize, sidecar.windowX + sidecar.windowWidth - part.windowX);
  part.windowHeight = std::min(lines * sidecar.blockSize, sidecar.windowY + sidecar.windowHeight - part.windowY);
  if (sidecar.geoTransform) {
    const auto& gt = *sidecar.geoTransform;
    part.geoTransform = std::array<double, 6>{gt[0] + x * gt[1] + y * gt[2], gt[1], gt[2],
                                              gt[3] + x * gt[4] + y * gt[5], gt[4], gt[5]};
  }
  return part;
}

std::optional<std::string> SidecarFileText(std::string_view sidecarName,
                                           std::optional<std::string_view> sidecarText, int width,
                                           int lines) {
  if (sidecarText) return std::string(*sidecarText);
  if (!ReadableFileExists(sidecarName)) return std::nullopt;
  Sidecar none;
  none.sourceWidth = none.windowWidth = none.width = width;
  none.sourceHeight = none.windowHeight = none.lines = lines;
  return SidecarJson(none);
}

}  // namespace bandscope
