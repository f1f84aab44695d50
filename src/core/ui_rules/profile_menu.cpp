/*
 * Derives the profile menu, per-profile captions and the link check box from a model, reading each
 * name straight from the leading UTF-16 bytes of its profile image.
 */
#include "core/ui_rules/profile_menu.h"

#include "core/device/device.h"
#include "core/device/profile_layout.h"
#include "core/texts/text_tables.h"
#include "core/ui_rules/screen_texts.h"

namespace velkor {

namespace {

// The UTF-16 name at the start of a profile image, up to its NUL.
WideText StoredName(ByteView image) {
  WideText name;
  const std::size_t size = std::min(image.size(), kProfileNameSize);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    // Assembles little-endian pairs, so bytes 0x41 0x00 give 'A'. An odd last byte is ignored, and
    // without a NUL reading stops at the size limit.
    const auto c = static_cast<char16_t>(image[i] | (image[i + 1] << 8));
    if (c == 0) break;
    name += c;
  }
  return name;
}

}  // namespace

WideText ProfileDisplayName(TClassDevice& model, int profile) {
  if (profile < 0 || profile >= static_cast<int>(kProfileCount)) return {};
  WideText name = StoredName(model.LinkedProgram(profile).image);
  if (!name.empty()) return name;
  // A blank name falls back to the profile text and the 1-based number, so index 2 shows that text
  // followed by 3.
  return TextById(kTextProfile) + Utf16FromUtf8(std::to_string(profile + 1));
}

std::array<ProfileMenuItem, 5> ProfileMenu(TClassDevice& model) {
  std::array<ProfileMenuItem, 5> items;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    items[static_cast<std::size_t>(i)] = {i, EscapeMenuText(ProfileDisplayName(model, i)),
                                          i == model.CurrentProfile};
  }
  return items;
}

LinkCheckBox LinkCheckBoxState(TClassDevice& model) {
  const int p = model.CurrentProfile;
  return {model.LinkedProgramExists(p), model.ProgramLinkActive(p)};
}

}  // namespace velkor
