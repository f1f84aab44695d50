// TClassDevice: the base of the nineteen model classes. It holds the binding
// between the model object and one HID interface, the low-level transfers
// (command report, feature reports) with their pacing and time-outs, the
// profile bookkeeping, the page windows and the built-in firmware fields.
// Everything model-specific is reached through the virtual operations; the
// rest of the program talks to a model only through them.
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
#include "core/firmware/firmware_file_name.h"
#include "core/hid/hid.h"
#include "core/hid/protocol.h"
#include "core/links/started_program.h"
#include "core/models/device_ids.h"
#include "core/models/model_info.h"
#include "core/util/bytes.h"
#include "core/util/text.h"

namespace velkor {

struct LightSyncRecord;

// A button's host-function buffer (1042 bytes: 520 UTF-16 characters and
// NUL) and the host slot number its function record carries.
struct HostSlotBuffer {
  MutableByteView text;
  int slot = 0;
};

// A profile image (its name comes first) and the program path linked to it.
struct ProfileLink {
  MutableByteView image;
  MutableByteView program;
};

class TClassDevice {
 public:
  static constexpr std::uint32_t kAnswerTimeoutMs = 5000;
  static constexpr std::uint32_t kNoAnswer = 0xFFFFFFFFu;

  TClassDevice(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id);
  TClassDevice(const TClassDevice&) = delete;
  TClassDevice& operator=(const TClassDevice&) = delete;

  // ---- State ----
  bool Busy = false;  // a command exchange runs
  // Transfers allowed: true while unbound; on binding only for the model's
  // own ids and supported firmware.
  bool Enabled = true;
  // Code of the last accepted input report; kNoAnswer before each command.
  std::uint32_t LastAnswer = kNoAnswer;
  WideText ProductName;
  std::uint32_t LastTransferTick = 0;
  bool Demo = false;  // shown as present without hardware
  std::int32_t BindCount = 0;
  std::uint32_t TransferGeneration = 0;
  std::uint32_t VendorId = 0;
  std::uint32_t ProductId = 0;
  HidDevice* Device = nullptr;  // the bound interface
  bool Matched = false;         // matched against the devices at least once
  bool SettingsLoaded = false;  // read from the device after binding
  std::int32_t DeviceVersion = -1;
  std::int32_t ActiveProfile = 0;
  std::int32_t AppliedProfile = 0;
  std::int32_t CurrentProfile = 0;
  std::array<std::unique_ptr<PageWindow>, 4> Pages;
  // The keyboard picture, shown together with whichever page is shown.
  std::unique_ptr<PageWindow> PictureWindow;
  std::int32_t CurrentPage = 0;
  std::int32_t RequestedPage = -1;
  std::string FirmwareFileName;
  std::vector<std::string> FirmwareList;
  std::int32_t FirmwareVersion = -1;
  bool UpdatePending = false;    // older or unsupported firmware than the built-in image
  bool UpdateDeselected = true;  // not ticked in the update window
  const std::uint8_t* FirmwareImage = nullptr;
  std::uint32_t FirmwareImageSize = 0;

