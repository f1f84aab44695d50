// firmware check|flash.
#include "core/hostlib/text.h"
#include "core/update/firmware_check.h"
#include "core/update/firmware_file_name.h"
#include "tools/velkorctl/commands.h"
#include "tools/velkorctl/json_writer.h"

namespace velkor::cli {

namespace {

std::string RefusalReason(const FirmwareCheck& check, const ModelInfo& model) {
  switch (check.refusal) {
    case FirmwareRefusal::None:
      return {};
    case FirmwareRefusal::Image: {
      std::string text =
          std::string("the image did not load (") + ImageErrorName(check.load.error) + ")";
      if (check.load.line != 0) text += FormatText(" at line %zu", check.load.line);
      return text;
    }
    case FirmwareRefusal::FileName:
      return "the file name does not follow the " + std::string(model.code) + " pattern " +
             FirmwareFileMask({model.firmwarePrefix, model.firmwareNameDated}) + ".hex";
    case FirmwareRefusal::NoChecksum:
      return "the file name carries a version but no checksum";
    case FirmwareRefusal::ChecksumMismatch:
      return FormatText("the checksum in the file name (%04X) is not the image's sum (%04X)",
                        check.nameChecksum, check.imageSum);
    case FirmwareRefusal::Header:
      return std::string("the image is not for this model (header: ") +
             HeaderCheckName(check.header) + ")";
  }
  return FirmwareRefusalName(check.refusal);
}

int Check(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) ||
      !OperandCount(cli, args, 2, "firmware check MODEL FILE")) {
    return kExitUsage;
  }
  const ModelInfo* info = ModelOperand(cli, args.operands[0]);
  if (!info) return kExitUsage;
  const std::string& path = args.operands[1];
  DeviceLayer* layer = cli.OfflineModels();
  if (!layer) return kExitFailed;

  FirmwareTarget target;
  target.kind = info->updateKind;
  const std::optional<std::string> identity =
      FirmwareIdentityOf(*info, layer->Registry().ModelAt(info->index));
  if (identity) target.identity = *identity;
  const FirmwareNamePattern pattern{info->firmwarePrefix, info->firmwareNameDated};
  target.parseName = [pattern](std::string_view name) {
    return ParseFirmwareFileName(name, pattern);
  };
  ImageBuffer image;
  const FirmwareCheck check = PrepareFirmware(FirmwareSource{path}, target, image);
  if (!check.accepted()) {
    return cli.Fail(Cli::Text(check.textId ? check.textId : kTextFirmwareFileError) + " " + path +
                    ": " + RefusalReason(check, *info));
  }
  const bool supported = check.version >= info->minFirmware && check.version <= info->maxFirmware;
  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject()
        .Member("model", info->code)
        .Member("file", path)
        .Member("version", FormatVersion(check.version))
        .Member("versionWord", static_cast<int>(check.version))
        .Member("sum", FormatText("%04X", check.imageSum))
        .Member("kind", info->updateKind)
        .Member("supportedVersion", supported)
        .EndObject();
    cli.Out(json.Text());
  } else {
    cli.Out(FormatText("%s: firmware %s for %.*s, sum %04X, loader kind %d%s\n", path.c_str(),
                       FormatVersion(check.version).c_str(), static_cast<int>(info->code.size()),
                       info->code.data(), check.imageSum, info->updateKind,
                       supported ? "" : " (outside the supported version range)"));
  }
  return kExitOk;
}

int Flash(Cli& cli, Words words) {
  static constexpr OptionSpec kOptions[] = {{"--builtin", false}, {"--yes", false}};
  CommandArgs args;
  if (!CommandOptions(cli, words, kOptions, args)) return kExitUsage;
  const char* form = "firmware flash MODEL (FILE | --builtin) [--yes]";
  const std::size_t expected = args.Has("--builtin") ? 1 : 2;
  if (!OperandCount(cli, args, expected, form)) return kExitUsage;
  if (!ModelOperand(cli, args.operands[0])) return kExitUsage;
  // The loader protocols are not part of this build's core yet.
  return cli.Fail("firmware flash is not available in this build yet");
}

}  // namespace

int RunFirmware(Cli& cli, Words words) {
  if (words.empty()) return cli.Usage("firmware needs a subcommand (check, flash)");
  const std::string& sub = words[0];
  const Words rest = words.subspan(1);
  if (sub == "check") return Check(cli, rest);
  if (sub == "flash") return Flash(cli, rest);
  return cli.Usage("unknown firmware subcommand \"" + sub + "\"");
}

}  // namespace velkor::cli
