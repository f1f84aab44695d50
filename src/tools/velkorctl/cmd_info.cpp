// models, devices, udev-rules.
#include <optional>

#include "core/util/text.h"
#include "core/firmware/firmware_file_name.h"
#include "tools/velkorctl/commands.h"
#include "tools/velkorctl/json_writer.h"

namespace velkor::cli {

namespace {

const char* CategoryName(int category) {
  switch (category) {
    case kCategoryKeyboard:
      return "keyboard";
    case kCategoryMouse:
      return "mouse";
    case kCategoryWheel:
      return "wheel";
    default:
      return "other";
  }
}

const char* PageName(int pageId) {
  switch (pageId) {
    case kPagePerformance:
      return "performance";
    case kPageBacklight:
      return "backlight";
    case kPageAssignment:
      return "assignment";
    default:
      return "page";
  }
}

struct ModelFacts {
  const ModelInfo* info = nullptr;
  std::string profileExtension;
  std::string firmwareMask;
  std::optional<std::string> firmwareIdentity;
};

// The model object answers first; where it has nothing yet, the model
// table's values stand in.
ModelFacts FactsOf(const ModelInfo& info, TClassDevice* object) {
  ModelFacts facts;
  facts.info = &info;
  if (object) {
    facts.profileExtension = object->ProfileFileExtension();
    facts.firmwareMask = object->FirmwareFileMask();
  }
  if (facts.profileExtension.empty()) facts.profileExtension = "." + std::string(info.fileCode);
  if (facts.firmwareMask.empty()) {
    facts.firmwareMask = FirmwareFileMask({info.firmwarePrefix, info.firmwareNameDated});
  }
  facts.firmwareIdentity = FirmwareIdentityOf(info, object);
  return facts;
}

}  // namespace

std::optional<std::string> FirmwareIdentityOf(const ModelInfo& model, TClassDevice* object) {
  if (object) {
    if (std::optional<std::string> identity = object->FirmwareIdentity()) return identity;
  }
  if (model.firmwareIdentity.empty()) return std::nullopt;
  return std::string(model.firmwareIdentity);
}

int RunModels(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) || !OperandCount(cli, args, 0, "models")) {
    return kExitUsage;
  }
  DeviceLayer* layer = cli.OfflineModels();
  if (!layer) return kExitFailed;

  std::vector<ModelFacts> all;
  for (const ModelInfo& info : AllModels()) {
    all.push_back(FactsOf(info, layer->Registry().ModelAt(info.index)));
  }

  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject().Key("models").BeginArray();
    for (const ModelFacts& f : all) {
      const ModelInfo& m = *f.info;
      json.BeginObject()
          .Member("index", m.index)
          .Member("code", m.code)
          .Member("fileCode", m.fileCode)
          .Member("class", m.className)
          .Member("category", m.category)
          .Member("categoryName", CategoryName(m.category));
      json.Key("pages").BeginArray();
      for (int page : m.pages) {
        if (page != 0) json.String(PageName(page));
      }
      json.EndArray();
      json.Member("buttons", m.buttons)
          .Member("transport", m.transport == Transport::A ? "A" : "B")
          .Member("firmwareKind", m.updateKind)
          .Key("firmwareRange")
          .BeginObject()
          .Member("min", FormatVersion(m.minFirmware))
          .Member("max", FormatVersion(m.maxFirmware))
          .EndObject()
          .Member("profileExtension", f.profileExtension)
          .Member("firmwareMask", f.firmwareMask);
      json.Key("firmwareIdentity");
      if (f.firmwareIdentity) {
        json.String(*f.firmwareIdentity);
      } else {
        json.Null();
      }
      json.EndObject();
    }
    json.EndArray().EndObject();
    cli.Out(json.Text());
    return kExitOk;
  }

  std::string out;
  for (const ModelFacts& f : all) {
    const ModelInfo& m = *f.info;
    std::string pages;
    for (int page : m.pages) {
      if (page == 0) continue;
      if (!pages.empty()) pages += ", ";
      pages += Cli::Text(page);
    }
    out += FormatText("%2d  %.*s  %.*s\n", m.index, static_cast<int>(m.code.size()), m.code.data(),
                      static_cast<int>(m.className.size()), m.className.data());
    out += FormatText("    category %s (%d), pages: %s, %d buttons, transport %s\n",
                      CategoryName(m.category), m.category, pages.c_str(), m.buttons,
                      m.transport == Transport::A ? "A" : "B");
    out += FormatText("    firmware kind %d, supported %s..%s, mask %s, identity %s\n",
                      m.updateKind, FormatVersion(m.minFirmware).c_str(),
                      FormatVersion(m.maxFirmware).c_str(), f.firmwareMask.c_str(),
                      f.firmwareIdentity ? ("\"" + *f.firmwareIdentity + "\"").c_str() : "none");
    out += "    profile files *" + f.profileExtension + "\n";
  }
  cli.Out(out);
  return kExitOk;
}

