#include "core/device/profile_store.h"

#include <algorithm>

#include "core/records/function_record.h"
#include "core/util/files.h"
#include "core/util/text.h"

namespace velkor {

// Keyboards keep one record per 256-byte block with the record's checksum in
// bytes 254..255; mice keep two records per 512-byte page with the checksum
// of the first 510 bytes in bytes 510..511: both are a trailing sum.
void StoreBlockChecksums(const ModelInfo& m, MutableByteView settings, MutableByteView colour,
                         MutableByteView functions) {
  StoreTrailingSum(settings, m.blockSeed);
  if (!colour.empty()) StoreTrailingSum(colour, m.blockSeed);
  for (std::size_t k = 0; k + m.functionSize <= functions.size(); k += m.functionSize) {
    StoreTrailingSum(functions.subspan(k, m.functionSize), m.blockSeed);
  }
}

bool BlockChecksumsValid(const ModelInfo& m, ByteView settings, ByteView colour,
                         ByteView functions) {
  if (!VerifyTrailingSum(settings, m.blockSeed)) return false;
  if (!colour.empty() && !VerifyTrailingSum(colour, m.blockSeed)) return false;
  for (std::size_t k = 0; k + m.functionSize <= functions.size(); k += m.functionSize) {
    if (!VerifyTrailingSum(functions.subspan(k, m.functionSize), m.blockSeed)) return false;
  }
  return true;
}

void WriteDefaultProfileName(MutableByteView image, int index) {
  const std::u16string name = u"PROFILE" + Utf16FromUtf8(std::to_string(index + 1));
  for (std::size_t i = 0; i < name.size() && 2 * i + 1 < kProfileNameSize - 2; ++i) {
    writeU16le(image, 2 * i, name[i]);
  }
}

ProfileStore::ProfileStore(const ModelInfo& model, DefaultsFiller defaults)
    : model_(model), layout_(LayoutOf(model)), defaults_(std::move(defaults)) {}

Bytes& ProfileStore::Held(int index) const {
  // Images are zero until loaded or defaulted (the defaults come from the
  // model, which is not fully constructed when the store is). The zeros
  // are made on first use: a model that never appears holds none.
  Bytes& image = images_[static_cast<std::size_t>(index)];
  if (image.size() != layout_.size) image.assign(layout_.size, 0);
  return image;
}

MutableByteView ProfileStore::Image(int index) {
  if (index < 0 || index >= static_cast<int>(kProfileCount)) return {};
  return Held(index);
}

ByteView ProfileStore::Image(int index) const {
  if (index < 0 || index >= static_cast<int>(kProfileCount)) return {};
  return Held(index);
}

std::size_t ProfileStore::HeldBytes() const {
  std::size_t bytes = 0;
  for (const Bytes& image : images_) bytes += image.size();
  return bytes;
}

std::string ProfileStore::FileName(int index) const {
  return folder_ +
         FormatText("%s%d%s", "Default", index + 1, ("." + std::string(model_.fileCode)).c_str());
}

MutableByteView ProfileStore::SettingsBlock(int index) {
  MutableByteView image = Image(index);
  if (image.empty()) return {};
  return image.subspan(layout_.settingsBlock, model_.settingsBlock.length);
}

MutableByteView ProfileStore::ColourBlock(int index) {
  MutableByteView image = Image(index);
  if (image.empty()) return {};
  return image.subspan(layout_.colourBlock, model_.colourBlock.length);
}

MutableByteView ProfileStore::FunctionBlocks(int index) {
  MutableByteView image = Image(index);
  if (image.empty()) return {};
  return image.subspan(layout_.functionBlocks,
                       std::size_t{model_.functionCount} * model_.functionSize);
}

void ProfileStore::UpdateBlockChecksums(int index) {
  ForEach(index, [&](int i) {
    StoreBlockChecksums(model_, SettingsBlock(i), ColourBlock(i), FunctionBlocks(i));
  });
}

void ProfileStore::UpdateProfileChecksum(int index) {
  ForEach(index, [&](int i) { StoreTrailingSum(Image(i), model_.profileSeed); });
}

bool ProfileStore::ChecksumValid(ByteView image) const {
  return image.size() == layout_.size && VerifyTrailingSum(image, model_.profileSeed);
}

void ProfileStore::Default(int index) {
  ForEach(index, [&](int i) {
    MutableByteView image = Image(i);
    std::fill(image.begin(), image.end(), 0);
    WriteDefaultProfileName(image, i);
    if (defaults_) defaults_(image, i);
    UpdateBlockChecksums(i);
    UpdateProfileChecksum(i);
  });
}

int ProfileStore::Load(int index) {
  int rebuilt = 0;
  ForEach(index, [&](int i) {
    const std::string name = FileName(i);
    auto data = ReadWholeFile(name, layout_.size + 1);
    if (data && ChecksumValid(*data)) {
      images_[static_cast<std::size_t>(i)] = std::move(*data);
      return;
    }
    // A file that exists but cannot be used is kept for the user to see.
    if (FileExists(name)) KeepAside(name);
    Default(i);
    Save(i);
    ++rebuilt;
  });
  return rebuilt;
}

bool ProfileStore::Save(int index) {
  bool ok = true;
  ForEach(index, [&](int i) {
    UpdateProfileChecksum(i);
    if (folder_.empty() || !WriteFileAtomic(FileName(i), Image(i))) ok = false;
  });
  return ok;
}

}  // namespace velkor
