// A 40 x 30 image with a sidecar written by hand, for the tests of what "Save image."
// does with NAME.GEO, and the keys that reach the operations that move its part.
#pragma once

#include <string>

#include "files/sidecar_file.h"
#include "support/headless_session.h"

namespace bandscope::testing {

inline constexpr int kSceneWidth = 40;
inline constexpr int kSceneLines = 30;

// A UTM grid of 30 m pixels whose top-left corner is at 500000 E, 4200000 N; the
// grey levels stand for source values 100..355.
inline Sidecar SceneSidecar() {
  Sidecar s;
  s.source = "scene \"A\".tif";
  s.sourceWidth = s.windowWidth = s.width = kSceneWidth;
  s.sourceHeight = s.windowHeight = s.lines = kSceneLines;
  s.scaling = ScalingMode::kRange;
  s.low = 100.0;
  s.high = 355.0;
  s.geoTransform = std::array<double, 6>{500000.0, 30.0, 0.0, 4200000.0, 0.0, -30.0};
  s.projection = "PROJCS[\"WGS 84 / UTM zone 33N\",GEOGCS[\"WGS 84\"]]";
  return s;
}

inline int SceneGrey(int line, int pixel) {
  return (3 * pixel + 4 * line) % 256;
}

// SCENE.HDR, SCENE.DAT and SCENE.GEO.
inline void WriteScene(const HeadlessSession& session, const std::string& name = "SCENE") {
  session.WriteImage(name, kSceneLines, kSceneWidth, 0, SceneGrey);
  session.WriteFile(name + ".GEO", SidecarJson(SceneSidecar()));
}

}  // namespace bandscope::testing