  // ---- Non-virtual operations ----
  bool WaitTransferSlot();
  void StampTransfer();
  bool IsDemo() const { return Demo; }
  void SetDemo(bool on);
  bool IsAttached() const;
  bool IsAvailable(bool needLoaded) const;
  // One command exchange. `length` goes into the report's count byte; `data`
  // (may be null) gives that many bytes of payload.
  bool SendCommand(Command command, std::uint16_t parameter, const std::uint8_t* data,
                   std::size_t length);
  bool SendCommand(Command command, std::uint16_t parameter = 0, ByteView data = {}) {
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
  // The identity a device of a feature loader (kinds 3, 4) shows while it
  // waits in its loader.
  void SetLoaderId(std::optional<UsbIdPair> id) { loader_ = id; }
  // Whether the firmware update is programming this device right now.
  bool BeingProgrammed() const;

  // ---- Binding and reports ----
  virtual ~TClassDevice();
  // After the device went away: forget what belonged to it.
  virtual void OnDetached() {}
  // After binding: read the settings from the device, set SettingsLoaded.
  virtual void OnAttached() {}
  // One input report (answers and events); true when it was taken.
  virtual bool HandleDeviceData(std::uint8_t reportId, ByteView data);
  // Whether a HID interface is this model's configuration interface.
  virtual bool AcceptsInterface(HidDevice& device);
  virtual bool MatchesIds(std::uint16_t vendorId, std::uint16_t productId) const;
  // Report ids: command reports and their answers; the host stamp after
  // binding (0 = none); the loader's 8-byte and 135-byte feature reports
  // (kinds 3 and 4).
  virtual std::uint8_t OutputReportId() const = 0;
  virtual std::uint8_t HostStampReportId() const { return 0; }
  virtual std::uint8_t UpdateShortReportId() const { return 0; }
  virtual std::uint8_t UpdateBlockReportId() const { return 0; }
  // Host-function keys also arrive as raw input, marked by this code.
  virtual bool UsesRawInputKeys() const { return false; }
  virtual std::uint8_t RawInputKeyCommand() const { return 0; }

  // ---- Profiles ----
  // Translates a requested profile index.
  virtual int CheckProfileIndex(int index) { return index; }
  // Shows the new CurrentProfile on the pages and writes it to the device.
  virtual int ProfileChanged(int index) { return index; }
  // CANCEL: unless `keep`, reload the profiles and select ActiveProfile;
  // then put the device back to its stored settings.
  virtual void Revert(bool /*keep*/) {}
  // APPLY / OK.
  virtual void Apply(bool makeActive);
  // RESET: the current profile to factory settings.
  virtual void ResetProfile() {}
  // True when `path` is none of the model's five profile files.
  virtual bool IsForeignFile(const std::string&) const { return true; }
  virtual bool TransferProfile(bool /*import*/, int /*profile*/, const std::string& /*path*/) {
    return false;
  }
  // The 300-byte assignment record of a button (profile -1 = current);
  // empty outside the model's ranges.
  virtual MutableByteView ButtonFunction(int button, int profile) = 0;
  // The button's launch path and text-to-type buffers with their host slot.
  virtual HostSlotBuffer ButtonLaunchPath(int button, int profile) = 0;
  virtual HostSlotBuffer ButtonText(int button, int profile) = 0;
  // The profile image and its linked program path; both empty outside 0..4.
  virtual ProfileLink LinkedProgram(int profile);
  // AppliedProfile when the profile's linked program exists and names the
  // started program (started_program.h), else -1.
  virtual int ProfileForProgram(int profile, const StartedProgram& program);
  // The linked path is set and names a file: one that exists here, or a
  // Windows path, which only the compatibility layer running it can resolve.
  virtual bool LinkedProgramExists(int profile);
  virtual bool ProgramLinkActive(int profile) = 0;
  virtual void SetProgramLinkEnabled(int profile, bool on) = 0;
  // Deletes the model's settings and profile files; returns those that are
  // still there.
  virtual std::vector<std::string> DeleteSettingsFiles() = 0;
  virtual std::string ProfileFileExtension() const = 0;
  virtual std::string ProfileFileFilter() const = 0;

  // ---- Pages ----
  // Called before a page is shown.
  virtual int CheckPageIndex(int index) { return index; }
  virtual void PageShown(int) {}
  virtual void PageActivated() {}
  // The configuration window is shown or hidden.
  virtual void OnWindowShow(bool show);
  virtual std::span<const PageEntry> PageTable() const;
  // Builds the page windows through the environment's factory from the
  // model's folder; bit i set for each page built, 0 on failure (and then
  // no page is kept).
  virtual int BuildPages(const std::string& skinFolder, int left, int top);
  // What the user did on page i (kPicturePage: the keyboard picture).
  virtual void OnPageEvent(int /*page*/, const PageEvent&) {}
  static constexpr int kPicturePage = 4;
  // The skin file of page i: "<model folder>/skin_performance.ini"; empty
  // outside the page table.
  std::string PageFile(int i) const;
  virtual void SetPagesFont(const WideText& face, int charset);
  virtual void UpdatePageTexts() {}
  virtual void RestartPoll() {}
  // Shows a synchronised lighting effect, or (no record) the profile's own.
  virtual void ApplyLightSync(const LightSyncRecord*, bool /*keep*/, bool /*live*/) {}

  // ---- What the model offers ----
  virtual bool HasLighting() const { return true; }
  virtual bool OffersMouseButtons() const { return true; }
  virtual bool OffersDpiFunctions() const { return true; }
  virtual bool OffersReportRateFunctions() const { return true; }
  virtual bool OffersShiftFunction() const { return false; }
  virtual bool OffersWheelFunctions() const { return false; }
  virtual std::string DeviceImagePath() const = 0;
  // Display name of the model (tab and menu caption).
  virtual WideText GetDisplayName() const = 0;
  virtual int DeviceCategory() const = 0;

  // ---- Firmware ----
  // Fills FirmwareFileName, FirmwareVersion and the image fields.
  virtual void LoadFirmwareInfo();
  virtual std::string FirmwareFileTitle() const { return "Hex file"; }
  virtual std::uint16_t MinFirmwareVersion() const = 0;
  virtual std::uint16_t MaxFirmwareVersion() const = 0;
  virtual bool SupportsFirmwareUpdate() const = 0;
  virtual LoaderKind UpdateProtocolKind() const = 0;
  virtual std::string FirmwareFileMask() const = 0;
  // nullopt for models whose images carry no identity text.
  virtual std::optional<std::string> FirmwareIdentity() const = 0;
  // The version and checksum a firmware file name carries; nullopt when
  // the name is not one of this model's.
  virtual std::optional<velkor::FirmwareFileName> ParseFirmwareFileName(
      const std::string& name) const = 0;

 protected:
  // The match test of Rebind: the model's own interface, or its feature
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
