// All models over the simulator on a virtual clock, with the firmware
// updater wired to the registry as the program wires it, a firmware folder
// of its own, and recording fakes for the page, the dialogs and the path
// field.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/firmware/firmware_folder.h"
#include "core/layer/device_layer.h"
#include "core/models/device_ids.h"
#include "core/registry/registry.h"
#include "core/texts/text_tables.h"
#include "core/update/update_check.h"
#include "core/update/update_flow.h"
#include "sim/firmware_images.h"
#include "sim/updatable_device.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "support/temp_dir.h"

namespace velkor::test {

struct RecordingPage : UpdatePage {
  std::vector<int> statuses;
  std::vector<std::uint64_t> times;  // of each status, when a clock is given
  std::vector<std::string> stateElements;
  const sim::VirtualHost* clock = nullptr;
  std::function<void(int textId)> onStatus;
  std::map<std::string, std::pair<int, int>> ranges;
  std::map<std::string, int> positions;
  std::vector<int> positionHistory;

  void ShowStatus(const std::string& element, int textId, const WideText&) override {
    statuses.push_back(textId);
    stateElements.push_back(element);
    times.push_back(clock ? clock->Now() : 0);
    if (onStatus) onStatus(textId);
  }
  // Time between the first `from` and the first `to` shown after it.
  std::uint64_t Between(int from, int to) const {
    std::size_t i = 0;
    while (i < statuses.size() && statuses[i] != from) ++i;
    std::size_t j = i;
    while (j < statuses.size() && statuses[j] != to) ++j;
    return j < statuses.size() ? times[j] - times[i] : 0;
  }
  void SetProgressRange(const std::string& element, int minimum, int maximum) override {
    ranges[element] = {minimum, maximum};
  }
  void SetProgressPosition(const std::string& element, int position) override {
    positions[element] = position;
    positionHistory.push_back(position);
  }
  int ProgressPosition(const std::string& element) const override {
    const auto it = positions.find(element);
    return it == positions.end() ? 0 : it->second;
  }
  int ProgressMaximum(const std::string& element) const override {
    const auto it = ranges.find(element);
    return it == ranges.end() ? 0 : it->second.second;
  }
  int Last() const { return statuses.empty() ? 0 : statuses.back(); }
};

struct FakeUi : UpdateUi {
  std::string chosen;  // what the file dialog returns
  int answer = kAnswerYes;
  std::vector<std::pair<std::string, std::string>> dialogs;  // title, pattern
  std::vector<WideText> questions;
  std::vector<WideText> hints;
  bool secondaryOpen = false;
  std::vector<bool> mainEnabled;

  std::string ChooseFirmwareFile(const std::string& title, const std::string& pattern) override {
    dialogs.emplace_back(title, pattern);
    return chosen;
  }
  int AskQuestion(const WideText&, const WideText& text) override {
    questions.push_back(text);
    return answer;
  }
  void ShowHint(const WideText&, const WideText& text) override { hints.push_back(text); }
  bool SecondaryWindowOpen() const override { return secondaryOpen; }
  void EnableMainWindow(bool on) override { mainEnabled.push_back(on); }
};

struct FakePathField : PathField {
  bool enabled = true;
  std::vector<bool> enabledHistory;
  WideText text;
  void SetEnabled(bool on) override {
    enabled = on;
    enabledHistory.push_back(on);
  }
  void SetText(const WideText& t, bool) override { text = t; }
};

struct UpdateRig {
  UpdateRig() {
    page.clock = &host;
    layer->Start();
    updater.SetUi(&ui);
  }

  TClassDevice& Model(std::string_view code) { return *registry.ModelByCode(code); }
  void Settle(std::uint64_t ms = 50) { host.Advance(ms); }

  // A device of `code` running `version`, plugged at a bus location of its own.
  std::shared_ptr<sim::UpdatableDevice> Plug(std::string_view code, std::uint16_t version,
                                             sim::UpdatableDevice::Options options = {}) {
    options.version = version;
    auto device = sim::UpdatableDevice::Create(hid, ids, *FindModel(code),
                                               "3-" + std::to_string(++port), std::move(options));
    device->Plug();
    Settle();
    return device;
  }

  // Installs the model's firmware at `version` as the vendor would.
  std::string Install(std::string_view code, std::uint16_t version) {
    const std::string path = sim::WriteSimFirmware(*FindModel(code), version, firmware.path());
    Model(code).LoadFirmwareInfo();
    return path;
  }

  TempDir config;
  TempDir firmware;
  sim::VirtualHost host;
  sim::VirtualController hid{host};
  std::unique_ptr<DeviceLayer> layer = MakeLayer();
  DeviceEnvironment& env = layer->Env();
  const DeviceIds& ids = layer->Ids();
  FirmwareUpdater& updater = layer->Updater();
  ModelRegistry& registry = layer->Registry();
  UpdateChecker& checker = layer->Checker();
  FakeUi ui;
  RecordingPage page;
  int port = 0;

 private:
  // In English, with the firmware folder of the rig.
  std::unique_ptr<DeviceLayer> MakeLayer() {
    Texts().setLanguageSetting(kEnglish);
    Texts().ChooseTextList(kEnglish);
    DeviceLayerOptions options;
    options.configFolder = config.path() + "/";
    options.firmwareFolders = {firmware.path()};
    return DeviceLayer::Create(host, hid, std::move(options), nullptr);
  }
};

}  // namespace velkor::test
