#include "skin/skin_description.h"

#include <climits>
#include <cstdint>

namespace velkor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsScanSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A C string ends at its first NUL; the scanners never look past it.
std::string_view AsCString(std::string_view v) {
  const std::size_t nul = v.find('\0');
  return nul == std::string_view::npos ? v : v.substr(0, nul);
}

// "%d" at v[i]: blanks skipped, optional sign, at least one digit.
// Saturates at the int range instead of wrapping.
bool ScanInt(std::string_view v, std::size_t& i, int& out) {
  std::size_t p = i;
  while (p < v.size() && IsScanSpace(v[p])) ++p;
  bool negative = false;
  if (p < v.size() && (v[p] == '-' || v[p] == '+')) {
    negative = v[p] == '-';
    ++p;
  }
  if (p >= v.size() || !IsDigit(v[p])) return false;
  std::int64_t value = 0;
  while (p < v.size() && IsDigit(v[p])) {
    if (value <= INT_MAX) value = value * 10 + (v[p] - '0');
    ++p;
  }
  if (negative) value = -value;
  out = static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
  i = p;
  return true;
}

}  // namespace

int ScanSkinEntry(std::string_view value, SkinEntry& out) {
  const std::string_view v = AsCString(value);
  if (v.empty()) return -1;
  std::size_t i = 0;
  // %[^,]
  while (i < v.size() && v[i] != ',') ++i;
  if (i == 0) return 0;
  out.name.assign(v.substr(0, i));
  int filled = 1;
  if (i >= v.size()) return filled;
  ++i;  // the literal comma
  // %[^0-9]
  const std::size_t flags_start = i;
  while (i < v.size() && !IsDigit(v[i])) ++i;
  if (i == flags_start) return filled;
  out.flags.assign(v.substr(flags_start, i - flags_start));
  ++filled;
  out.count = 0;
  for (int n = 0; n < 8; ++n) {
    if (n > 0) {
      if (i >= v.size() || v[i] != ',') break;
      ++i;
    }
    int number = 0;
    if (!ScanInt(v, i, number)) break;
    out.numbers[n] = number;
    out.count = n + 1;
    ++filled;
  }
  return filled;
}

std::optional<SkinEntry> ParseSkinEntry(std::string_view value) {
  SkinEntry entry;
  if (ScanSkinEntry(value, entry) < 6) return std::nullopt;
  if (entry.name.empty() || entry.name.size() > kSkinFieldMax ||
      entry.flags.size() > kSkinFieldMax) {
    return std::nullopt;
  }
  if (entry.numbers[2] <= 0 || entry.numbers[3] <= 0) return std::nullopt;
  return entry;
}

std::optional<SkinColour> ParseTransparentColour(std::string_view value) {
  const std::string_view v = AsCString(value);
  std::size_t i = 0;
  int rgb[3] = {};
  for (int n = 0; n < 3; ++n) {
    if (n > 0) {
      if (i >= v.size() || v[i] != ',') return std::nullopt;
      ++i;
    }
    if (!ScanInt(v, i, rgb[n])) return std::nullopt;
    if (rgb[n] < 0 || rgb[n] > 255) return std::nullopt;
  }
  return static_cast<SkinColour>(rgb[0]) | (static_cast<SkinColour>(rgb[1]) << 8) |
         (static_cast<SkinColour>(rgb[2]) << 16);
}

int ParseLeadingInt(std::string_view value) {
  const std::string_view v = AsCString(value);
  std::size_t i = 0;
  int out = 0;
  return ScanInt(v, i, out) ? out : 0;
}

SkinDescription ReadSkinDescription(const IniFile& ini) {
  SkinDescription d;
  auto text = [&](const char* key) { return ini.Value("SCREEN", key).value_or(std::string()); };
  d.normal = text("Normal");
  d.over = text("Over");
  d.down = text("Down");
  d.disable = text("Disable");
  d.hide = text("Hide");
  d.colorMask = text("ColorMask");
  d.mask = text("Mask");
  d.transparentColourText = ini.Value("SCREEN", "TransparentColor");
  d.offsetX = ParseLeadingInt(text("OffsetX"));
  d.offsetY = ParseLeadingInt(text("OffsetY"));
  for (const std::string& key : ini.Keys("BUTTONPOS")) {
    const auto value = ini.Value("BUTTONPOS", key);
    if (!value) continue;
    if (auto entry = ParseSkinEntry(*value)) d.entries.push_back(std::move(*entry));
  }
  return d;
}

}  // namespace velkor
