// profile list|show|export|import|reset|activate|check, and apply.
//
// Reading commands take the profile files as the program would use them
// and write nothing. Changing commands check their arguments and input
// files first, then take the instance lock and bind the devices (binding
// adopts a device's stored profile, as the tray program does), and only
// then change anything; every file is written atomically.
#include <algorithm>

#include "core/device/profile_layout.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "core/macro/macro_store.h"
#include "tools/velkorctl/commands.h"
#include "tools/velkorctl/json_writer.h"
#include "tools/velkorctl/profile_view.h"

namespace velkor::cli {

namespace {

// "Unsupported firmware detected!"
constexpr int kTextUnsupportedFirmware = 265;
// Profile files are a few tens of kilobytes; anything far larger is not one.
constexpr std::size_t kMaxProfileFile = 1u << 20;

std::string Code(const ModelInfo& model) { return std::string(model.code); }

// A profile file to import or check: read, or a failure message.
std::optional<Bytes> ReadProfileFile(Cli& cli, const std::string& path) {
  if (FolderExists(path)) {
    cli.Fail(path + " is a folder, not a profile file");
    return std::nullopt;
  }
  std::optional<Bytes> data = ReadWholeFile(path, kMaxProfileFile);
  if (!data) cli.Fail("cannot read " + path);
  return data;
}

// Why a file is not a profile of `model`, or empty when it is one.
std::string ProfileMismatch(const ModelInfo& model, ByteView data, const std::string& path) {
  const std::size_t size = LayoutOf(model).size;
  if (data.size() == size && VerifyTrailingSum(data, model.profileSeed)) return {};
  if (const ModelInfo* other = IdentifyProfileImage(data)) {
    return path + " is a " + Code(*other) + " profile, not a " + Code(model) + " profile";
  }
  if (data.size() != size) {
    return FormatText("%s is not a %s profile: it has %zu bytes, a %s profile has %zu",
                      path.c_str(), Code(model).c_str(), data.size(), Code(model).c_str(), size);
  }
  return path + " is not a " + Code(model) + " profile: its checksum is wrong";
}

// Macro assignments of an imported profile join the macro store under
// their names, as when the window imports a profile.
void AdoptProfileMacros(TDeviceModel& model, int index, const std::string& configFolder) {
  std::optional<MacroStore> macros;
  for (int b = 0; b < model.Model().buttons; ++b) {
    MutableByteView bytes = model.ButtonFunction(b, index);
    std::optional<AssignmentRecord> record = AssignmentRecord::Decode(bytes);
    if (!record || record->Function.kind() != static_cast<std::uint8_t>(FunctionKind::Macro) ||
        record->Function.ActionCount == 0) {
      continue;
    }
    if (!macros) macros.emplace(configFolder);
    macros->AdoptProfileMacro(*record);
    record->Encode(bytes);
  }
}

std::string ActiveNote(const TDeviceModel& model, int index) {
  return model.ActiveProfile == index ? " (active)" : "";
}

// ---- list ----

int List(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) || !OperandCount(cli, args, 1, "profile list MODEL")) {
    return kExitUsage;
  }
  const ModelInfo* info = ModelOperand(cli, args.operands[0]);
  if (!info) return kExitUsage;
  DeviceLayer* layer = cli.OfflineModels();
  if (!layer) return kExitFailed;
  TDeviceModel& model = *layer->Model(*info);

  struct Row {
    ProfileOrigin origin;
    ProfileView view;
  };
  std::vector<Row> rows;
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) {
    const ProfileOrigin origin = LoadProfileReadOnly(model, i);
    rows.push_back({origin, ViewProfile(model, i)});
  }

  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject()
        .Member("model", info->code)
        .Member("activeProfile", model.ActiveProfile + 1)
        .Key("profiles")
        .BeginArray();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ProfileView& v = rows[i].view;
      json.BeginObject()
          .Member("profile", static_cast<int>(i + 1))
          .Member("name", v.name)
          .Member("active", model.ActiveProfile == static_cast<int>(i))
          .Member("linkedProgram", v.linkedProgram)
          .Member("programLink", v.programLinkOn)
          .Member("source", OriginName(rows[i].origin))
          .Member("file", model.Profiles().FileName(static_cast<int>(i)))
          .EndObject();
    }
    json.EndArray().EndObject();
    cli.Out(json.Text());
    return kExitOk;
  }
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ProfileView& v = rows[i].view;
    out += FormatText("%zu  %s%s", i + 1, v.name.c_str(),
                      ActiveNote(model, static_cast<int>(i)).c_str());
    if (!v.linkedProgram.empty()) {
      out += "  linked to " + v.linkedProgram + (v.programLinkOn ? "" : " (link off)");
    }
    if (rows[i].origin == ProfileOrigin::Missing) out += "  [defaults, no file yet]";
    if (rows[i].origin == ProfileOrigin::Damaged) out += "  [file damaged, defaults shown]";
    out += "\n";
  }
  cli.Out(out);
  return kExitOk;
}

