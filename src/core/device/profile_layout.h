// Where things sit in a model's profile image. Every model's image has the
// same order: name, linked program, the buttons' assignment records, launch
// paths, texts, the function blocks, the settings block and (lit keyboards)
// the colour block as the device stores them, a host area, the program-link
// -off byte, 31 zero bytes and the profile checksum.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/models/model_info.h"

namespace velkor {

inline constexpr std::size_t kProfileNameSize = 42;  // 20 UTF-16 characters + NUL
inline constexpr std::size_t kHostSlotSize = 1042;   // 520 UTF-16 characters + NUL
inline constexpr std::size_t kProfileCount = 5;

struct ProfileLayout {
  std::size_t name = 0;
  std::size_t linkedProgram = kProfileNameSize;
  std::size_t assignments = 0;  // buttons x 300
  std::size_t launchPaths = 0;  // buttons x 1042
  std::size_t texts = 0;        // buttons x 1042
  std::size_t functionBlocks = 0;
  std::size_t settingsBlock = 0;
  std::size_t colourBlock = 0;  // meaningful when the model has one
  std::size_t hostArea = 0;     // model-specific host settings start here
  std::size_t linkOff = 0;
  std::size_t checksum = 0;
  std::size_t size = 0;

  std::size_t hostAreaSize() const { return linkOff - hostArea; }
};

// The layout of a model's image; its host area is what is left between the
// device blocks and the link-off byte.
ProfileLayout LayoutOf(const ModelInfo& model);

}  // namespace velkor
