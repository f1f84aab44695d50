// The look of the default skin set: palette, shapes and sizes, in one
// place so every window is drawn from the same few values.
#pragma once

#include <QColor>

namespace velkor::skingen {

inline const QColor kWindowBack{0x15, 0x17, 0x1C};
inline const QColor kPanel{0x1C, 0x1F, 0x26};
inline const QColor kRaised{0x25, 0x2A, 0x33};
inline const QColor kHover{0x2E, 0x34, 0x40};
inline const QColor kBorder{0x35, 0x3C, 0x49};
inline const QColor kTextPrimary{0xE8, 0xEA, 0xED};
inline const QColor kTextSecondary{0x9A, 0xA3, 0xAF};
inline const QColor kAccent{0x2F, 0xB5, 0xFF};
inline const QColor kAccentPressed{0x1C, 0x8F, 0xD1};
inline const QColor kAccentHover{0x5C, 0xC6, 0xFF};
inline const QColor kWarning{0xFF, 0x5D, 0x5D};
// Edit fields sit a step below the panel, so the native edit placed over
// them (which takes the field's colour) reads as a well.
inline const QColor kField{0x11, 0x13, 0x17};

inline constexpr int kMargin = 16;
inline constexpr int kControlRadius = 6;
inline constexpr int kWindowRadius = 10;
inline constexpr int kButtonHeight = 32;
inline constexpr int kTitleBandHeight = 48;
// A disabled control is its normal look at this opacity over the background.
inline constexpr double kDisabledOpacity = 0.4;
// JPEG quality of the state pictures: high enough that edges of controls
// stay clean, fixed so that a rebuild writes the same bytes.
inline constexpr int kJpegQuality = 92;

}  // namespace velkor::skingen
