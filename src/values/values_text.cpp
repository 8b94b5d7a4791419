/*
 * Writes a ValuesTable as separated lines of text and words the notice after a copy. The TSV and
 * CSV forms share ValuesLines and differ only in the separator, and numbers pass through
 * NumberText.
 */
#include "values/values_text.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace bandscope {

std::string NumberText(double value) {
  // The fewest decimals that read back as value; 17 significant digits always do.
  constexpr int kMostDecimals = 17;
  // Room for the longest double: 309 digits before the point, 17 after it, a sign, the point and
  // the closing null.
  std::array<char, 400> digits{};
  for (int decimals = 0;; ++decimals) {
    std::snprintf(digits.data(), digits.size(), "%.*f", decimals, value);
    // 500012.5 fails with no decimals and stops at one. The cap also ends the loop for a NaN,
    // which never equals itself.
    if (decimals == kMostDecimals || std::strtod(digits.data(), nullptr) == value) break;
  }
  return digits.data();
}

namespace {

std::string ValuesLines(const ValuesTable& table, char separator) {
  std::string text;
  const auto addLine = [&text, separator](const auto& cells, const auto& cellText) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += separator;
      text += cellText(cells[i]);
    }
    text += '\n';
  };
  addLine(table.columns, [](const std::string& name) { return name; });
  for (const auto& row : table.rows) addLine(row, NumberText);
  // The blank line marks where the figures begin, so a table without figures has none.
  if (!table.figures.empty()) text += '\n';
  for (const auto& [name, value] : table.figures) {
    text += name + separator + NumberText(value) + '\n';
  }
  return text;
}

}  // namespace

std::string ValuesTsv(const ValuesTable& table) {
  return ValuesLines(table, '\t');
}

std::string ValuesCsv(const ValuesTable& table) {
  return ValuesLines(table, ',');
}

std::string CopyNotice(const std::optional<ValuesTable>& table) {
  if (!table) return "no values on this screen, nothing copied";
  const std::size_t rows = table->rows.size();
  return "copied " + std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

}  // namespace bandscope
