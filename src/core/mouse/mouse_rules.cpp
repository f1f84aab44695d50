/*
 * Stateless conversions for the mouse performance page: DPI level counts, typed DPI text, DPI in a
 * record's stored form, and slider positions for report rate, double-click time and pointer speed.
 * StoredDpi and StoreDpi pick one of three encodings by the layout's dpiForm; the sensor-code form
 * maps through one sorted table.
 */
#include "core/mouse/mouse_rules.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "core/util/text.h"

namespace velkor {

int ActiveDpiLevelCount(int currentLevel, unsigned enabledMask, int levels) {
  int n = levels;
  while (n > 2 && currentLevel < n - 1 && (enabledMask & (1u << (n - 1))) == 0) --n;
  return n;
}

int DpiTextValue(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars fails on overflow, and ptr != end rejects trailing text such as "12a".
  if (text.empty() || ec != std::errc() || ptr != end) return -1;
  return value;
}

std::string TypedDpiText(std::string_view text, const DpiEntryRule& rule) {
  const int value = DpiTextValue(text);
  // A number too long for an int is certainly above the maximum too.
  std::string_view digits = TrimBlanks(text);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // Only an overflow gives -1 for digits alone.
  const bool tooLong =
      value == -1 && !digits.empty() &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (value > rule.max || tooLong) return std::to_string(rule.max);
  return std::string(text);
}

int NormaliseDpi(int value, const DpiEntryRule& rule) {
  value = std::clamp(value, rule.min, rule.max);
  const int lift = rule.roundUp ? rule.step - 1 : rule.step / 2;
  // Example, step 50: 1234 rounds up to 1250 (lift 49) and to nearest also to 1250 (lift 25),
  // while 1275 goes to 1300.
  return (value + lift) / rule.step * rule.step;
}

namespace {
constexpr std::uint8_t kSensorCodes[] = {
    4,  6,  8,  11, 13, 15, 18, 20, 22,  25,  27,  29,  32,  34,  36,  39,  41,
    43, 46, 48, 50, 52, 55, 57, 59, 62,  64,  66,  69,  71,  73,  76,  78,  80,
    83, 85, 87, 90, 92, 94, 97, 99, 101, 104, 106, 108, 111, 113, 115, 115,
};
// lower_bound in DpiOfSensorCode needs the table non-decreasing.
static_assert(std::size(kSensorCodes) == 50);
constexpr int kSensorBase = 200, kSensorStep = 100;
}  // namespace

int SensorCodeOfDpi(int dpi) {
  const int j = (dpi - kSensorBase) / kSensorStep;
  // Checking dpi < kSensorBase matters because truncation gives j = 0 for 150.
  if (dpi < kSensorBase || (dpi - kSensorBase) % kSensorStep != 0 ||
      j >= static_cast<int>(std::size(kSensorCodes))) {
    return -1;
  }
  return kSensorCodes[j];
}

int DpiOfSensorCode(int code) {
  if (code < kSensorCodes[0] || code > kSensorCodes[std::size(kSensorCodes) - 1]) return -1;
  // The table rises, so the first entry not below the code is the one
  // equal to it when there is one.
  const auto* at = std::lower_bound(std::begin(kSensorCodes), std::end(kSensorCodes), code);
  return kSensorBase + kSensorStep * static_cast<int>(at - std::begin(kSensorCodes));
}

int StoredDpi(const MouseSettingsLayout& s, ByteView record) {
  const std::size_t at = s.dpiValueAt();
  switch (s.dpiForm) {
    case DpiForm::Word: {
      const auto v = readU16le(record, at);
      return v ? *v * s.dpiUnit : -1;
    }
    case DpiForm::Byte: {
      const auto v = readU8(record, at);
      // Stored byte n means n + 1 units, so with unit 100 a stored 7 reads as 800.
      return v ? (*v + 1) * s.dpiUnit : -1;
    }
    case DpiForm::SensorCode: {
      const auto v = readU8(record, at);
      return v ? DpiOfSensorCode(*v) : -1;
    }
  }
  return -1;
}

bool StoreDpi(const MouseSettingsLayout& s, MutableByteView record, int dpi) {
  const std::size_t at = s.dpiValueAt();
  switch (s.dpiForm) {
    case DpiForm::Word:
      return dpi >= 0 && writeU16le(record, at, static_cast<std::uint16_t>(dpi / s.dpiUnit));
    case DpiForm::Byte: {
      // 800 with unit 100 stores 7; a DPI below one unit gives -1 and is refused.
      const int v = dpi / s.dpiUnit - 1;
      return v >= 0 && v <= 0xFF && writeU8(record, at, static_cast<std::uint8_t>(v));
    }
    case DpiForm::SensorCode: {
      const int code = SensorCodeOfDpi(dpi);
      return code >= 0 && writeU8(record, at, static_cast<std::uint8_t>(code));
    }
  }
  return false;
}

int ReportRateCode(int position) { return position >= 0 && position <= 3 ? 1 << position : 1; }

int ReportRatePosition(int code) {
  for (int bit = 0; bit < 8; ++bit) {
    if (code & (1 << bit)) return bit;
  }
  return 0;
}

int DoubleClickTimeOf(int position) { return 200 + 70 * std::clamp(position, 0, 10); }

int ClickPositionOf(int milliseconds) {
  if (milliseconds <= 200) return 0;
  if (milliseconds >= 900) return 10;
  // Truncates: 450 ms gives position 3, which shows again as 410 ms.
  return (milliseconds - 200) / 70;
}

int PointerSpeedOf(int position) {
  if (position < -4) return 1;
  if (position >= 5) return 20;
  return 2 * position + 10;
}

int CursorSpeedPositionOf(int speed) {
  if (speed <= 1) return -5;
  if (speed >= 20) return 5;
  // Odd speeds (set elsewhere) show at the slider step below them.
  return std::clamp((speed - 10 - (speed < 10 ? 1 : 0)) / 2, -4, 4);
}

}  // namespace velkor
