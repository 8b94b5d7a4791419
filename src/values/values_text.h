// The values as text to take away: tab-separated for the clipboard, comma-separated for
// a CSV file, each number in the fewest digits that read back as the same value.
#pragma once

#include <optional>
#include <string>

#include "values/screen_values.h"

namespace bandscope {

// The fewest fixed-point decimals that read back as value ("130", "500012.5").
std::string NumberText(double value);

// The header line of the column names, a line a row, then the figures after a blank
// line as "name<TAB>value"; every line ends in a line feed.
std::string ValuesTsv(const ValuesTable& table);
// The same lines with commas between the cells (no name or number holds a comma).
std::string ValuesCsv(const ValuesTable& table);

// What a front-end says after a copy: "copied 256 rows" ("1 row"), or for a screen
// without numbers that nothing was copied.
std::string CopyNotice(const std::optional<ValuesTable>& table);

}  // namespace bandscope
