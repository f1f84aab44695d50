#include "sim/device_memory.h"

#include <algorithm>

namespace velkor::sim {

std::vector<MemoryBlock> MemoryBlocks(const ModelInfo& model) {
  std::vector<MemoryBlock> blocks;
  if (model.settingsBlock.length != 0) blocks.push_back(model.settingsBlock);
  if (model.colourBlock.length != 0) blocks.push_back(model.colourBlock);
  for (int k = 0; k < model.functionCount; ++k) {
    blocks.push_back(
        MemoryBlock{static_cast<std::uint16_t>(model.functionAddress + k * model.functionSize),
                    model.functionSize});
  }
  return blocks;
}

std::size_t MemoryImageSize(const ModelInfo& model) {
  std::size_t size = 0;
  for (const MemoryBlock& block : MemoryBlocks(model)) size += block.length;
  return size;
}

void SealMemoryImage(const ModelInfo& model, MutableByteView image) {
  std::size_t offset = 0;
  for (const MemoryBlock& block : MemoryBlocks(model)) {
    if (offset + block.length > image.size()) return;
    StoreTrailingSum(image.subspan(offset, block.length), model.blockSeed);
    offset += block.length;
  }
}

Bytes ZeroMemoryImage(const ModelInfo& model) {
  Bytes image(MemoryImageSize(model), 0);
  SealMemoryImage(model, image);
  return image;
}

DeviceMemory::DeviceMemory(const ModelInfo& model) : model_(&model), bytes_(kSize, 0xFF) {
  LoadImage(ZeroMemoryImage(model));
}

Bytes DeviceMemory::Read(std::uint32_t address, std::size_t count) const {
  if (address >= kSize) return {};
  const std::size_t n = std::min<std::size_t>(count, kSize - address);
  return Bytes(bytes_.begin() + address, bytes_.begin() + address + n);
}

std::size_t DeviceMemory::Write(std::uint32_t address, ByteView data, bool flash) {
  if (address >= kSize) return 0;
  const std::size_t n = std::min<std::size_t>(data.size(), kSize - address);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t& cell = bytes_[address + i];
    cell = flash ? static_cast<std::uint8_t>(cell & data[i]) : data[i];
  }
  return n;
}

void DeviceMemory::Erase(std::uint32_t address, std::size_t count) {
  if (address >= kSize) return;
  const std::size_t n = std::min<std::size_t>(count, kSize - address);
  std::fill_n(bytes_.begin() + address, n, std::uint8_t{0xFF});
}

std::optional<MemoryBlock> DeviceMemory::Block(BlockKind kind, int index) const {
  switch (kind) {
    case BlockKind::Settings:
      if (index != 0 || model_->settingsBlock.length == 0) return std::nullopt;
      return model_->settingsBlock;
    case BlockKind::Colour:
      if (index != 0 || model_->colourBlock.length == 0) return std::nullopt;
      return model_->colourBlock;
    case BlockKind::Function:
      if (index < 0 || index >= model_->functionCount) return std::nullopt;
      return MemoryBlock{
          static_cast<std::uint16_t>(model_->functionAddress + index * model_->functionSize),
          model_->functionSize};
  }
  return std::nullopt;
}

ByteView DeviceMemory::BlockBytes(const MemoryBlock& block) const {
  const std::size_t end = std::min<std::size_t>(kSize, std::size_t{block.address} + block.length);
  return ByteView(bytes_).subspan(block.address, end - block.address);
}

bool DeviceMemory::BlockValid(const MemoryBlock& block) const {
  return VerifyTrailingSum(BlockBytes(block), model_->blockSeed);
}

void DeviceMemory::Seal(const MemoryBlock& block) {
  const std::size_t end = std::min<std::size_t>(kSize, std::size_t{block.address} + block.length);
  StoreTrailingSum(MutableByteView(bytes_).subspan(block.address, end - block.address),
                   model_->blockSeed);
}

bool DeviceMemory::AllBlocksValid() const {
  const std::vector<MemoryBlock> blocks = MemoryBlocks(*model_);
  return std::all_of(blocks.begin(), blocks.end(),
                     [this](const MemoryBlock& b) { return BlockValid(b); });
}

bool DeviceMemory::LoadImage(ByteView image) {
  if (image.size() != MemoryImageSize(*model_)) return false;
  std::size_t offset = 0;
  for (const MemoryBlock& block : MemoryBlocks(*model_)) {
    Write(block.address, image.subspan(offset, block.length));
    offset += block.length;
  }
  return true;
}

Bytes DeviceMemory::Image() const {
  Bytes image;
  image.reserve(MemoryImageSize(*model_));
  for (const MemoryBlock& block : MemoryBlocks(*model_)) {
    const ByteView bytes = BlockBytes(block);
    image.insert(image.end(), bytes.begin(), bytes.end());
  }
  return image;
}

}  // namespace velkor::sim