// ---- show ----

void WriteButtonsJson(JsonWriter& json, const std::vector<ButtonView>& buttons) {
  json.Key("buttons").BeginArray();
  for (const ButtonView& b : buttons) {
    json.BeginObject()
        .Member("button", b.button)
        .Member("kind", static_cast<int>(b.kind))
        .Member("kindName", KindName(b.kind))
        .Member("textId", static_cast<int>(b.textId))
        .Member("text", b.text)
        .Member("repeatCount", static_cast<int>(b.repeatCount))
        .Member("repeatUntilNextPress", b.repeatUntilNextPress);
    json.Key("actions").BeginArray();
    for (const std::uint16_t word : b.actions) json.String(FormatText("%04X", word));
    json.EndArray();
    json.Member("macroName", b.macroName)
        .Member("launchPath", b.launchPath)
        .Member("typedText", b.typedText)
        .EndObject();
  }
  json.EndArray();
}

// A setting's value for people on one line; a list joins its entries.
std::string SettingText(const SettingField& f) {
  if (f.type != SettingField::Type::List) return f.value;
  std::string text;
  for (const SettingField& m : f.members) {
    text += (text.empty() ? "" : "; ") + m.label + ": " + m.value;
  }
  return text;
}

void WriteSettingJson(JsonWriter& json, const SettingField& f) {
  switch (f.type) {
    case SettingField::Type::Text:
      json.String(f.value);
      return;
    case SettingField::Type::Number:
      json.Int(f.number);
      return;
    case SettingField::Type::Flag:
      json.Bool(f.number != 0);
      return;
    case SettingField::Type::Group:
      json.BeginObject();
      for (const SettingField& m : f.members) WriteSettingJson(json.Key(m.key), m);
      json.EndObject();
      return;
    case SettingField::Type::List:
      json.BeginArray();
      for (const SettingField& m : f.members) WriteSettingJson(json, m);
      json.EndArray();
      return;
  }
}

// "Settings:" and one line per setting, a list's entries on lines of
// their own below it, values in one column.
std::string SettingsText(const std::vector<SettingField>& fields) {
  if (fields.empty()) return {};
  std::size_t width = 0;
  for (const SettingField& f : fields) width = std::max(width, f.label.size() + 1);
  std::string out = "Settings:\n";
  for (const SettingField& f : fields) {
    const std::string label = f.label + ":";
    if (f.type != SettingField::Type::List) {
      out += FormatText("  %-*s %s\n", static_cast<int>(width), label.c_str(), f.value.c_str());
      continue;
    }
    out += "  " + label + "\n";
    for (const SettingField& m : f.members) out += "    " + m.label + ": " + m.value + "\n";
  }
  return out;
}

// The operands "MODEL N [...]" of a profile command, checked; nullopt after
// the usage message.
struct ProfileOperands {
  CommandArgs args;
  const ModelInfo* info = nullptr;
  int index = 0;
};

std::optional<ProfileOperands> ModelAndProfile(Cli& cli, Words words, std::size_t count,
                                               const char* usage) {
  ProfileOperands p;
  if (!CommandOptions(cli, words, {}, p.args) || !OperandCount(cli, p.args, count, usage)) {
    return std::nullopt;
  }
  p.info = ModelOperand(cli, p.args.operands[0]);
  if (!p.info) return std::nullopt;
  const std::optional<int> index = ProfileOperand(cli, p.args.operands[1]);
  if (!index) return std::nullopt;
  p.index = *index;
  return p;
}

