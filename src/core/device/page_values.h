// Values the model pages show and take in their fields, shared by the
// keyboard and mouse pages.
#pragma once

#include <optional>

#include "core/util/text.h"

namespace velkor {

// A colour channel of the R, G, B fields and sliders.
inline constexpr int kMaxChannel = 255;

// A whole number as a field or caption shows it.
WideText PageNumber(int n);

// A channel value typed into an edit: digits only, kept within 0..255;
// nullopt for anything else (the edit then shows the value again).
std::optional<int> ParseChannel(const WideText& text);

}  // namespace velkor
