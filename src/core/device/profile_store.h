// The five profile images of one model and their files ("Default1.Q420" ..
// "Default5.Q420") in the configuration folder. A file is taken only when
// it has exactly the image size and its checksum is right; anything else is
// kept aside as "<name>.bad" and replaced by the defaults, so a user's
// settings never vanish without a trace.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/device/profile_layout.h"
#include "core/models/model_info.h"
#include "core/util/bytes.h"

namespace velkor {

class ProfileStore {
 public:
  // Fills a zeroed image with the model's defaults for profile `index`
  // (name, records, blocks, host settings); checksums are the store's job.
  using DefaultsFiller = std::function<void(MutableByteView image, int index)>;

  ProfileStore(const ModelInfo& model, DefaultsFiller defaults);

  const ProfileLayout& Layout() const { return layout_; }
  const ModelInfo& Model() const { return model_; }

  MutableByteView Image(int index);
  ByteView Image(int index) const;
  // Bytes the images hold: an image is made (zeros) on its first use.
  std::size_t HeldBytes() const;

  void SetFolder(const std::string& folder) { folder_ = folder; }
  // "<folder>Default<n>.<code>" for index 0..4.
  std::string FileName(int index) const;

  // Loads one profile (0..4) or all (-1); damaged files are set aside and
  // rebuilt from defaults (and saved). Returns how many were rebuilt.
  int Load(int index);
  // Recomputes the checksum and writes atomically; false when a write failed.
  bool Save(int index);
  void Default(int index);

  // Every block checksum of an image from the model's block seed, and the
  // profile checksum over everything before it.
  void UpdateBlockChecksums(int index);
  void UpdateProfileChecksum(int index);
  bool ChecksumValid(ByteView image) const;

  // Device blocks inside an image.
  MutableByteView SettingsBlock(int index);
  MutableByteView ColourBlock(int index);
  MutableByteView FunctionBlocks(int index);

 private:
  template <typename F>
  void ForEach(int index, F&& f) {
    if (index < 0) {
      for (int i = 0; i < static_cast<int>(kProfileCount); ++i) f(i);
    } else if (index < static_cast<int>(kProfileCount)) {
      f(index);
    }
  }

  // Image `index` (0..4), made on first use.
  Bytes& Held(int index) const;

  const ModelInfo& model_;
  ProfileLayout layout_;
  DefaultsFiller defaults_;
  std::string folder_;
  // Mutable: a first look at an image makes it.
  mutable std::array<Bytes, kProfileCount> images_;
};

// Writes "PROFILE<n>" as the UTF-16 name of a zeroed image.
void WriteDefaultProfileName(MutableByteView image, int index);

// Block checksums of a device memory image laid out as the model's blocks
// (settings, colour, function blocks), wherever that image lives.
void StoreBlockChecksums(const ModelInfo& model, MutableByteView settings, MutableByteView colour,
                         MutableByteView functions);
bool BlockChecksumsValid(const ModelInfo& model, ByteView settings, ByteView colour,
                         ByteView functions);

}  // namespace velkor
