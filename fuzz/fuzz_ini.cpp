// Ini text from anywhere must parse, answer lookups and print back without
// faults, and a rewrite must keep every value it did not touch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/util/ini.h"
#include "core/util/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  velkor::IniFile ini = velkor::IniFile::Parse(text);
  const auto sections = ini.Sections();
  for (const auto& s : sections) {
    for (const auto& k : ini.Keys(s)) {
      if (auto v = ini.Value(s, k)) (void)velkor::ParseIniInt(*v, (v->size() & 1) != 0);
    }
  }
  ini.SetValue("Setting", "Language", "3");
  const velkor::IniFile again = velkor::IniFile::Parse(ini.Text());
  if (again.Value("Setting", "Language") != std::optional<std::string>("3")) std::abort();
  for (const auto& s : sections) {
    for (const auto& k : ini.Keys(s)) {
      if (velkor::EqualsNoCase(s, "Setting") && velkor::EqualsNoCase(k, "Language")) continue;
      if (ini.Value(s, k) != again.Value(s, k)) std::abort();
    }
  }
  return 0;
}
