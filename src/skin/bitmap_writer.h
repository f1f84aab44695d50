// Writing pictures as 24-bit Windows bitmaps: the format skins are made
// of. Used to build skins from drawn pictures (the default skin set, test
// skins, benchmarks).
#pragma once

#include <string>

#include "core/util/bytes.h"
#include "core/util/picture.h"

namespace velkor {

// A bottom-up 24-bit BMP with a 40-byte header; empty for an empty picture.
Bytes EncodeBmp24(const Picture& picture);

// Writes the picture as a BMP file (atomically); false on failure or for
// an empty picture.
bool SaveBitmapFile(const std::string& path, const Picture& picture);

}  // namespace velkor
