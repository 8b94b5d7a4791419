#include "values/values_text.h"

#include <array>
#include <charconv>

namespace bandscope {

std::string NumberText(double value) {
  std::array<char, 400> digits{};
  const auto result =
      std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  return std::string(digits.data(), result.ptr);
}

std::string ValuesTsv(const ValuesTable& table) {
  std::string text;
  const auto addLine = [&text](const auto& cells, const auto& cellText) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += '\t';
      text += cellText(cells[i]);
    }
    text += '\n';
  };
  addLine(table.columns, [](const std::string& name) { return name; });
  for (const auto& row : table.rows) addLine(row, NumberText);
  if (!table.figures.empty()) text += '\n';
  for (const auto& [name, value] : table.figures) text += name + '\t' + NumberText(value) + '\n';
  return text;
}

std::string CopyNotice(const std::optional<ValuesTable>& table) {
  if (!table) return "no values on this screen, nothing copied";
  const std::size_t rows = table->rows.size();
  return "copied " + std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

}  // namespace bandscope
