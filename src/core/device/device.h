// TClassDevice: the base of the nineteen model classes. It holds the binding
// between the model object and one HID interface, the low-level transfers
// (command report, feature reports) with their pacing and time-outs, the
// profile bookkeeping, the page windows and the built-in firmware fields.
// Everything model-specific is reached through the virtual operations, which
// keep the slot order the rest of the program was designed around.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/device/device_environment.h"
#include "core/device/page_window.h"
#include "core/hid/hid.h"
#include "core/models/device_ids.h"
#include "core/models/model_info.h"
#include "core/util/bytes.h"
#include "core/util/text.h"

namespace velkor {

struct LightSyncRecord;

class TClassDevice {
 public:
  static constexpr std::uint32_t kAnswerTimeoutMs = 5000;
  static constexpr std::size_t kMaxCommandData = 251;
  static constexpr std::uint32_t kNoAnswer = 0xFFFFFFFFu;

  TClassDevice(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id);
  TClassDevice(const TClassDevice&) = delete;
  TClassDevice& operator=(const TClassDevice&) = delete;

  // ---- Fields (in the order the model code relies on) ----
  std::uint8_t Busy = 0;
  std::uint8_t Enabled = 1;
  std::uint32_t LastAnswer = kNoAnswer;
  WideText ProductName;
  std::uint32_t LastTransferTick = 0;
  std::uint8_t Demo = 0;
  std::int32_t BindCount = 0;
  std::uint32_t TransferGeneration = 0;
  std::uint32_t VendorId = 0;
  std::uint32_t ProductId = 0;
  HidDevice* Device = nullptr;  // the bound interface
  std::uint8_t Matched = 0;
  std::uint8_t SettingsLoaded = 0;
  std::int32_t DeviceVersion = -1;
  std::int32_t ActiveProfile = 0;
  std::int32_t AppliedProfile = 0;
  std::int32_t CurrentProfile = 0;
  std::array<std::unique_ptr<PageWindow>, 4> Pages;
  std::int32_t CurrentPage = 0;
  std::int32_t RequestedPage = -1;
  std::string FirmwareFileName;
  std::vector<std::string> FirmwareList;
  std::int32_t FirmwareVersion = -1;
  std::uint8_t UpdatePending = 0;
  std::uint8_t UpdateDeselected = 1;
  const std::uint8_t* FirmwareImage = nullptr;
  std::uint32_t FirmwareImageSize = 0;

  // ---- Non-virtual operations ----
  bool WaitTransferSlot();
  void StampTransfer();
  bool IsDemo() const { return Demo != 0; }
  void SetDemo(bool on);
  bool IsAttached() const;
  bool IsAvailable(bool needLoaded) const;
  // One command exchange. `length` goes into the report's count byte; `data`
  // (may be null) gives that many bytes of payload.
  bool SendCommand(std::uint8_t command, std::uint16_t parameter, const std::uint8_t* data,
                   std::size_t length);
  bool SendCommand(std::uint8_t command, std::uint16_t parameter = 0, ByteView data = {}) {
    return SendCommand(command, parameter, data.data(), data.size());
  }
  bool GetFeatureReport(std::uint8_t reportId, MutableByteView buffer);
  bool GetFeatureReport(std::uint8_t reportId, std::size_t length);  // answer dropped
  bool SetFeatureReport(std::uint8_t reportId, ByteView data);
  bool SendHostStamp();
  bool ReceiveReport(HidDevice* device, std::uint8_t reportId, ByteView data);
  int SelectProfile(int index);
  void ShowPage(int index);
  void DestroyPages();
  void HidePages();
  int PageCount() const;
  int PageId(int i) const;
  int PageTextId(int i) const;
  int Rebind();

  const ModelInfo& Model() const { return model_; }
  DeviceEnvironment& Env() const { return env_; }
  // Alternate identity (Q310, Q530, Q751).
  void SetAlternateId(std::optional<UsbIdPair> id) { alternate_ = id; }
  // The identity a kind 3 or 4 device shows while it waits in its loader.
  void SetLoaderId(std::optional<UsbIdPair> id) { loader_ = id; }
  // Whether the firmware update is programming this device right now.
  bool BeingProgrammed() const;