int Show(Cli& cli, Words words) {
  const auto operands = ModelAndProfile(cli, words, 2, "profile show MODEL N");
  if (!operands) return kExitUsage;
  const ModelInfo* info = operands->info;
  const int index = operands->index;
  DeviceLayer* layer = cli.OfflineModels();
  if (!layer) return kExitFailed;
  TDeviceModel& model = *layer->Model(*info);
  const ProfileOrigin origin = LoadProfileReadOnly(model, index);
  const ProfileView v = ViewProfile(model, index);

  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject()
        .Member("model", info->code)
        .Member("profile", index + 1)
        .Member("active", model.ActiveProfile == index)
        .Member("source", OriginName(origin))
        .Member("file", model.Profiles().FileName(index))
        .Member("name", v.name)
        .Member("linkedProgram", v.linkedProgram)
        .Member("programLink", v.programLinkOn)
        .Key("checksums")
        .BeginObject()
        .Member("profile", v.profileChecksumValid)
        .Member("blocks", v.blockChecksumsValid)
        .EndObject();
    WriteButtonsJson(json, v.buttons);
    json.Key("settings").BeginObject().Member("hex", HexString(v.settings));
    json.Key("fields").BeginArray();
    for (const SettingField& f : v.fields) {
      json.BeginObject()
          .Member("key", f.key)
          .Member("label", f.label)
          .Member("value", SettingText(f))
          .EndObject();
    }
    json.EndArray();
    for (const SettingField& f : v.fields) WriteSettingJson(json.Key(f.key), f);
    json.EndObject();
    json.Key("colour").BeginObject().Member("hex", HexString(v.colour)).EndObject();
    json.EndObject();
    cli.Out(json.Text());
    return kExitOk;
  }

  std::string out;
  out += FormatText("%s profile %d%s\n", Code(*info).c_str(), index + 1,
                    ActiveNote(model, index).c_str());
  if (origin == ProfileOrigin::Missing) out += "  (no file yet: the defaults)\n";
  if (origin == ProfileOrigin::Damaged) {
    out += "  (the file is damaged and will be set aside: the defaults are shown)\n";
  }
  out += "Name:            " + v.name + "\n";
  out += "Linked program:  " + (v.linkedProgram.empty() ? std::string("none") : v.linkedProgram) +
         (v.programLinkOn ? "" : " (link off)") + "\n";
  out += std::string("Checksums:       profile ") + (v.profileChecksumValid ? "valid" : "WRONG") +
         ", device blocks " + (v.blockChecksumsValid ? "valid" : "WRONG") + "\n";
  out += "Buttons:\n";
  for (const ButtonView& b : v.buttons) {
    out += FormatText("  %2d  %-15s text %3d", b.button, KindName(b.kind).c_str(), b.textId);
    if (!b.text.empty()) out += " (" + b.text + ")";
    if (!b.macroName.empty()) out += " macro \"" + b.macroName + "\"";
    if (b.repeatUntilNextPress) out += " repeat until next press";
    if (b.repeatCount > 1) out += FormatText(" x%d", b.repeatCount);
    out += "\n";
    if (!b.actions.empty()) {
      std::string line = "        ";
      for (std::size_t i = 0; i < b.actions.size(); ++i) {
        line += (i ? ", " : "") + DescribeAction(b.actions[i]);
      }
      out += line + "\n";
    }
    if (!b.launchPath.empty()) out += "        program: " + b.launchPath + "\n";
    if (!b.typedText.empty()) out += "        text: " + b.typedText + "\n";
  }
  out += SettingsText(v.fields);
  out += FormatText("Settings block (%zu bytes):\n", v.settings.size());
  out += HexDump(v.settings, "  ");
  if (!v.colour.empty()) {
    out += FormatText("Colour block: %zu bytes (profile show --json has them)\n", v.colour.size());
  }
  cli.Out(out);
  return kExitOk;
}

// ---- export ----

int Export(Cli& cli, Words words) {
  const auto operands = ModelAndProfile(cli, words, 3, "profile export MODEL N FILE");
  if (!operands) return kExitUsage;
  const CommandArgs& args = operands->args;
  const ModelInfo* info = operands->info;
  const int index = operands->index;
  const std::string& path = args.operands[2];
  if (FolderExists(path)) return cli.Fail(path + " is a folder");
  DeviceLayer* layer = cli.OfflineModels();
  if (!layer) return kExitFailed;
  TDeviceModel& model = *layer->Model(*info);
  const ProfileOrigin origin = LoadProfileReadOnly(model, index);
  if (origin == ProfileOrigin::Damaged) {
    return cli.Fail(FormatText("profile %d of %s is damaged (%s); nothing exported", index + 1,
                               Code(*info).c_str(), model.Profiles().FileName(index).c_str()));
  }
  if (!model.TransferProfile(false, index, path)) return cli.Fail("cannot write " + path);

  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject()
        .Member("model", info->code)
        .Member("profile", index + 1)
        .Member("file", path)
        .Member("bytes", static_cast<std::int64_t>(model.Profiles().Layout().size))
        .Member("source", OriginName(origin))
        .EndObject();
    cli.Out(json.Text());
  } else {
    cli.Out(FormatText("Exported profile %d of %s%s to %s\n", index + 1, Code(*info).c_str(),
                       origin == ProfileOrigin::Missing ? " (the defaults)" : "", path.c_str()));
  }
  return kExitOk;
}

