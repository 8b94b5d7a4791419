// JSON read into a tree of values and written a value at a time, for the program's
// own small records (the sidecar NAME.GEO). The files layer builds with nothing but
// the C++ library, for the web page too, so it carries this much of JSON itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bandscope {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  // kArray: the items; kObject: the values, keys[i] naming values[i].
  std::vector<JsonValue> values;
  std::vector<std::string> keys;

  // The value of key in an object (the first, should it repeat), or nullptr.
  const JsonValue* Member(std::string_view key) const;
};

// The one value text holds (blanks around it allowed), or nullopt with error saying
// what is wrong and at which byte. Nesting deeper than 32 is refused, so a hostile
// file cannot exhaust the stack.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error);

// text as a JSON string, quoted, with quotes, backslashes and control characters
// escaped; other bytes pass unchanged.
std::string JsonString(std::string_view text);
// The shortest decimal text that reads back as exactly value (finite values only).
std::string JsonNumber(double value);

}  // namespace bandscope
