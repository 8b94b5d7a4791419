/*
 * Converts a Sidecar to JSON text and back, and reads one from a path. SidecarJson and
 * ParseSidecar share key names and array orders, so a change in one needs the same change in the
 * other. ReadSidecar loads the text within a size limit and passes it to ParseSidecar, adding the
 * path to the message when that fails.
 */
#include "interop/sidecar.h"

#include <nlohmann/json.hpp>

#include "files/file_names.h"
#include "host/checked_read.h"

namespace bandscope {
namespace {

// Keys stay in the order written, for people reading the file.
using json = nlohmann::ordered_json;

constexpr std::string_view kFormatName = "bandscope sidecar";
constexpr int kFormatVersion = 1;
// A sidecar is a few hundred bytes and its projection a few kilobytes: a file far
// larger is not one.
constexpr std::size_t kMaxSidecarBytes = 1024 * 1024;

}  // namespace

// Has to stand in the enum's own namespace, where the library looks up the conversions. A value it
// finds in no pair falls back to the first pair, so their order matters.
NLOHMANN_JSON_SERIALIZE_ENUM(ScalingMode, {{ScalingMode::kStretch, "stretch"},
                                           {ScalingMode::kRange, "range"},
                                           {ScalingMode::kNone, "none"}})

std::string SidecarJson(const Sidecar& s) {
  // Lists of pairs that start with a string become objects, plain lists of numbers become arrays;
  // scaling is thus an object and window an array of x, y, width, height.
  json j = {
      {"format", kFormatName},
      {"version", kFormatVersion},
      {"source", s.source},
      {"band", s.band},
      {"sourceSize", {s.sourceWidth, s.sourceHeight}},
      {"window", {s.windowX, s.windowY, s.windowWidth, s.windowHeight}},
      {"blockSize", s.blockSize},
      {"size", {s.width, s.lines}},
      {"scaling", {{"mode", s.scaling}, {"low", s.low}, {"high", s.high}}},
  };
  // The two georeferencing keys are left out when there is nothing to give, and the parser treats
  // them as optional.
  if (s.geoTransform) j["geoTransform"] = *s.geoTransform;
  if (!s.projection.empty()) j["projection"] = s.projection;
  return j.dump(2) + "\n";
}

std::optional<Sidecar> ParseSidecar(const std::string& text, std::string& error) {
  try {
    const json j = json::parse(text);
    // Checked before the other fields, so a foreign or newer file is refused by format rather than
    // by some missing key. The message spells out the version and has to follow kFormatVersion.
    if (j.at("format") != kFormatName || j.at("version") != kFormatVersion) {
      error = "not a bandscope sidecar of version 1";
      return std::nullopt;
    }
    Sidecar s;
    s.source = j.at("source").get<std::string>();
    s.band = j.at("band").get<int>();
    const auto& sourceSize = j.at("sourceSize");
    s.sourceWidth = sourceSize.at(0).get<int>();
    s.sourceHeight = sourceSize.at(1).get<int>();
    const auto& window = j.at("window");
    s.windowX = window.at(0).get<int>();
    s.windowY = window.at(1).get<int>();
    s.windowWidth = window.at(2).get<int>();
    s.windowHeight = window.at(3).get<int>();
    s.blockSize = j.at("blockSize").get<int>();
    s.width = j.at("size").at(0).get<int>();
    s.lines = j.at("size").at(1).get<int>();
    const auto& scaling = j.at("scaling");
    s.scaling = scaling.at("mode").get<ScalingMode>();
    s.low = scaling.at("low").get<double>();
    s.high = scaling.at("high").get<double>();
    // On a const object, operator[] with a missing key is undefined, so contains has to come
    // first; the required keys use at, which throws instead.
    if (j.contains("geoTransform")) s.geoTransform = j["geoTransform"].get<std::array<double, 6>>();
    if (j.contains("projection")) s.projection = j["projection"].get<std::string>();
    return s;
  } catch (const json::exception& e) {
    // Syntax errors, missing keys, short arrays and wrong types all arrive here as one exception
    // family.
    error = std::string("not a valid sidecar: ") + e.what();
    return std::nullopt;
  }
}

std::optional<Sidecar> ReadSidecar(const std::string& path, std::string& error) {
  const auto hostPath = HostPath(path);
  std::string text;
  // Stands as the reason when HostPath gives no path, since ReadWholeFile is then not called.
  std::string why = "no such drive";
  if (!hostPath || ReadWholeFile(*hostPath, kMaxSidecarBytes, text, &why) != ReadResult::kRead) {
    error = "cannot read " + path + ": " + why;
    return std::nullopt;
  }
  auto sidecar = ParseSidecar(text, error);
  if (!sidecar) error = path + ": " + error;
  return sidecar;
}

}  // namespace bandscope
