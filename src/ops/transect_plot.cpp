/*
 * Plots a series of grey-level profiles over one another on the chart page. Each call redraws the
 * axes, joins neighbouring points with short segments and then waits for a key, whose value
 * decides whether the caller is done. The page is not cleared here, so earlier profiles remain,
 * and the graph palette is still loaded on return; both are the caller's concern.
 */
#include "ops/transect_plot.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "screen/graphics_services.h"
#include "screen/key_input.h"
#include "screen/text_services.h"

namespace bandscope {

namespace {

constexpr std::array<std::uint8_t, 17> kGraphPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                                        0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B,
                                                        0x3C, 0x3D, 0x3E, 0x3F, 0x00};
constexpr int kAxisColour = 10;
constexpr int kLabelAttribute = 15;
constexpr int kAxisColumn = 63;
constexpr int kBaseRow = 300;  // the horizontal axis
constexpr int kZeroRow = 299;  // where grey level 0 is drawn
constexpr int kAxisHeight = 256;
constexpr int kFirstPointColumn = 65;
constexpr int kLabelColumn = 4;
constexpr int kProfileColours = 7;
constexpr int kFirstProfileColour = 8;  // profile k of a series has colour 8 + k

// The rows lie 64 apart, one for each 64 grey levels, up from the axis at 300 to 300 - 256 = 44.
constexpr std::array<int, 5> kTickRows = {44, 108, 172, 236, 300};
struct AxisLabel {
  std::string_view text;
  int textRow;
};
constexpr std::array<AxisLabel, 5> kAxisLabels = {{
    {"  0", 21},
    {" 64", 16},
    {"128", 11},
    {"192", 7},
    {"255", 2},
}};

void DrawAxes(const RowOffsets& rowOffsets) {
  DrawVerticalBar(kChartPage, kAxisColumn, rowOffsets[kBaseRow], kAxisHeight,
                  {kAxisColour, kAxisColour});
  for (const int row : kTickRows) {
    PlotPixel(kChartPage, kAxisColumn - 1, rowOffsets[row], kAxisColour);
    PlotPixel(kChartPage, kAxisColumn - 2, rowOffsets[row], kAxisColour);
  }
  for (const AxisLabel& label : kAxisLabels) {
    WriteString(kKeepCursor, label.text, label.textRow, kLabelColumn, 3,
                MakePageAttr(kChartPage, kLabelAttribute));
  }
}

}  // namespace

// The end point is left to the following segment, which starts there. From (65, 199) to (66, 196)
// there are 3 steps, drawn at (65, 199), (65, 198) and (66, 197).
void DrawPlotSegment(int& x0, int& y0, int x1, int y1, const RowOffsets& rowOffsets, int colour) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // Avoids dividing by zero; x0 and y0 already equal the end point, so they need no update.
  if (steps == 0) return;
  const float sx = static_cast<float>(x1 - x0) / static_cast<float>(steps);
  const float sy = static_cast<float>(y1 - y0) / static_cast<float>(steps);
  float x = static_cast<float>(x0);
  float y = static_cast<float>(y0);
  for (int i = 1; i <= steps; ++i) {
    PlotPixel(kChartPage, NearestPixel(x), rowOffsets[NearestPixel(y)], colour);
    x += sx;
    y += sy;
  }
  x0 = x1;
  y0 = y1;
}

bool PlotProfile(const RowOffsets& rowOffsets, const TransectPoints& points, int& transectCount) {
  SetPalette(kGraphPalette);
  // Writes back through the reference, so the caller's series goes on from 1. Counts 1 to 7 give
  // colours 9 to 15, and the eighth profile reuses colour 9.
  if (transectCount > kProfileColours) transectCount = 1;
  SetDisplayPage(kChartPage);
  ClearStatusLines();
  DrawAxes(rowOffsets);
  const int colour = kFirstProfileColour + transectCount;
  int x = kFirstPointColumn;
  const Profile& profile = points.grey;
  // Rows grow downwards, so the grey level is subtracted: level 0 lies on row 299, just above the
  // axis, and level 255 on row 44, level with the top tick.
  int y = kZeroRow - profile[0];
  for (int j = 1; j < points.count; ++j) {
    DrawPlotSegment(x, y, kFirstPointColumn + j, kZeroRow - profile[j], rowOffsets, colour);
    // The horizontal axis grows along with the profile, one pixel a point, so it is as long as the
    // longest transect drawn so far.
    PlotPixel(kChartPage, kFirstPointColumn - 1 + j, rowOffsets[kBaseRow], kAxisColour);
  }
  ShapeView<TransectPoints> view(points);
  view.shape.transect = transectCount;
  // Esc leaves the chart page displayed; another key goes back to the picture so that marking can
  // continue.
  if (ReadMenuKey(MenuReadMode::kAnyKey, view) == key::kEsc) return true;
  SetDisplayPage(kImagePage);
  return false;
}

}  // namespace bandscope
