// Reading of skin description files: the [SCREEN] keys and the element
// entries of [BUTTONPOS]. Plain text processing, no pictures and no window:
// the skinned window turns the result into pictures and elements.
//
// Values are read the way the skin files were always read: an entry is
// "name,flags x,y,w,h[,a,b[,c,d]]" taken apart like
// sscanf("%[^,],%[^0-9]%d,%d,%d,%d,%d,%d,%d,%d"), and a colour key like
// sscanf("%d,%d,%d"). The reading below reproduces those conversions
// exactly (blanks before a number are skipped, a literal comma must follow
// the number directly, a sign belongs to the number), without the buffer
// hazards.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/ini.h"
#include "skin/skin_types.h"

namespace velkor {

// Longest name and flag text an entry may carry.
inline constexpr std::size_t kSkinFieldMax = 259;

// One [BUTTONPOS] value taken apart.
struct SkinEntry {
  std::string name;
  std::string flags;
  int numbers[8] = {};  // x, y, w, h, then up to four extras
  int count = 0;        // how many numbers were read (4..8)

  bool once() const { return flags.find("ONCE,") != std::string::npos; }
  int extras() const { return count - 4; }
};

// The conversions of "%[^,],%[^0-9]%d,%d,..." on `value`: how many fields
// (name, flags, numbers) were filled, like sscanf's result; -1 when the
// input ended before the first field. Numbers beyond the int range are
// clamped.
int ScanSkinEntry(std::string_view value, SkinEntry& out);

// The entry, or nullopt when it is to be skipped: empty or over-long name
// or flags, fewer than four numbers, or a width or height below 1.
std::optional<SkinEntry> ParseSkinEntry(std::string_view value);

// "%d,%d,%d" with every number in 0..255, as 0x00BBGGRR; nullopt otherwise.
std::optional<SkinColour> ParseTransparentColour(std::string_view value);

// A leading decimal integer (blanks and a sign allowed, trailing text
// ignored), 0 when there is none.
int ParseLeadingInt(std::string_view value);

// Everything the engine reads from one skin file.
struct SkinDescription {
  std::string normal, over, down, disable, hide, colorMask, mask;  // file names as written
  std::optional<std::string> transparentColourText;                // raw value, when present
  int offsetX = 0;
  int offsetY = 0;
  std::vector<SkinEntry> entries;  // usable entries, in section order
};

SkinDescription ReadSkinDescription(const IniFile& ini);

}  // namespace velkor
