#include "files/sidecar_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "files/file_io.h"
#include "host/checked_read.h"

namespace bandscope {
namespace {

// Ordered, so that the file keeps its keys in the order people read them.
using Json = nlohmann::ordered_json;

constexpr std::string_view kFormatName = "bandscope sidecar";
constexpr int kFormatVersion = 1;
constexpr int kTransformTerms = 6;
// A sidecar is a few hundred bytes and its projection a few kilobytes: a file far
// larger is not one.
constexpr std::size_t kMaxSidecarBytes = 1024 * 1024;
// A record nests two deep; a hostile file must not make the tree it is read into
// deeper than this.
constexpr int kMaxDepth = 32;
// Below this every whole double is an exact 64-bit integer.
constexpr double kLargestPlainWholeNumber = 1e17;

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

// Whole numbers (sizes, most map coordinates) read best without a point or an
// exponent; the others are written as the shortest text that reads back exactly.
Json Number(double value) {
  const bool negativeZero = value == 0.0 && std::signbit(value);
  if (value == std::trunc(value) && std::fabs(value) < kLargestPlainWholeNumber && !negativeZero) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

template <typename T>
Json NumberList(std::initializer_list<T> numbers) {
  Json list = Json::array();
  for (const T n : numbers) list.push_back(Number(static_cast<double>(n)));
  return list;
}

// Bytes that are not UTF-8 (a source path in another encoding) become U+FFFD rather
// than stop the write.
std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A value on one line, with a blank after each comma and colon.
std::string OneLine(const Json& value) {
  if (!value.is_structured()) return Dump(value);
  std::string text;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!text.empty()) text += ", ";
    if (value.is_object()) text += Dump(it.key()) + ": ";
    text += OneLine(*it);
  }
  return value.is_object() ? "{" + text + "}" : "[" + text + "]";
}

// A pass over the text that builds nothing: it stops at the first container nested
// deeper than kMaxDepth and keeps the parser's account of the first syntax error.
class SyntaxCheck : public nlohmann::json_sax<Json> {
 public:
  const std::string& problem() const { return problem_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool key(string_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_object() override { return Leave(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t, const std::string&, const Json::exception& ex) override {
    // what() is "[json.exception.parse_error.N] parse error at line L, column C: ...".
    const std::string_view what = ex.what();
    const auto idEnd = what.find("] ");
    problem_ = what.substr(idEnd == std::string_view::npos ? 0 : idEnd + 2);
    return false;
  }

 private:
  bool Enter() {
    if (++depth_ <= kMaxDepth) return true;
    problem_ = "nested deeper than " + std::to_string(kMaxDepth);
    return false;
  }
  bool Leave() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  std::string problem_;
};

bool FitsAnInt(double n) {
  return n == std::floor(n) && std::fabs(n) <= std::numeric_limits<int>::max();
}

enum class Kind { kNumber, kString, kList, kRecord };

bool IsKind(const Json& value, Kind kind) {
  switch (kind) {
    case Kind::kNumber: return value.is_number();
    case Kind::kString: return value.is_string();
    case Kind::kList: return value.is_array();
    case Kind::kRecord: return value.is_object();
  }
  return false;
}

// The members of a parsed sidecar, each read with its type checked; the first problem
// is kept in error.
class SidecarReader {
 public:
  SidecarReader(const Json& root, std::string& error) : root_(root), error_(error) {}

  const Json* Find(const Json& object, std::string_view key, Kind kind) {
    const auto it = object.is_object() ? object.find(key) : object.end();
    if (it == object.end() || !IsKind(*it, kind)) {
      Fail(std::string("no ") + (kind == Kind::kList ? "list " : "") + "\"" + std::string(key) +
           "\"");
      return nullptr;
    }
    return &*it;
  }
  double Number(const Json& object, std::string_view key) {
    const Json* value = Find(object, key, Kind::kNumber);
    return value != nullptr ? value->get<double>() : 0.0;
  }
  int Int(const Json& value, std::string_view what) {
    if (!value.is_number() || !FitsAnInt(value.get<double>())) {
      Fail("\"" + std::string(what) + "\" is not a whole number");
      return 0;
    }
    return static_cast<int>(value.get<double>());
  }
  int Int(std::string_view key) {
    const Json* value = Find(root_, key, Kind::kNumber);
    return value != nullptr ? Int(*value, key) : 0;
  }
  std::string Text(const Json& object, std::string_view key) {
    const Json* value = Find(object, key, Kind::kString);
    return value != nullptr ? value->get<std::string>() : std::string();
  }
  // The N numbers of a list, whole numbers when T is int.
  template <typename T, std::size_t N>
  std::array<T, N> List(std::string_view key) {
    std::array<T, N> out{};
    const Json* list = Find(root_, key, Kind::kList);
    if (list == nullptr) return out;
    if (list->size() != N) {
      Fail("\"" + std::string(key) + "\" holds " + std::to_string(list->size()) + " numbers, not " +
           std::to_string(N));
      return out;
    }
    for (std::size_t i = 0; i < N; ++i) {
      const Json& item = (*list)[i];
      if constexpr (std::is_same_v<T, int>) {
        out[i] = Int(item, key);
      } else if (!item.is_number()) {
        Fail("\"" + std::string(key) + "\" holds something that is not a number");
      } else {
        out[i] = item.get<double>();
      }
    }
    return out;
  }
  ScalingMode Scaling(const Json& scaling) {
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
  const Json& root_;
  std::string& error_;
};

bool IsFormatOne(const Json& root) {
  if (!root.is_object()) return false;
  const auto format = root.find("format");
  const auto version = root.find("version");
  return format != root.end() && format->is_string() &&
         format->get_ref<const std::string&>() == kFormatName && version != root.end() &&
         version->is_number() && version->get<double>() == kFormatVersion;
}

// Why the numbers of a sidecar cannot describe an image ("" when they can): every
// size at least 0, a block at least one pixel, a window whose end fits an int.
std::string OutOfRange(const Sidecar& s) {
  if (s.blockSize < 1) return "blockSize below 1";
  if (s.noData && (*s.noData < 0 || *s.noData > 255)) return "a noData grey level outside 0..255";
  for (const int n : {s.sourceWidth, s.sourceHeight, s.windowX, s.windowY, s.windowWidth,
                      s.windowHeight, s.width, s.lines}) {
    if (n < 0) return "a size or window value below 0";
  }
  const auto fits = [](int start, int extent) {
    return std::int64_t{start} + extent <= std::numeric_limits<int>::max();
  };
  if (!fits(s.windowX, s.windowWidth) || !fits(s.windowY, s.windowHeight)) {
    return "a window that ends beyond the largest number";
  }
  return "";
}

}  // namespace

std::string SidecarJson(const Sidecar& s) {
  Json record = {
      {"format", kFormatName},
      {"version", kFormatVersion},
      {"source", s.source},
      {"band", s.band},
      {"sourceSize", NumberList({s.sourceWidth, s.sourceHeight})},
      {"window", NumberList({s.windowX, s.windowY, s.windowWidth, s.windowHeight})},
      {"blockSize", s.blockSize},
      {"size", NumberList({s.width, s.lines})},
      {"scaling",
       {{"mode", ScalingName(s.scaling)}, {"low", Number(s.low)}, {"high", Number(s.high)}}},
  };
  if (s.geoTransform) {
    const auto& gt = *s.geoTransform;
    record["geoTransform"] = NumberList({gt[0], gt[1], gt[2], gt[3], gt[4], gt[5]});
  }
  if (!s.projection.empty()) record["projection"] = s.projection;
  if (s.noData) record["noData"] = *s.noData;
  // A member a line, each value on its own line whole.
  std::string text;
  for (const auto& [key, value] : record.items()) {
    text += (text.empty() ? "{\n  " : ",\n  ") + Dump(key) + ": " + OneLine(value);
  }
  return text + "\n}\n";
}

std::optional<Sidecar> ParseSidecar(std::string_view text, std::string& error) {
  SyntaxCheck check;
  if (!Json::sax_parse(text, &check)) {
    error = "not a valid sidecar: " + check.problem();
    return std::nullopt;
  }
  // After the check this parse cannot fail.
  const Json root = Json::parse(text, nullptr, false);
  if (!IsFormatOne(root)) {
    error = "not a bandscope sidecar of version 1";
    return std::nullopt;
  }
  std::string problem;
  SidecarReader read(root, problem);
  Sidecar s;
  s.source = read.Text(root, "source");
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
  if (const Json* scaling = read.Find(root, "scaling", Kind::kRecord)) {
    s.scaling = read.Scaling(*scaling);
    s.low = read.Number(*scaling, "low");
    s.high = read.Number(*scaling, "high");
  }
  if (root.contains("geoTransform"))
    s.geoTransform = read.List<double, kTransformTerms>("geoTransform");
  if (root.contains("projection")) s.projection = read.Text(root, "projection");
  // Sidecars written before no data was kept have none.
  if (root.contains("noData")) s.noData = read.Int("noData");
  if (problem.empty()) problem = OutOfRange(s);
  if (!problem.empty()) {
    error = "not a valid sidecar: " + problem;
    return std::nullopt;
  }
  return s;
}

std::optional<Sidecar> ReadSidecar(std::istream* in, std::string_view name, std::string& error) {
  std::string text;
  if (in == nullptr || ReadWholeStream(*in, kMaxSidecarBytes, text) != ReadResult::kRead) {
    error = "cannot read " + std::string(name) + " (missing, not a regular file or too large)";
    return std::nullopt;
  }
  auto sidecar = ParseSidecar(text, error);
  if (!sidecar) error = std::string(name) + ": " + error;
  return sidecar;
}

std::optional<Sidecar> ReadSidecar(std::string_view name, std::string& error) {
  return ReadSidecar(OpenProgramFile(name).get(), name, error);
}

Sidecar SidecarOfPart(const Sidecar& sidecar, int x, int y, int width, int lines) {
  Sidecar part = sidecar;
  part.width = width;
  part.lines = lines;
  // A pixel of the image stands for a block of the source, the last one perhaps cut
  // short by the window's edge. Worked in 64 bits and kept within the window, which
  // fits an int, so that no block size can overflow.
  const auto within = [&](int start, int extent, int offset, int count, int& partStart,
                          int& partExtent) {
    const std::int64_t end = std::int64_t{start} + extent;
    const std::int64_t from = std::min(end, start + std::int64_t{offset} * sidecar.blockSize);
    partStart = static_cast<int>(from);
    partExtent = static_cast<int>(std::min(std::int64_t{count} * sidecar.blockSize, end - from));
  };
  within(sidecar.windowX, sidecar.windowWidth, x, width, part.windowX, part.windowWidth);
  within(sidecar.windowY, sidecar.windowHeight, y, lines, part.windowY, part.windowHeight);
  if (sidecar.geoTransform) {
    const auto& gt = *sidecar.geoTransform;
    part.geoTransform = std::array<double, 6>{gt[0] + x * gt[1] + y * gt[2], gt[1], gt[2],
                                              gt[3] + x * gt[4] + y * gt[5], gt[4], gt[5]};
  }
  return part;
}

std::optional<std::string> SidecarFileText(bool sidecarStands,
                                           std::optional<std::string_view> sidecarText, int width,
                                           int lines) {
  if (sidecarText) return std::string(*sidecarText);
  if (!sidecarStands) return std::nullopt;
  Sidecar none;
  none.sourceWidth = none.windowWidth = none.width = width;
  none.sourceHeight = none.windowHeight = none.lines = lines;
  return SidecarJson(none);
}

}  // namespace bandscope
