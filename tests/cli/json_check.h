// A strict JSON reader for the tests: it rejects anything RFC 8259 does not
// allow (trailing commas, raw control characters, bad escapes, lone
// surrogates, leading zeros, trailing text), so a test that reads the
// tool's output back also proves the output is valid JSON.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor::test {

struct Json {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  // Object members in order (a pair would need Json to be complete here).
  std::vector<std::string> keys;
  std::vector<Json> values;

  // Member by name; a null value when missing.
  const Json& operator[](std::string_view name) const {
    static const Json missing;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == name) return values[i];
    }
    return missing;
  }
  const Json& operator[](std::size_t i) const {
    static const Json missing;
    return i < items.size() ? items[i] : missing;
  }
  bool Has(std::string_view name) const {
    for (const std::string& key : keys) {
      if (key == name) return true;
    }
    return false;
  }
  long Int() const { return static_cast<long>(number); }
};

class JsonReader {
 public:
  // nullopt unless `text` is exactly one JSON value (blanks around it).
  static std::optional<Json> Parse(std::string_view text) {
    JsonReader r(text);
    Json value;
    r.Blanks();
    if (!r.Value(value, 0)) return std::nullopt;
    r.Blanks();
    if (r.pos_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : s_(text) {}

  bool More() const { return pos_ < s_.size(); }
  char Peek() const { return More() ? s_[pos_] : '\0'; }
  void Blanks() {
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
  }
  bool Literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    if (depth > 64) return false;
    switch (Peek()) {
      case '{':
        return Object(out, depth);
      case '[':
        return Array(out, depth);
      case '"':
        out.type = Json::Type::String;
        return String(out.text);
      case 't':
        out.type = Json::Type::Bool;
        out.boolean = true;
        return Literal("true");
      case 'f':
        out.type = Json::Type::Bool;
        out.boolean = false;
        return Literal("false");
      case 'n':
        out.type = Json::Type::Null;
        return Literal("null");
      default:
        return Number(out);
    }
  }

  bool Object(Json& out, int depth) {
    out.type = Json::Type::Object;
    ++pos_;
    Blanks();
    if (Peek() == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      Blanks();
      std::string key;
      if (Peek() != '"' || !String(key)) return false;
      Blanks();
      if (Peek() != ':') return false;
      ++pos_;
      Blanks();
      Json value;
      if (!Value(value, depth + 1)) return false;
      out.keys.push_back(std::move(key));
      out.values.push_back(std::move(value));
      Blanks();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() != '}') return false;
      ++pos_;
      return true;
    }
  }

  bool Array(Json& out, int depth) {
    out.type = Json::Type::Array;
    ++pos_;
    Blanks();
    if (Peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      Blanks();
      Json value;
      if (!Value(value, depth + 1)) return false;
      out.items.push_back(std::move(value));
      Blanks();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() != ']') return false;
      ++pos_;
      return true;
    }
  }

  bool Hex4(unsigned& out) {
    if (pos_ + 4 > s_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[pos_++];
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  static void PutUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // One UTF-8 sequence, checked; appended to `out`.
  bool Utf8(std::string& out) {
    const auto c = static_cast<unsigned char>(s_[pos_]);
    const std::size_t len = c < 0x80                 ? 1
                            : c >= 0xC2 && c < 0xE0  ? 2
                            : c >= 0xE0 && c < 0xF0  ? 3
                            : c >= 0xF0 && c <= 0xF4 ? 4
                                                     : 0;
    if (len == 0 || pos_ + len > s_.size()) return false;
    std::uint32_t cp = len == 1 ? c : c & (0x7Fu >> len);
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(s_[pos_ + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = cp << 6 | (b & 0x3F);
    }
    const std::uint32_t min = len == 1 ? 0 : len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.append(s_.substr(pos_, len));
    pos_ += len;
    return true;
  }

  bool String(std::string& out) {
    ++pos_;  // opening quote
    while (More()) {
      const char c = Peek();
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        if (!Utf8(out)) return false;
        continue;
      }
      ++pos_;
      const char e = Peek();
      ++pos_;
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned u = 0;
          if (!Hex4(u)) return false;
          std::uint32_t cp = u;
          if (u >= 0xD800 && u <= 0xDBFF) {
            unsigned low = 0;
            if (!Literal("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
          }
          PutUtf8(out, cp);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool Digits() {
    const std::size_t start = pos_;
    while (More() && Peek() >= '0' && Peek() <= '9') ++pos_;
    return pos_ > start;
  }

  bool Number(Json& out) {
    const std::size_t start = pos_;
    if (Peek() == '-') ++pos_;
    if (Peek() == '0') {
      ++pos_;
    } else if (!Digits()) {
      return false;
    }
    if (Peek() == '.') {
      ++pos_;
      if (!Digits()) return false;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!Digits()) return false;
    }
    out.type = Json::Type::Number;
    out.number = std::stod(std::string(s_.substr(start, pos_ - start)));
    return true;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace velkor::test