  // ---- Virtual operations, slot order ----
  /* 0 */ virtual void OnDetached() {}
  /* 1 */ virtual void OnAttached() {}
  /* 2 */ virtual bool HandleDeviceData(std::uint8_t reportId, ByteView data);
  /* 3 */ virtual void LoadFirmwareInfo();
  /* 4 */ virtual std::uint8_t UpdateShortReportId() const { return 0; }
  /* 5 */ virtual std::uint8_t UpdateBlockReportId() const { return 0; }
  /* 6 */ virtual std::uint8_t HostStampReportId() const { return 0; }
  /* 7 */ virtual std::uint8_t OutputReportId() const = 0;
  /* 8 */ virtual ~TClassDevice();
  /* 9 */ virtual bool AcceptsInterface(HidDevice& device);
  /* 10 */ virtual int CheckProfileIndex(int index) { return index; }
  /* 11 */ virtual int ProfileChanged(int index) { return index; }
  /* 12 */ virtual int CheckPageIndex(int index) { return index; }
  /* 13 */ virtual void PageShown(int) {}
  /* 14 */ virtual void PageActivated() {}
  /* 15 */ virtual void OnWindowShow(bool show);
  /* 16 */ virtual void Revert(bool) {}
  /* 17 */ virtual void Apply(bool makeActive);
  /* 18 */ virtual void ResetProfile() {}
  /* 19 */ virtual bool IsForeignFile(const std::string&) const { return true; }
  /* 20 */ virtual bool TransferProfile(bool, int, const std::string&) { return false; }
  // The 300-byte assignment record of a button (profile -1 = current);
  // empty outside the model's ranges.
  /* 21 */ virtual MutableByteView ButtonFunction(int button, int profile) = 0;
  // The 1042-byte launch path / text buffers and the host slot number.
  /* 22 */ virtual MutableByteView ButtonLaunchPath(int button, int& slot, int profile) = 0;
  /* 23 */ virtual MutableByteView ButtonText(int button, int& slot, int profile) = 0;
  // The profile image (its name first) and, in `program`, its linked path.
  /* 24 */ virtual MutableByteView LinkedProgram(int profile, MutableByteView* program);
  /* 25 */ virtual std::span<const PageEntry> PageTable() const;
  /* 26 */ virtual int ProfileForProgram(int profile, const std::string& exePath);
  /* 27 */ virtual bool LinkedProgramExists(int profile);
  // Builds the page windows; bit i set for each page built, 0 on failure.
  /* 28 */ virtual int BuildPages(const std::string& skinFolder, int left, int top);
  /* 29 */ virtual void SetPagesFont(const WideText& face, int charset);
  /* 30 */ virtual void UpdatePageTexts() {}
  /* 31 */ virtual void RestartPoll() {}
  /* 32 */ virtual void ApplyLightSync(const LightSyncRecord*, bool, bool) {}
  /* 33 */ virtual void ReservedHook() {}
  /* 34 */ virtual bool HasLighting() const { return true; }
  /* 35 */ virtual bool OffersMouseButtons() const { return true; }
  /* 36 */ virtual bool OffersDpiFunctions() const { return true; }
  /* 37 */ virtual bool OffersReportRateFunctions() const { return true; }
  /* 38 */ virtual bool OffersShiftFunction() const { return false; }
  /* 39 */ virtual bool OffersWheelFunctions() const { return false; }
  /* 40 */ virtual std::string FirmwareFileTitle() const { return "Hex file"; }
  /* 41 */ virtual bool MatchesIds(std::uint16_t vendorId, std::uint16_t productId) const;
  /* 42 */ virtual bool UsesRawInputKeys() const { return false; }
  /* 43 */ virtual std::uint8_t RawInputKeyCommand() const { return 0; }
  // Deletes the model's settings and profile files; returns those that are
  // still there.
  /* 44 */ virtual std::vector<std::string> DeleteSettingsFiles() = 0;
  /* 45 */ virtual std::string DeviceImagePath() const = 0;
  /* 46 */ virtual void GetDisplayName(WideText& name) const = 0;
  /* 47 */ virtual int DeviceCategory() const = 0;
  /* 48 */ virtual std::uint16_t MinFirmwareVersion() const = 0;
  /* 49 */ virtual std::uint16_t MaxFirmwareVersion() const = 0;
  /* 50 */ virtual std::string ProfileFileExtension() const = 0;
  /* 51 */ virtual std::string ProfileFileFilter() const = 0;
  /* 52 */ virtual bool ProgramLinkActive(int profile) = 0;
  /* 53 */ virtual void SetProgramLinkEnabled(int profile, bool on) = 0;
  /* 54 */ virtual bool SupportsFirmwareUpdate() const = 0;
  /* 55 */ virtual int UpdateProtocolKind() const = 0;
  /* 56 */ virtual std::string FirmwareFileMask() const = 0;
  // nullopt for models whose images carry no identity text.
  /* 57 */ virtual std::optional<std::string> FirmwareIdentity() const = 0;
  /* 58 */ virtual bool ParseFirmwareFileName(const std::string& name, int& version,
                                              int& checksum) const = 0;

 protected:
  // The match test of Rebind: the model's own interface, or its firmware
  // loader (kinds 3 and 4).
  bool MatchInterface(HidDevice& device);
  bool AcceptsLoaderInterface(HidDevice& device);
  bool InterfaceOpen() const;
  // Shared checks of the transfer primitives.
  bool TransferAllowed() const;

  DeviceEnvironment& env_;
  const ModelInfo& model_;
  std::optional<UsbIdPair> alternate_;
  std::optional<UsbIdPair> loader_;
};

}  // namespace velkor
