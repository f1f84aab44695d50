// models, devices, udev-rules.
#include <optional>

#include "core/firmware/firmware_file_name.h"
#include "core/util/text.h"
#include "tools/velkorctl/commands.h"
#include "tools/velkorctl/json_output.h"

namespace velkor::cli {

namespace {

// Unknown category numbers print as "other"; the JSON also carries the number itself.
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

// Unknown page ids print as "page"; only the JSON output uses these names.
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

// What people know a model by: the name on its box.
std::string DisplayName(const ModelInfo& model) {
  return std::string(model.displayName.empty() ? model.code : model.displayName);
}

// Collects the per-model values that come from the model object or, failing that, from the model
// table.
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
  // With no object or an empty answer, the extension comes from the table's file code; fileCode
  // "abc" gives ".abc".
  if (facts.profileExtension.empty()) facts.profileExtension = "." + std::string(info.fileCode);
  if (facts.firmwareMask.empty()) {
    facts.firmwareMask = FirmwareFileMask({info.firmwarePrefix, info.firmwareNameDated});
  }
  facts.firmwareIdentity = FirmwareIdentityOf(info, object);
  return facts;
}

}  // namespace

// The object's identity wins. In the table, an empty identity means the model has none, giving
// nullopt.
std::optional<std::string> FirmwareIdentityOf(const ModelInfo& model, TClassDevice* object) {
  if (object) {
    if (std::optional<std::string> identity = object->FirmwareIdentity()) return identity;
  }
  if (model.firmwareIdentity.empty()) return std::nullopt;
  return std::string(model.firmwareIdentity);
}

// Uses the offline models only, so it needs no lock and creates no folder.
int RunModels(Cli& cli, const CommandArgs&) {
  DeviceLayer* layer = cli.OfflineModels();
  if (!layer) return kExitFailed;

  std::vector<ModelFacts> all;
  for (const ModelInfo& info : AllModels()) {
    all.push_back(FactsOf(info, layer->Registry().ModelAt(info.index)));
  }

  if (cli.Json()) {
    Json models = Json::array();
    for (const ModelFacts& f : all) {
      const ModelInfo& m = *f.info;
      Json pages = Json::array();
      for (int page : m.pages) {
        // Page entries of 0 are empty slots and are skipped in both outputs.
        if (page != 0) pages.push_back(PageName(page));
      }
      Json model;
      model["index"] = m.index;
      model["code"] = m.code;
      model["fileCode"] = m.fileCode;
      // The model's key in the program, stable for scripts.
      model["class"] = m.className;
      model["displayName"] = DisplayName(m);
      model["category"] = m.category;
      model["categoryName"] = CategoryName(m.category);
      model["pages"] = std::move(pages);
      model["buttons"] = m.buttons;
      // Any transport other than A prints as "B".
      model["transport"] = m.transport == Transport::A ? "A" : "B";
      model["firmwareKind"] = m.updateKind;
      model["firmwareRange"] = {{"min", FormatVersion(m.minFirmware)},
                                {"max", FormatVersion(m.maxFirmware)}};
      model["profileExtension"] = f.profileExtension;
      model["firmwareMask"] = f.firmwareMask;
      model["firmwareIdentity"] = f.firmwareIdentity ? Json(*f.firmwareIdentity) : Json();
      models.push_back(std::move(model));
    }
    cli.Out(JsonText({{"models", std::move(models)}}));
    return kExitOk;
  }

  std::string out;
  for (const ModelFacts& f : all) {
    const ModelInfo& m = *f.info;
    std::string pages;
    for (int page : m.pages) {
      if (page == 0) continue;
      if (!pages.empty()) pages += ", ";
      // In text mode the page id is used directly as a text id, so page names appear in the chosen
      // language.
      pages += Cli::Text(page);
    }
    out += FormatText("%2d  %.*s  %s\n", m.index, static_cast<int>(m.code.size()), m.code.data(),
                      DisplayName(m).c_str());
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

int RunDevices(Cli& cli, const CommandArgs&) {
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
  // Walks every registry slot and keeps only models that exist and are attached.
  for (int i = 0; i < registry.ModelCount(); ++i) {
    if (const TClassDevice* m = registry.ModelAt(i); m && m->IsAttached()) bound.push_back({m});
  }
  auto firmware = [](const TClassDevice& m) {
    return m.DeviceVersion < 0 ? std::string("unknown")
                               : FormatVersion(static_cast<std::uint16_t>(m.DeviceVersion));
  };

  if (cli.Json()) {
    Json devices = Json::array();
    for (const Bound& b : bound) {
      const TClassDevice& m = *b.model;
      Json device;
      device["model"] = m.Model().code;
      device["product"] = Utf8FromUtf16(m.ProductName);
      device["firmware"] = firmware(m);
      device["firmwareVersion"] = m.DeviceVersion;
      device["enabled"] = m.Enabled;
      device["updatePending"] = m.UpdatePending;
      // ActiveProfile counts from 0, while users see profiles numbered from 1.
      device["activeProfile"] = m.ActiveProfile + 1;
      devices.push_back(std::move(device));
    }
    Json json;
    json["simulated"] = layer->Simulated();
    json["devices"] = std::move(devices);
    cli.Out(JsonText(std::move(json)));
    return kExitOk;
  }

  // Only text mode reports "none"; JSON gives an empty devices array.
  if (bound.empty()) {
    cli.Out(layer->Simulated() ? "No simulated device was bound.\n" : "No device connected.\n");
    return kExitOk;
  }
  std::string out;
  for (const Bound& b : bound) {
    const TClassDevice& m = *b.model;
    // The code is left-aligned in 5 columns and the product name in 32, so the rows line up.
    out += FormatText("%-5.*s %-32s firmware %-6s %s%s, profile %d active\n",
                      static_cast<int>(m.Model().code.size()), m.Model().code.data(),
                      Utf8FromUtf16(m.ProductName).c_str(), firmware(m).c_str(),
                      m.Enabled ? "enabled" : "disabled (unsupported firmware)",
                      m.UpdatePending ? ", update pending" : "", m.ActiveProfile + 1);
  }
  cli.Out(out);
  return kExitOk;
}

// Needs only the id table, so no lock, binding or folder creation. JSON wraps the same text in a
// "rules" field.
int RunUdevRules(Cli& cli, const CommandArgs&) {
  const DeviceIds* ids = cli.Ids();
  if (!ids) return kExitFailed;
  const std::string rules = UdevRulesText(*ids);
  if (cli.Json()) {
    cli.Out(JsonText({{"rules", rules}}));
  } else {
    cli.Out(rules);
  }
  return kExitOk;
}

}  // namespace velkor::cli
