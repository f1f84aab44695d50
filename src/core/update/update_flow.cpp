#include "core/update/update_flow.h"

#include <utility>

#include "core/firmware/firmware_file_name.h"
#include "core/texts/text_tables.h"
#include "core/update/loader_feature.h"
#include "core/update/loader_kind1.h"
#include "core/update/loader_kind2.h"
#include "core/util/text.h"

namespace velkor {

namespace {

WideText VersionText(std::int32_t version) {
  return Utf16FromUtf8(version >= 0 ? FormatVersion(static_cast<std::uint16_t>(version)) : "-");
}

}  // namespace

WideText OwnFirmwareLine(const TClassDevice& model) {
  return model.GetDisplayName() + u"(V: " + VersionText(model.FirmwareVersion) + u")";
}

FirmwareUpdater::FirmwareUpdater(DeviceEnvironment& env, const DeviceIds& ids, UpdateUi* ui)
    : env_(env), ids_(ids), ui_(ui) {}

FirmwareUpdater::~FirmwareUpdater() {
  if (loaders_.boot) env_.hid.CheckIn(loaders_.boot);
  if (loaders_.isp) env_.hid.CheckIn(loaders_.isp);
}

void FirmwareUpdater::SetUpdateHooks(UpdatePage* page, std::string stateElement,
                                     std::string progressElement) {
  hooks_.Route(page, std::move(stateElement), std::move(progressElement));
}

bool FirmwareUpdater::PrepareImage(TClassDevice& model, const std::string& path, bool internal,
                                   ImageBuffer& image) {
  FirmwareSource source{path};
  if (internal) {
    // The model's own firmware: a raw image it carries, else the lines it
    // holds, else its installed file.
    if (model.FirmwareImage != nullptr) {
      source.lines = &model.FirmwareList;
      source.raw = model.FirmwareImage;
      source.rawSize = model.FirmwareImageSize;
    } else if (!model.FirmwareList.empty()) {
      source.lines = &model.FirmwareList;
    }
  }
  const std::optional<std::string> identity = model.FirmwareIdentity();
  FirmwareTarget target;
  target.kind = model.UpdateProtocolKind();
  if (identity) target.identity = *identity;
  target.parseName = [&model](std::string_view name) {
    return model.ParseFirmwareFileName(std::string(name));
  };
  last_check_ = PrepareFirmware(source, target, image);
  outside_area_ = false;
  if (last_check_.accepted() && target.kind == LoaderKind::Kind2 && !IspImageFitsArea(image)) {
    // Bytes outside the programmed area would make the final comparison
    // fail after the device had been erased: refuse before anything is sent.
    outside_area_ = true;
    last_check_.refusal = FirmwareRefusal::Header;
    last_check_.textId = kTextFirmwareFileError;
    image.Clear();
  }
  return last_check_.accepted();
}

int FirmwareUpdater::RunFirmwareUpdate(TClassDevice* model, PathField* pathField, UpdatePage* page,
                                       bool confirm, bool internal, std::string progressElement,
                                       std::string stateElement) {
  // One update at a time: a second one started from inside the first's
  // waits would talk to a device in the middle of being programmed.
  if (model == nullptr || env_.update.running) return kUpdateNotStarted;
  last_check_ = {};
  last_outcome_.reset();
  outside_area_ = false;
  env_.update.target = model;
  if (pathField) pathField->SetEnabled(false);
  const WideText name = model->GetDisplayName();

  std::string path;
  if (internal) {
    path = model->FirmwareFileName;
  } else if (ui_) {
    path = ui_->ChooseFirmwareFile(model->FirmwareFileTitle(), model->FirmwareFileMask() + ".hex");
  }
  int result = kUpdateNotStarted;
  bool refused = false;
  ImageBuffer image;
  if (!path.empty()) {
    result = kUpdateRefused;
    if (PrepareImage(*model, path, internal, image)) {
      result = kUpdateTransferred;
    } else {
      refused = true;
    }
  }
  if (pathField) {
    if (internal && confirm) {
      pathField->SetText(OwnFirmwareLine(*model), false);
    } else {
      pathField->SetText(Utf16FromUtf8(path), true);
    }
  }

  if (result == kUpdateTransferred && !(internal && !confirm)) {
    const WideText question = TextById(kTextUpdateQuestion) +
                              Utf16FromUtf8("\n\n(FW: " + FormatVersion(last_check_.version) + ")");
    if (!ui_ || ui_->AskQuestion(name, question) != kAnswerYes) result = kUpdateRefused;
  }
  if (result == kUpdateTransferred) {
    const bool disable_main = ui_ && !ui_->SecondaryWindowOpen();
    if (disable_main) ui_->EnableMainWindow(false);
    env_.update.running = true;
    env_.update.transferRunning = true;
    hooks_.Route(page, std::move(stateElement), std::move(progressElement));
    last_outcome_ = RunFirmwareTransfer(*model, image);
    hooks_.Clear();
    env_.update.transferRunning = false;
    env_.update.running = false;
    if (disable_main) ui_->EnableMainWindow(true);
  }

  if (refused && ui_) ui_->ShowHint(name, TextById(kTextFirmwareFileError));
  if (pathField) {
    pathField->SetEnabled(true);
    pathField->Focus();
  }
  env_.update.target = nullptr;
  return result;
}

TransferOutcome FirmwareUpdater::RunFirmwareTransfer(TClassDevice& model,
                                                     const ImageBuffer& image) {
  TransferOutcome outcome;
  outcome.kind = model.UpdateProtocolKind();
  if (transfer_ != nullptr) return outcome;  // never two at once
  hooks_.ResetLastStatus();

  // A caller without the flow around it still gets the device kept away
  // from the model's own transfers.
  const bool own_state = !env_.update.running;
  if (own_state) {
    env_.update.running = true;
    env_.update.target = &model;
    env_.update.transferRunning = true;
  }

  const std::optional<TransferPlan> plan = PlanTransfer(image, outcome.kind);
  if (!plan) {
    hooks_.StatusText(kTextInitialFailed);
    outcome.finalText = kTextInitialFailed;
  } else {
    TransferContext context{env_, ids_, hooks_, loaders_, model, image, *plan};
    std::unique_ptr<LoaderTransfer> transfer;
    switch (outcome.kind) {
      case LoaderKind::Kind1:
        transfer = std::make_unique<BootLoaderTransfer>(context);
        break;
      case LoaderKind::Kind2:
        transfer = std::make_unique<IspLoaderTransfer>(context);
        break;
      default:
        transfer = std::make_unique<FeatureLoaderTransfer>(context);
        break;
    }
    transfer_ = transfer.get();
    outcome = transfer->Run();
    transfer_ = nullptr;
  }

  if (own_state) {
    env_.update.transferRunning = false;
    env_.update.running = false;
    env_.update.target = nullptr;
  }
  return outcome;
}

void FirmwareUpdater::UpdateOnDeviceChange() {
  HidController& hid = env_.hid;
  for (HidDevice** held : {&loaders_.boot, &loaders_.isp}) {
    if (*held != nullptr && !(*held)->PluggedIn()) {
      hid.CheckIn(*held);
      *held = nullptr;
    }
  }
  if (loaders_.searchingIsp && loaders_.isp == nullptr) {
    const IspLoaderIds& ids = ids_.isp;
    const std::string& location = loaders_.ispLocation;
    loaders_.isp = hid.CheckOut([&](HidDevice& c) { return FindIspDevice(ids, location, c); });
    if (loaders_.isp != nullptr) loaders_.searchingIsp = false;
  }
}

void FirmwareUpdater::UpdateOnDeviceData(HidDevice& device, std::uint8_t reportId, ByteView data) {
  if (transfer_ != nullptr) transfer_->OnDeviceData(device, reportId, data);
}

}  // namespace velkor