// ---- changing commands ----

// Lock, folder and devices, in that order; nullptr after the message.
TDeviceModel* BindModel(Cli& cli, const ModelInfo& info) {
  if (!cli.Lock() || !cli.PrepareConfigFolder()) return nullptr;
  DeviceLayer* layer = cli.Devices();
  return layer ? layer->Model(info) : nullptr;
}

// Writes the model's current profile to its device; the reason on failure.
std::optional<std::string> WriteToDevice(TDeviceModel& model, bool makeActive, bool force) {
  if (!model.Enabled) return Cli::Text(kTextUnsupportedFirmware);
  if (!model.WriteAll(makeActive, force)) return std::string("the device did not take the profile");
  return std::nullopt;
}

struct ChangeReport {
  const ModelInfo* model;
  int index;
  bool bound;
  bool written;
};

int ReportChange(Cli& cli, const ChangeReport& r, const std::string& done) {
  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject()
        .Member("model", r.model->code)
        .Member("profile", r.index + 1)
        .Member("deviceConnected", r.bound)
        .Member("writtenToDevice", r.written)
        .EndObject();
    cli.Out(json.Text());
  } else {
    std::string text = done;
    if (r.written) {
      text += "; written to the device";
    } else if (!r.bound) {
      text += FormatText("; no %s is connected", Code(*r.model).c_str());
    }
    cli.Out(text + ".\n");
  }
  return kExitOk;
}

// Saves a changed profile and, when it is the active one of a connected
// device, writes it there too; `what` names the change in a failure.
int SaveAndSend(Cli& cli, TDeviceModel& model, const ModelInfo& info, int index, bool bound,
                const char* what, const std::string& done) {
  // The file is saved ahead of the device: from here on the device is
  // behind it, and a run cut short must not let the next binding take the
  // older contents back from the device.
  if (bound && model.ActiveProfile == index) model.BeginHostWrite();
  if (!model.Profiles().Save(index)) {
    return cli.Fail("cannot write " + model.Profiles().FileName(index));
  }
  bool written = false;
  if (bound && model.ActiveProfile == index) {
    model.CurrentProfile = index;
    if (const auto why = WriteToDevice(model, false, false)) {
      return cli.Fail(std::string(what) + ", but not written to the device: " + *why);
    }
    written = true;
  }
  return ReportChange(cli, {&info, index, bound, written}, done);
}

int Import(Cli& cli, Words words) {
  const auto operands = ModelAndProfile(cli, words, 3, "profile import MODEL N FILE");
  if (!operands) return kExitUsage;
  const CommandArgs& args = operands->args;
  const ModelInfo* info = operands->info;
  const int index = operands->index;
  const std::string& path = args.operands[2];
  const std::optional<Bytes> data = ReadProfileFile(cli, path);
  if (!data) return kExitFailed;
  if (const std::string why = ProfileMismatch(*info, *data, path); !why.empty()) {
    return cli.Fail(why);
  }

  TDeviceModel* model = BindModel(cli, *info);
  if (!model) return kExitFailed;
  const bool bound = model->IsAttached();
  if (!model->TransferProfile(true, index, path)) {
    return cli.Fail("cannot import " + path);
  }
  AdoptProfileMacros(*model, index, cli.ConfigFolder());
  return SaveAndSend(
      cli, *model, *info, index, bound, "imported",
      FormatText("Imported %s as profile %d of %s", path.c_str(), index + 1, Code(*info).c_str()));
}

int Reset(Cli& cli, Words words) {
  const auto operands = ModelAndProfile(cli, words, 2, "profile reset MODEL N");
  if (!operands) return kExitUsage;
  const ModelInfo* info = operands->info;
  const int index = operands->index;

  TDeviceModel* model = BindModel(cli, *info);
  if (!model) return kExitFailed;
  const bool bound = model->IsAttached();
  model->Profiles().Default(index);
  return SaveAndSend(
      cli, *model, *info, index, bound, "reset",
      FormatText("Profile %d of %s is back to the defaults", index + 1, Code(*info).c_str()));
}

