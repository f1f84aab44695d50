// The one way a device's firmware is replaced: RunFirmwareUpdate finds the
// image (a HEX file the user picks, or the model's own installed firmware),
// checks it against the model, asks the user, and runs the model's loader
// protocol while the rest of the program keeps away from the device.
//
// The dialogs, the question and the progress page are behind interfaces:
// the window supplies its skinned ones, the command-line tool its terminal
// and the tests their fakes. One FirmwareUpdater serves the whole program;
// the registry's listener hands it every hot-plug scan and every input
// report (UpdateOnDeviceChange, UpdateOnDeviceData).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/device/device.h"
#include "core/firmware/firmware_check.h"
#include "core/models/device_ids.h"
#include "core/registry/registry.h"
#include "core/update/loader_common.h"
#include "core/update/update_hooks.h"

namespace velkor {

// "skin_message.ini" question, answered with this button to go ahead.
inline constexpr int kAnswerYes = 1;

// What the flow asks of the user interface.
class UpdateUi {
 public:
  virtual ~UpdateUi() = default;
  // The firmware open dialog. `filterTitle` and `pattern` make its filter
  // ("V323 F/W file", "Velkor-GM10-M32D-??????-*.??-????-????.hex"). The
  // chosen path, or empty when cancelled.
  virtual std::string ChooseFirmwareFile(const std::string& filterTitle,
                                         const std::string& pattern) = 0;
  // A question ("skin_message.ini") titled `title`; the button that closed it.
  virtual int AskQuestion(const WideText& title, const WideText& text) = 0;
  // A notice ("skin_message_hint.ini").
  virtual void ShowHint(const WideText& title, const WideText& text) = 0;
  // One of the secondary windows (setup, editor, update window) is open;
  // the main window is then disabled already.
  virtual bool SecondaryWindowOpen() const { return false; }
  virtual void EnableMainWindow(bool /*on*/) {}
};

// The edit field that shows what is being flashed.
class PathField {
 public:
  virtual ~PathField() = default;
  virtual void SetEnabled(bool on) = 0;
  // `scrollToEnd`: a path shows its file name end.
  virtual void SetText(const WideText& text, bool scrollToEnd) = 0;
  virtual void Focus() {}
};

// "<display name>(V: <version>)": the model's own firmware, as the path
// field and the update window name it.
WideText OwnFirmwareLine(const TClassDevice& model);

// Results of RunFirmwareUpdate.
inline constexpr int kUpdateNotStarted = -1;  // no model, no file, or an update already runs
inline constexpr int kUpdateRefused = 1;      // image refused or question declined
inline constexpr int kUpdateTransferred = 0;  // the transfer ran (whatever its outcome)

class FirmwareUpdater {
 public:
  FirmwareUpdater(DeviceEnvironment& env, const DeviceIds& ids, UpdateUi* ui = nullptr);
  ~FirmwareUpdater();
  FirmwareUpdater(const FirmwareUpdater&) = delete;
  FirmwareUpdater& operator=(const FirmwareUpdater&) = delete;

  void SetUi(UpdateUi* ui) { ui_ = ui; }

  // `internal`: the model's own firmware instead of a file the user picks;
  // `confirm`: with `internal`, ask first (a picked file is always asked
  // about). Empty element names become the default ones.
  int RunFirmwareUpdate(TClassDevice* model, PathField* pathField, UpdatePage* page, bool confirm,
                        bool internal, std::string progressElement = {},
                        std::string stateElement = {});

  // Runs the model's loader protocol on an image that has passed its
  // checks, reporting through the hooks. The update state (`env.update`)
  // must already say that this model is being updated.
  TransferOutcome RunFirmwareTransfer(TClassDevice& model, const ImageBuffer& image);

  // The hooks, and their routing between updates (the update window).
  UpdateHooks& Hooks() { return hooks_; }
  void SetUpdateHooks(UpdatePage* page, std::string stateElement, std::string progressElement);
  void ClearUpdateHooks() { hooks_.Clear(); }

  // After every hot-plug scan: gives back loader devices that were
  // unplugged and lets a kind 2 transfer find its programming device.
  void UpdateOnDeviceChange();
  // Every input report: answers of the loaders.
  void UpdateOnDeviceData(HidDevice& device, std::uint8_t reportId, ByteView data);

  bool Running() const { return env_.update.running; }
  // How the last RunFirmwareUpdate went: the image check, and the transfer
  // when one ran.
  const FirmwareCheck& LastCheck() const { return last_check_; }
  const std::optional<TransferOutcome>& LastOutcome() const { return last_outcome_; }
  // The last refusal was a kind 2 image with bytes outside the area its
  // loader programs.
  bool LastImageOutsideArea() const { return outside_area_; }
  const LoaderDevices& Loaders() const { return loaders_; }

 private:
  // Loads and checks the image of `model`; false when it is refused.
  bool PrepareImage(TClassDevice& model, const std::string& path, bool internal,
                    ImageBuffer& image);

  DeviceEnvironment& env_;
  const DeviceIds& ids_;
  UpdateUi* ui_;
  UpdateHooks hooks_;
  LoaderDevices loaders_;
  LoaderTransfer* transfer_ = nullptr;  // the one running
  FirmwareCheck last_check_;
  bool outside_area_ = false;
  std::optional<TransferOutcome> last_outcome_;
};

// A registry listener for programs without a window of their own (the
// command-line tool, tests): hands the scans and reports to the updater
// and, when given, the re-check requests to `recheck`.
class UpdateListener : public RegistryListener {
 public:
  explicit UpdateListener(FirmwareUpdater& updater) : updater_(updater) {}
  std::function<void()> recheck;

  void UpdateOnDeviceChange() override { updater_.UpdateOnDeviceChange(); }
  void LoaderDeviceData(HidDevice& device, std::uint8_t reportId, ByteView data) override {
    updater_.UpdateOnDeviceData(device, reportId, data);
  }
  void RecheckUpdates() override {
    if (recheck) recheck();
  }

 private:
  FirmwareUpdater& updater_;
};

}  // namespace velkor
