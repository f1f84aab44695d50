// JSON output read back in tests. nlohmann-json parses as strictly as
// RFC 8259 asks (no trailing commas or text, no raw control characters,
// bad escapes, lone surrogates, leading zeros or invalid UTF-8), so a test
// that reads output back also proves it is valid JSON. The value comes as a
// small tree whose missing members and items read as null: a test that
// asks for something the output lacks fails on its expectation instead of
// stopping.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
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
  // Object members in order.
  std::vector<std::string> keys;
  std::vector<Json> values;

  // Member by name; a null value when missing.
  const Json& operator[](std::string_view name) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == name) return values[i];
    }
    return Missing();
  }
  const Json& operator[](std::size_t i) const { return i < items.size() ? items[i] : Missing(); }
  bool Has(std::string_view name) const {
    for (const std::string& key : keys) {
      if (key == name) return true;
    }
    return false;
  }
  long Int() const { return static_cast<long>(number); }

 private:
  static const Json& Missing() {
    static const Json missing;
    return missing;
  }
};

namespace json_detail {

inline Json Convert(const nlohmann::ordered_json& value) {
  using V = nlohmann::ordered_json::value_t;
  Json out;
  switch (value.type()) {
    case V::null:
    case V::discarded:
      break;
    case V::boolean:
      out.type = Json::Type::Bool;
      out.boolean = value.get<bool>();
      break;
    case V::number_integer:
    case V::number_unsigned:
    case V::number_float:
      out.type = Json::Type::Number;
      out.number = value.get<double>();
      break;
    case V::string:
      out.type = Json::Type::String;
      out.text = value.get<std::string>();
      break;
    case V::array:
      out.type = Json::Type::Array;
      for (const auto& item : value) out.items.push_back(Convert(item));
      break;
    case V::object:
      out.type = Json::Type::Object;
      for (const auto& [key, member] : value.items()) {
        out.keys.push_back(key);
        out.values.push_back(Convert(member));
      }
      break;
    case V::binary:
      break;
  }
  return out;
}

}  // namespace json_detail

// nullopt unless `text` is exactly one JSON value (blanks around it).
inline std::optional<Json> ParseJson(std::string_view text) {
  const auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return json_detail::Convert(parsed);
}

// The document in `text`; a test failure showing `text` and `context` (a
// run's stderr) when it is none.
inline Json JsonOf(std::string_view text, std::string_view context = {}) {
  std::optional<Json> json = ParseJson(text);
  EXPECT_TRUE(json) << text << context;
  return json ? *std::move(json) : Json{};
}

}  // namespace velkor::test
