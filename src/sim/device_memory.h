// The settings memory of a simulated device: a 64 KiB address space (the
// protocol's addresses are 16 bits) holding the model's settings block,
// colour block and function blocks at their addresses. Bytes outside the
// blocks read as erased flash (0xFF).
//
// A "memory image" is the blocks laid end to end in the order settings,
// colour, function blocks, each with its checksum: the same layout as the
// host's mirror of the device, and what factory providers return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/models/model_info.h"
#include "core/util/bytes.h"

namespace velkor::sim {

enum class BlockKind { Settings, Colour, Function };

// Factory contents of a model, as a memory image. An image of the wrong
// size is not taken (the device falls back to zero blocks).
using FactoryProvider = std::function<Bytes(const ModelInfo&)>;

// Size of a model's memory image.
std::size_t MemoryImageSize(const ModelInfo& model);
// The model's blocks in image order (function blocks one per block or page).
std::vector<MemoryBlock> MemoryBlocks(const ModelInfo& model);
// Stores the trailing checksum of every block of an image.
void SealMemoryImage(const ModelInfo& model, MutableByteView image);
// Zero blocks with valid checksums: the default factory contents.
Bytes ZeroMemoryImage(const ModelInfo& model);

class DeviceMemory {
 public:
  static constexpr std::size_t kSize = 0x10000;

  explicit DeviceMemory(const ModelInfo& model);

  const ModelInfo& Model() const { return *model_; }
  ByteView View() const { return bytes_; }

  // Reads up to `count` bytes (fewer at the end of the address space).
  Bytes Read(std::uint32_t address, std::size_t count) const;
  // Writes what fits; `flash` programs like NOR flash, which can only clear
  // bits, so a page written without being erased first ends up damaged.
  // Returns the number of bytes written.
  std::size_t Write(std::uint32_t address, ByteView data, bool flash = false);
  void Erase(std::uint32_t address, std::size_t count);

  std::optional<MemoryBlock> Block(BlockKind kind, int index = 0) const;
  ByteView BlockBytes(const MemoryBlock& block) const;
  bool BlockValid(const MemoryBlock& block) const;
  void Seal(const MemoryBlock& block);
  // Every block carries a valid checksum.
  bool AllBlocksValid() const;

  // Puts an image into the blocks; false (and nothing changed) when its
  // size is not the model's.
  bool LoadImage(ByteView image);
  Bytes Image() const;

 private:
  const ModelInfo* model_;
  Bytes bytes_;
};

}  // namespace velkor::sim
