// firmware check|flash.
#include <unistd.h>

#include <cctype>
#include <string>

#include "core/firmware/firmware_check.h"
#include "core/firmware/firmware_file_name.h"
#include "core/firmware/firmware_folder.h"
#include "core/update/loader_kind2.h"
#include "core/update/update_flow.h"
#include "core/util/text.h"
#include "tools/velkorctl/commands.h"
#include "tools/velkorctl/flash_progress.h"
#include "tools/velkorctl/json_output.h"

namespace velkor::cli {

namespace {

// An image checked for a model, as the update flow checks it before
// anything is sent.
struct CheckedImage {
  // Holds the result of PrepareFirmware: the refusal, the version, the sums, and load or header
  // details.
  FirmwareCheck check;
  // A kind 2 image with bytes outside the area its loader programs.
  bool outsideArea = false;
  // Accepted only when the firmware check passes and, for kind 2 images, the bytes also fit the
  // loader's area.
  bool accepted() const { return check.accepted() && !outsideArea; }
};

CheckedImage CheckImage(const ModelInfo& model, TClassDevice* object, const std::string& path,
                        ImageBuffer& image) {
  // The target is built from the model table, except the identity, which the model object supplies
  // first when it has one. object may be null.
  FirmwareTarget target;
  target.kind = model.loaderKind();
  const std::optional<std::string> identity = FirmwareIdentityOf(model, object);
  if (identity) target.identity = *identity;
  const FirmwareNamePattern pattern{model.firmwarePrefix, model.firmwareNameDated};
  // The pattern is captured by value, so parseName stays valid after CheckImage returns.
  target.parseName = [pattern](std::string_view name) {
    return ParseFirmwareFileName(name, pattern);
  };
  CheckedImage checked;
  checked.check = PrepareFirmware(FirmwareSource{path}, target, image);
  // The area test runs only for kind 2 and only after acceptance, so it never looks at an image
  // that did not load.
  checked.outsideArea = checked.check.accepted() && model.loaderKind() == LoaderKind::Kind2 &&
                        !IspImageFitsArea(image);
  return checked;
}

std::string RefusalReason(const FirmwareCheck& check, bool outsideArea, const ModelInfo& model) {
  // An out-of-area image is reported ahead of any refusal code, since it can only be set on an
  // otherwise accepted check.
  if (outsideArea) {
    return FormatText("the image has bytes outside 0x%04X..0x%04X, the area the loader programs",
                      kIspAreaFirst, kIspAreaLast);
  }
  switch (check.refusal) {
    case FirmwareRefusal::None:
      return {};
    case FirmwareRefusal::Image: {
      std::string text =
          std::string("the image did not load (") + ImageErrorName(check.load.error) + ")";
      // A line of 0 means no line is known, so the position is omitted.
      if (check.load.line != 0) text += FormatText(" at line %zu", check.load.line);
      return text;
    }
    case FirmwareRefusal::FileName:
      return "the file name does not follow the " + std::string(model.code) + " pattern " +
             FirmwareFileMask({model.firmwarePrefix, model.firmwareNameDated}) + ".hex";
    case FirmwareRefusal::NoChecksum:
      return "the file name carries a version but no checksum";
    case FirmwareRefusal::ChecksumMismatch:
      // Both sums print as four hex digits, for example "(1A2B) is not the image's sum (1A2C)".
      return FormatText("the checksum in the file name (%04X) is not the image's sum (%04X)",
                        check.nameChecksum, check.imageSum);
    case FirmwareRefusal::Header:
      return std::string("the image is not for this model (header: ") +
             HeaderCheckName(check.header) + ")";
  }
  // Refusal values not listed in the switch fall back to their plain name.
  return FirmwareRefusalName(check.refusal);
}

// "Firmware file error! FILE: reason", in the chosen language.
int Refuse(Cli& cli, const FirmwareCheck& check, bool outsideArea, const ModelInfo& model,
           const std::string& path) {
  return cli.Fail(Cli::Text(kTextFirmwareFileError) + " " + path + ": " +
                  RefusalReason(check, outsideArea, model));
}

// A negative version means the device reported none or is not attached, which prints "unknown".
// Any other value is narrowed to 16 bits for FormatVersion.
std::string VersionText(std::int32_t version) {
  return version < 0 ? std::string("unknown") : FormatVersion(static_cast<std::uint16_t>(version));
}

}  // namespace

// Checks FILE against the model without binding, locking or creating folders, using only the
// offline models.
int RunFirmwareCheck(Cli& cli, const CommandArgs& args) {
  const ModelInfo* info = args.model;
  const std::string& path = args.operands[1];
  DeviceLayer* layer = cli.OfflineModels();
  if (!layer) return kExitFailed;

  ImageBuffer image;
  // The registry may have no object for the model. CheckImage then uses the table's identity only.
  const CheckedImage checked =
      CheckImage(*info, layer->Registry().ModelAt(info->index), path, image);
  if (!checked.accepted()) return Refuse(cli, checked.check, checked.outsideArea, *info, path);
  const FirmwareCheck& check = checked.check;
  // The range test is inclusive. A version outside it is only noted and still exits with kExitOk.
  const bool supported = check.version >= info->minFirmware && check.version <= info->maxFirmware;
  if (cli.Json()) {
    Json json;
    json["model"] = info->code;
    json["file"] = path;
    json["version"] = FormatVersion(check.version);
    json["versionWord"] = static_cast<int>(check.version);
    json["sum"] = FormatText("%04X", check.imageSum);
    json["kind"] = info->updateKind;
    json["supportedVersion"] = supported;
    cli.Out(JsonText(std::move(json)));
  } else {
    cli.Out(FormatText("%s: firmware %s for %.*s, sum %04X, loader kind %d%s\n", path.c_str(),
                       FormatVersion(check.version).c_str(), static_cast<int>(info->code.size()),
                       info->code.data(), check.imageSum, info->updateKind,
                       supported ? "" : " (outside the supported version range)"));
  }
  return kExitOk;
}

namespace {

// Where a transfer that did not succeed left the device, for the message
// after the status text.
std::string DeviceState(const TClassDevice& model, const FlashProgress& progress,
                        const TransferOutcome& outcome) {
  // Tested first because in this case writing and verification finished; only the restart did not.
  if (outcome.finalText == kTextRestartFailed) {
    return "the new firmware was written and verified, but the device has not come back; "
           "unplug it, plug it in again and check it with \"velkorctl devices\"";
  }
  const bool attached = model.IsAttached();
  // If the writing stage was never reached, the stored firmware is untouched; attachment only
  // decides whether the current version is known.
  if (!progress.Reached(kTextWriting)) {
    if (attached)
      return "nothing was written; the device runs firmware " + VersionText(model.DeviceVersion);
    return "nothing was written, but the device is not running its firmware now (it may be "
           "waiting in its loader); unplug it, plug it in again and check it with "
           "\"velkorctl devices\"";
  }
  // Still attached after writing began: the same flash can be retried at once.
  if (attached) {
    return "the firmware stored on the device may be erased or incomplete; run the same flash "
           "again before the device is unplugged or restarted";
  }
  // Loaders of this kind keep the device reachable in its loader, so a later flash can still find
  // it.
  if (UsesFeatureLoader(model.UpdateProtocolKind())) {
    return "the firmware stored on the device is erased or incomplete: the device will wait in "
           "its loader until firmware is written again";
  }
  // Kinds 1 and 2 are reached only through running firmware: a device that
  // lost it shows no interface a model binds.
  return "the firmware stored on the device is erased or incomplete, and its loader (kind " +
         std::to_string(LoaderKindNumber(model.UpdateProtocolKind())) +
         ") can be reached only through running firmware: the program cannot find the device "
         "again to finish the update";
}

}  // namespace

int RunFirmwareFlash(Cli& cli, const CommandArgs& args) {
  const bool builtin = args.Has("--builtin");
  const bool yes = args.Has("--yes");
  // FILE and --builtin name the image in two ways: exactly one of them.
  if (builtin != (args.operands.size() == 1)) {
    return cli.Usage(std::string(builtin ? "too many arguments" : "missing arguments") +
                     "; the form is: velkorctl firmware flash MODEL (FILE | --builtin) [--yes]");
  }
  const ModelInfo* info = args.model;
  const std::string code(info->code);

  // The image first, over no device: a file that would be refused is
  // refused before anything is locked, bound or written.
  DeviceLayer* offline = cli.OfflineModels();
  if (!offline) return kExitFailed;
  TClassDevice* offline_model = offline->Registry().ModelAt(info->index);
  std::string path;
  if (builtin) {
    // Without a model object, path stays empty and the command fails with a list of the folders
    // searched.
    if (offline_model) {
      offline_model->LoadFirmwareInfo();
      path = offline_model->FirmwareFileName;
    }
    if (path.empty()) {
      std::string folders;
      for (const std::string& folder : FirmwareFolders()) {
        // Joins the folders with ", " and no leading separator.
        folders += (folders.empty() ? "" : ", ") + folder;
      }
      return cli.Fail("no built-in firmware is installed for " + code + " (looked in " + folders +
                      ")");
    }
  } else {
    path = args.operands[1];
  }
  ImageBuffer image;
  const CheckedImage checked = CheckImage(*info, offline_model, path, image);
  if (!checked.accepted()) return Refuse(cli, checked.check, checked.outsideArea, *info, path);
  // Without --yes, the prompt needs a terminal on stdin. This is tested before the lock is taken,
  // so nothing is bound for a run that cannot ask.
  if (!yes && !::isatty(STDIN_FILENO)) {
    return cli.Fail(
        "firmware flash asks before it writes and there is no terminal to ask on; "
        "add --yes to flash without asking");
  }

  // Lock first, then the folder, then the devices, the order Devices() requires.
  if (!cli.Lock() || !cli.PrepareConfigFolder()) return kExitFailed;
  DeviceLayer* layer = cli.Devices();
  if (!layer) return kExitFailed;
  TDeviceModel* model = layer->Model(*info);
  if (!model || !model->IsAttached()) return cli.Fail("no " + code + " is connected");
  // Interrupted while the devices were bound: nothing is started.
  if (layer->Env().host.Terminating()) {
    return cli.Fail("interrupted; nothing was sent to the " + code);
  }

  // Read before the update, because the model's fields change once the device returns.
  const std::int32_t old_version = model->DeviceVersion;
  const std::uint16_t image_version = checked.check.version;
  FlashPrompt prompt(path, yes);
  prompt.SetDetail("firmware " + VersionText(old_version) + " -> " + FormatVersion(image_version) +
                   " from " + path);
  // JSON keeps stdout for the JSON document alone. A terminal gets a redrawn bar; a pipe or file
  // gets one line per step.
  const FlashProgress::Style style = cli.Json()                ? FlashProgress::Style::Quiet
                                     : ::isatty(STDOUT_FILENO) ? FlashProgress::Style::Bar
                                                               : FlashProgress::Style::Lines;
  FlashProgress progress(style, stdout);
  FirmwareUpdater& updater = layer->Updater();
  // prompt is a local, so it is detached right after the run, before it goes out of scope.
  updater.SetUi(&prompt);
  const int result = updater.RunFirmwareUpdate(model, nullptr, &progress, true, builtin);
  updater.SetUi(nullptr);
  progress.EndLine();

  // A refusal is either the updater's own recheck failing or the user declining at the prompt; the
  // recheck result tells them apart.
  if (result == kUpdateRefused) {
    if (!updater.LastCheck().accepted() || updater.LastImageOutsideArea()) {
      // Changed on disk since it was checked above.
      return Refuse(cli, updater.LastCheck(), updater.LastImageOutsideArea(), *info, path);
    }
    return cli.Fail("not confirmed; nothing was sent to the " + code);
  }
  if (result != kUpdateTransferred || !updater.LastOutcome()) {
    return cli.Fail("the update of the " + code + " could not start");
  }
  const TransferOutcome& outcome = *updater.LastOutcome();
  // Let the binding of the returned device finish before it is read.
  layer->Settle(100);
  const bool interrupted = layer->Env().host.Terminating();
  // -1 when the device has not come back, which VersionText prints as "unknown" and JSON as null.
  const std::int32_t new_version = model->IsAttached() ? model->DeviceVersion : -1;
  // Requires the transfer to succeed and the device to report the image's version. For example,
  // image 0x0102 with a returned 0x0101 counts as failure.
  const bool success = outcome.succeeded && new_version == image_version;
  const int text_id = outcome.finalText;

  // JSON is written on failure too; the failure message then still goes to stderr with
  // kExitFailed.
  if (cli.Json()) {
    Json json;
    json["model"] = info->code;
    json["file"] = path;
    json["kind"] = LoaderKindNumber(outcome.kind);
    json["oldVersion"] = VersionText(old_version);
    json["imageVersion"] = FormatVersion(image_version);
    json["newVersion"] = new_version >= 0 ? Json(VersionText(new_version)) : Json();
    json["resultTextId"] = text_id;
    json["resultText"] = text_id ? Cli::Text(text_id) : std::string();
    json["attempts"] = outcome.attempts;
    json["interrupted"] = interrupted;
    json["success"] = success;
    cli.Out(JsonText(std::move(json)));
  }
  if (success) {
    // The progress has shown the final status text already.
    if (!cli.Json()) {
      cli.Out(code + " now runs firmware " + VersionText(new_version) + " (was " +
              VersionText(old_version) + ").\n");
    }
    return kExitOk;
  }
  // A successful transfer with a different version gets its own sentence; otherwise DeviceState
  // says where the device was left.
  std::string state = outcome.succeeded ? "the " + code + " came back running firmware " +
                                              VersionText(new_version) + " instead of " +
                                              FormatVersion(image_version)
                                        : DeviceState(*model, progress, outcome);
  if (interrupted) state = "interrupted: " + state;
  // After the status text, a sentence of its own.
  if (text_id && !state.empty()) {
    // Only the first byte is upper-cased, and only when a status text comes first. For example,
    // "nothing was written…" becomes "<status> Nothing was written…".
    state[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(state[0])));
  }
  const std::string message = text_id ? Cli::Text(text_id) + " " + state : state;
  return cli.Fail(message);
}

}  // namespace velkor::cli