int Activate(Cli& cli, Words words) {
  const auto operands = ModelAndProfile(cli, words, 2, "profile activate MODEL N");
  if (!operands) return kExitUsage;
  const ModelInfo* info = operands->info;
  const int index = operands->index;

  TDeviceModel* model = BindModel(cli, *info);
  if (!model) return kExitFailed;
  const bool bound = model->IsAttached();
  bool written = false;
  if (bound) {
    // What the window's profile selector and Apply do, without the live
    // preview a selection starts.
    model->CurrentProfile = index;
    model->AppliedProfile = index;
    if (const auto why = WriteToDevice(*model, true, false)) {
      return cli.Fail("not written to the device: " + *why);
    }
    written = true;
  } else {
    model->StoreActiveProfile(index);
  }
  if (model->ActiveProfile != index) {
    return cli.Fail("cannot write " + model->SettingsFileName());
  }
  return ReportChange(cli, {info, index, bound, written},
                      FormatText("Profile %d of %s is active", index + 1, Code(*info).c_str()));
}

// ---- check ----

int Check(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) || !OperandCount(cli, args, 1, "profile check FILE")) {
    return kExitUsage;
  }
  const std::string& path = args.operands[0];
  const std::optional<Bytes> data = ReadProfileFile(cli, path);
  if (!data) return kExitFailed;
  const ModelInfo* model = IdentifyProfileImage(*data);
  if (!model) {
    std::vector<std::string> same_size;
    for (const ModelInfo& m : AllModels()) {
      if (LayoutOf(m).size == data->size()) same_size.push_back(Code(m));
    }
    std::string why;
    if (same_size.empty()) {
      why = "no model's profile has that size";
    } else if (same_size.size() == 1) {
      why = "the size of a " + same_size[0] + " profile, but its checksum is wrong";
    } else {
      std::string list;
      for (const std::string& code : same_size) list += (list.empty() ? "" : ", ") + code;
      why = "the size of " + list + " profiles, but no model's checksum fits";
    }
    return cli.Fail(FormatText("%s is not a profile image of any model (%zu bytes: %s)",
                               path.c_str(), data->size(), why.c_str()));
  }
  const std::string name = WideBufferText(ByteView(*data).subspan(0, kProfileNameSize));
  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject()
        .Member("file", path)
        .Member("model", model->code)
        .Member("bytes", static_cast<std::int64_t>(data->size()))
        .Member("name", name)
        .EndObject();
    cli.Out(json.Text());
  } else {
    cli.Out(FormatText("%s: %s profile \"%s\" (%zu bytes)\n", path.c_str(), Code(*model).c_str(),
                       name.c_str(), data->size()));
  }
  return kExitOk;
}

}  // namespace

int RunProfile(Cli& cli, Words words) {
  if (words.empty())
    return cli.Usage(
        "profile needs a subcommand (list, show, export, import, "
        "reset, activate, check)");
  const std::string& sub = words[0];
  const Words rest = words.subspan(1);
  if (sub == "list") return List(cli, rest);
  if (sub == "show") return Show(cli, rest);
  if (sub == "export") return Export(cli, rest);
  if (sub == "import") return Import(cli, rest);
  if (sub == "reset") return Reset(cli, rest);
  if (sub == "activate") return Activate(cli, rest);
  if (sub == "check") return Check(cli, rest);
  return cli.Usage("unknown profile subcommand \"" + sub + "\"");
}

int RunApply(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) || !OperandCount(cli, args, 1, "apply MODEL")) {
    return kExitUsage;
  }
  const ModelInfo* info = ModelOperand(cli, args.operands[0]);
  if (!info) return kExitUsage;
  TDeviceModel* model = BindModel(cli, *info);
  if (!model) return kExitFailed;
  if (!model->IsAttached()) return cli.Fail(FormatText("no %s is connected", Code(*info).c_str()));
  const int index = model->CurrentProfile;
  // Everything, not only what differs: apply is also how a device whose
  // memory is in doubt gets the host's profile back.
  if (const auto why = WriteToDevice(*model, false, true)) return cli.Fail(*why);
  if (!cli.Json()) {
    cli.Out(FormatText("Wrote profile %d of %s to the device.\n", index + 1, Code(*info).c_str()));
    return kExitOk;
  }
  return ReportChange(cli, {info, index, true, true}, {});
}

}  // namespace velkor::cli