int RunDevices(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) || !OperandCount(cli, args, 0, "devices")) {
    return kExitUsage;
  }
  // Binding reads and adopts the devices' profiles: it changes the
  // configuration, so it needs the lock.
  if (!cli.Lock() || !cli.PrepareConfigFolder()) return kExitFailed;
  DeviceLayer* layer = cli.Devices();
  if (!layer) return kExitFailed;

  struct Bound {
    const TClassDevice* model;
  };
  std::vector<Bound> bound;
  ModelRegistry& registry = layer->Registry();
  for (int i = 0; i < registry.ModelCount(); ++i) {
    if (const TClassDevice* m = registry.ModelAt(i); m && m->IsAttached()) bound.push_back({m});
  }
  auto firmware = [](const TClassDevice& m) {
    return m.DeviceVersion < 0 ? std::string("unknown")
                               : FormatVersion(static_cast<std::uint16_t>(m.DeviceVersion));
  };

  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject().Member("simulated", layer->Simulated()).Key("devices").BeginArray();
    for (const Bound& b : bound) {
      const TClassDevice& m = *b.model;
      json.BeginObject()
          .Member("model", m.Model().code)
          .Member("product", Utf8FromUtf16(m.ProductName))
          .Member("firmware", firmware(m))
          .Member("firmwareVersion", m.DeviceVersion)
          .Member("enabled", m.Enabled)
          .Member("updatePending", m.UpdatePending)
          .Member("activeProfile", m.ActiveProfile + 1)
          .EndObject();
    }
    json.EndArray().EndObject();
    cli.Out(json.Text());
    return kExitOk;
  }

  if (bound.empty()) {
    cli.Out(layer->Simulated() ? "No simulated device was bound.\n" : "No device connected.\n");
    return kExitOk;
  }
  std::string out;
  for (const Bound& b : bound) {
    const TClassDevice& m = *b.model;
    out += FormatText("%-5.*s %-32s firmware %-6s %s%s, profile %d active\n",
                      static_cast<int>(m.Model().code.size()), m.Model().code.data(),
                      Utf8FromUtf16(m.ProductName).c_str(), firmware(m).c_str(),
                      m.Enabled ? "enabled" : "disabled (unsupported firmware)",
                      m.UpdatePending ? ", update pending" : "", m.ActiveProfile + 1);
  }
  cli.Out(out);
  return kExitOk;
}

int RunUdevRules(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) || !OperandCount(cli, args, 0, "udev-rules")) {
    return kExitUsage;
  }
  const DeviceIds* ids = cli.Ids();
  if (!ids) return kExitFailed;
  const std::string rules = UdevRulesText(*ids);
  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject().Member("rules", rules).EndObject();
    cli.Out(json.Text());
  } else {
    cli.Out(rules);
  }
  return kExitOk;
}

}  // namespace velkor::cli
