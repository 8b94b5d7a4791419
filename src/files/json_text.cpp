/*
 * Parses JSON text into a tree of JsonValue and formats strings and numbers as JSON. ParseJson
 * runs a recursive-descent parser over the text: Value looks at one character and passes control
 * to the reader for that kind, and Object and Array come back to Value for their contents. The
 * readers share one position and one error message, and a false result travels up through all of
 * them to Document, which then gives no value at all.
 */
#include "files/json_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bandscope {
namespace {

// Bounds the recursion: 32 containers inside one another are accepted, the 33rd is refused.
constexpr int kMaxDepth = 32;
// 17 significant digits are enough to bring back any double exactly.
constexpr int kMaxSignificantDigits = 17;
constexpr double kLargestPlainWholeNumber = 1e17;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Packs six bits into each continuation byte: 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, unsigned code) {
  const auto byte = [&](unsigned b) { out.push_back(static_cast<char>(b)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> Document(std::string& error) {
    JsonValue value;
    SkipBlanks();
    if (Value(value, 0)) {
      SkipBlanks();
      if (pos_ != text_.size()) Fail("text after the value");
    }
    // Tests error_ rather than the result of Value, so that text left over after a good value is
    // caught as well.
    if (!error_.empty()) {
      error = error_ + " at byte " + std::to_string(pos_);
      return std::nullopt;
    }
    return value;
  }

 private:
  bool Fail(std::string_view what) {
    if (error_.empty()) error_ = what;
    return false;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // '\0' at the end, which no caller looks for.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  bool Word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return Fail("not a JSON value");
    pos_ += word.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    const bool container = Peek() == '{' || Peek() == '[';
    if (container && depth >= kMaxDepth) return Fail("nested too deeply");
    switch (Peek()) {
      case '{': return Object(value, depth);
      case '[': return Array(value, depth);
      case '"': value.kind = JsonValue::Kind::kString; return String(value.text);
      case 't': value.kind = JsonValue::Kind::kBool; value.boolean = true; return Word("true");
      // Neither false nor null stores anything further; they rely on value being freshly
      // constructed.
      case 'f': value.kind = JsonValue::Kind::kBool; return Word("false");
      case 'n': return Word("null");
      default: value.kind = JsonValue::Kind::kNumber; return Number(value.number);
    }
  }

  // The members of an object or the items of an array, each read by item, from the
  // opening bracket to close.
  template <typename ItemFn>
  bool Items(char close, ItemFn item) {
    // The caller has already seen the opening bracket, so it is skipped unchecked.
    ++pos_;
    SkipBlanks();
    if (Take(close)) return true;
    do {
      SkipBlanks();
      // After a comma another item is required, so "[1,]" fails here; the empty container was
      // handled above.
      if (!item()) return false;
      SkipBlanks();
    } while (Take(','));
    return Take(close) || Fail(std::string("expected ',' or '") + close + "'");
  }

  bool Object(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::kObject;
    return Items('}', [&] {
      if (Peek() != '"') return Fail("expected a key");
      // The key goes in before its value, so keys[i] belongs to values[i]. Repeated keys are all
      // kept.
      if (!String(value.keys.emplace_back())) return false;
      SkipBlanks();
      if (!Take(':')) return Fail("expected ':'");
      SkipBlanks();
      return Value(value.values.emplace_back(), depth + 1);
    });
  }

  bool Array(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::kArray;
    return Items(']', [&] { return Value(value.values.emplace_back(), depth + 1); });
  }

  // Four hex digits after \u.
  bool CodeUnit(unsigned& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(Peek());
      if (digit < 0) return Fail("bad \\u escape");
      unit = unit * 16 + static_cast<unsigned>(digit);
      ++pos_;
    }
    return true;
  }

  bool Escape(std::string& out) {
    const char c = Peek();
    ++pos_;
    switch (c) {
      case '"': out.push_back('"'); return true;
      case '\\': out.push_back('\\'); return true;
      case '/': out.push_back('/'); return true;
      case 'b': out.push_back('\b'); return true;
      case 'f': out.push_back('\f'); return true;
      case 'n': out.push_back('\n'); return true;
      case 'r': out.push_back('\r'); return true;
      case 't': out.push_back('\t'); return true;
      case 'u': break;
      default: return Fail("bad escape");
    }
    unsigned code = 0;
    if (!CodeUnit(code)) return false;
    // A high surrogate and the low one after it make one character beyond 0xFFFF.
    if (code >= 0xD800 && code < 0xDC00) {
      unsigned low = 0;
      // The tests run left to right and each one consumes input, so their order is the grammar of
      // the second escape.
      if (!Take('\\') || !Take('u') || !CodeUnit(low) || low < 0xDC00 || low >= 0xE000) {
        return Fail("lone surrogate");
      }
      // Each surrogate carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code < 0xE000) {
      return Fail("lone surrogate");
    }
    AppendUtf8(out, code);
    return true;
  }

  bool String(std::string& out) {
    ++pos_;
    for (;;) {
      if (AtEnd()) return Fail("unterminated string");
      const char c = text_[pos_];
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      ++pos_;
      if (c == '"') return true;
      if (c != '\\') {
        out.push_back(c);
      } else if (!Escape(out)) {
        return false;
      }
    }
  }

  void Digits() {
    while (IsDigit(Peek())) ++pos_;
  }

  // JSON's grammar checked here; the conversion is the C library's.
  bool Number(double& number) {
    const std::size_t start = pos_;
    Take('-');
    // A leading 0 stands alone.
    if (!Take('0')) {
      // After a leading 0 no more digits are read, so "012" stops behind the 0 and the caller
      // trips over the rest.
      if (!IsDigit(Peek())) return Fail("not a JSON value");
      Digits();
    }
    if (Take('.')) {
      if (!IsDigit(Peek())) return Fail("bad number");
      Digits();
    }
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!IsDigit(Peek())) return Fail("bad number");
      Digits();
    }
    // strtod needs a terminated string, which a view into the text does not give.
    const std::string digits(text_.substr(start, pos_ - start));
    number = std::strtod(digits.c_str(), nullptr);
    // A number too large for a double, such as 1e999, converts to infinity and is refused.
    return std::isfinite(number) || Fail("number out of range");
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

// Searches from the front, so the first of several equal keys wins. The pointer leads into values
// and holds only while that vector is unchanged.
const JsonValue* JsonValue::Member(std::string_view key) const {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return &values[i];
  }
  return nullptr;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::string& error) {
  return Parser(text).Document(error);
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  char text[32];
  // Whole numbers (sizes, most map coordinates) read best without an exponent.
  if (value == std::trunc(value) && std::fabs(value) < kLargestPlainWholeNumber) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  // Takes the fewest digits that read back as the same double: 0.1 needs one, 0.25 needs two.
  for (int digits = 1; digits <= kMaxSignificantDigits; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace bandscope
