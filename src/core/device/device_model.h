// The part of every model that is the same across the family: the profile
// store and settings file, the device mirror, memory transfers over both
// transports, reading on binding, adopting the device's contents, and the
// identity operations that come from the model table. Keyboards and mice add
// their write, live and reset passes on top (keyboard_model.h,
// mouse_model.h); single models only override what really differs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/profile_store.h"

namespace velkor {

class TDeviceModel : public TClassDevice {
 public:
  TDeviceModel(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id);

  ProfileStore& Profiles() { return store_; }
  const ProfileStore& Profiles() const { return store_; }

  // Settings file ("config_Q420.ini", "Config_V323.ini") in the config folder.
  std::string SettingsFileName() const;
  // `ActiveProfile` := index (-1: CurrentProfile) and store it; other
  // values change nothing.
  void StoreActiveProfile(int index);

  // ---- Device memory ----
  // The mirror of the device memory: settings block, colour block and
  // function blocks, contiguous.
  MutableByteView MirrorSettings();
  MutableByteView MirrorColour();
  MutableByteView MirrorFunctions();
  // Copies the given profile's device blocks into the mirror.
  void MirrorFromProfile(int index);

  bool ReadMemory(std::uint16_t address, std::size_t count);
  bool WriteMemory(std::uint16_t address, ByteView data, bool settingsBlock);
  virtual bool ReadAll();
  // Takes the device's contents into the active profile when every block
  // checksum is right; false when the host must write its profile instead.
  virtual bool AdoptDevice();
  virtual bool WriteAll(bool makeActive, bool force) = 0;

  // Refreshes the device blocks of a profile from its assignment records
  // and recomputes every checksum.
  void RefreshProfileBlocks(int index);

  // ---- Host writes that were cut short ----
  // Whether the device may be behind the host's saved active profile
  // because a write to it was not seen through (unplugged, program ended,
  // answers lost). The mark lives in the settings file, so it outlives the
  // program, and goes away with the model's settings files.
  bool HostWritePending() const { return write_pending_; }
  // False when the settings file could not be written (the model still
  // goes by the new state).
  bool SetHostWritePending(bool pending);
  // Sets the mark when a device is there to be written: before the first
  // report of a write pass and before anything the device has to follow is
  // saved. The write passes call it themselves; a caller that saves the
  // active profile ahead of a pass calls it before that save.
  void BeginHostWrite();

  // ---- Operations the model table answers ----
  std::uint8_t HostStampReportId() const override { return model_.hostStampId; }
  std::uint8_t OutputReportId() const override { return model_.reportId; }
  std::uint8_t UpdateShortReportId() const override { return model_.updateShortReportId; }
  std::uint8_t UpdateBlockReportId() const override { return model_.updateBlockReportId; }
  bool HandleDeviceData(std::uint8_t reportId, ByteView data) override;
  int CheckProfileIndex(int index) override;
  bool IsForeignFile(const std::string& path) const override;
  // Import (whole image, exact size and checksum of this model) into or
  // export out of a profile (-1 = current). Export writes atomically.
  bool TransferProfile(bool import, int profile, const std::string& path) override;
  MutableByteView ButtonFunction(int button, int profile) override;
  HostSlotBuffer ButtonLaunchPath(int button, int profile) override;
  HostSlotBuffer ButtonText(int button, int profile) override;
  ProfileLink LinkedProgram(int profile) override;
  std::span<const PageEntry> PageTable() const override;
  // The fixed texts of every page (those the skin contract gives their
  // elements) in the current language; families add what depends on the
  // profile.
  void UpdatePageTexts() override;
  bool HasLighting() const override { return model_.lighting; }
  bool OffersMouseButtons() const override { return model_.functionGroups & kGroupMouseButtons; }
  bool OffersDpiFunctions() const override { return model_.functionGroups & kGroupDpi; }
  bool OffersReportRateFunctions() const override {
    return model_.functionGroups & kGroupReportRate;
  }
  bool OffersShiftFunction() const override { return model_.functionGroups & kGroupShift; }
  bool OffersWheelFunctions() const override { return model_.functionGroups & kGroupWheel; }
  std::string FirmwareFileTitle() const override;
  bool UsesRawInputKeys() const override { return model_.rawInputKeys; }
  std::uint8_t RawInputKeyCommand() const override {
    return model_.rawInputKeys ? CodeOf(DeviceEvent::HostKey) : 0;
  }
  std::vector<std::string> DeleteSettingsFiles() override;
  std::string DeviceImagePath() const override;
  WideText GetDisplayName() const override;
  int DeviceCategory() const override { return model_.category; }
  std::uint16_t MinFirmwareVersion() const override { return model_.minFirmware; }
  std::uint16_t MaxFirmwareVersion() const override { return model_.maxFirmware; }
  std::string ProfileFileExtension() const override;
  std::string ProfileFileFilter() const override;
  bool ProgramLinkActive(int profile) override;
  void SetProgramLinkEnabled(int profile, bool on) override;
  bool SupportsFirmwareUpdate() const override { return true; }
  LoaderKind UpdateProtocolKind() const override { return model_.loaderKind(); }
  // Firmware: names follow the model's prefix; the built-in firmware is the
  // newest supported vendor image installed in the firmware folder.
  void LoadFirmwareInfo() override;
  std::string FirmwareFileMask() const override;
  std::optional<std::string> FirmwareIdentity() const override;
  std::optional<velkor::FirmwareFileName> ParseFirmwareFileName(
      const std::string& name) const override;

  // Where the skins of this model live: "<skin folder><file code>/".
  void SetSkinFolder(const std::string& folder) { skin_folder_ = folder; }

 protected:
  // Hooks for the families.
  virtual void OnStatusEvent(ByteView data) = 0;
  // The pages show the current profile again.
  virtual void RefreshPages() {}
  // Any other report the device sends by itself.
  virtual void OnDeviceEvent(DeviceEvent event, ByteView data);
  // Fills a zeroed profile image with the model's defaults.
  virtual void FillDefaults(MutableByteView image, int index);
  // The profile index of a request (-1 = current), or -1 when out of range.
  int ProfileIndex(int profile) const;
  // Stores a memory answer's bytes in the mirror when the range lies inside
  // one block; anything else is dropped.
  void StoreMemoryAnswer(std::uint16_t address, ByteView bytes);
  // Records per device function block (1 for 256-byte blocks, 2 for pages).
  std::size_t RecordsPerBlock() const { return model_.functionSize / 256u; }
  // The slot of a button index (mice interleave the FN layer).
  virtual int SlotOfButton(int button) const { return button; }
  bool PollMemoryAck(int maxPolls);
  // Reads the device (ReadAll), then takes its contents, or writes the
  // host's profile when they are unsound or a host write is pending.
  void ReadAdoptOrWrite();
  // The end of a write pass of `profile`: the mark goes only when the pass
  // completed (end of storing answered) and the mirror holds the profile.
  void EndHostWrite(int profile, bool completed);
  bool MirrorHolds(int profile);

  ProfileStore store_;
  Bytes mirror_;
  std::string skin_folder_;
  // The mark of the settings file, read with "ActiveProfile" at start-up.
  bool write_pending_ = false;
};

}  // namespace velkor
