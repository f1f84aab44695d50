// profile list|show|export|import|reset|activate|check, and apply.
//
// Reading commands take the profile files as the program would use them
// and write nothing. Changing commands check their arguments and input
// files first, then take the instance lock and bind the devices (binding
// adopts a device's stored profile, as the tray program does), and only
// then change anything; every file is written atomically.
#include <algorithm>

#include "core/device/profile_layout.h"
#include "core/device/profile_view.h"
#include "core/macro/macro_store.h"
#include "core/macro/profile_macros.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "tools/velkorctl/commands.h"
#include "tools/velkorctl/json_output.h"

namespace velkor::cli {

namespace {

// "Unsupported firmware detected!"
constexpr int kTextUnsupportedFirmware = 265;
// Profile files are a few tens of kilobytes; anything far larger is not one.
constexpr std::size_t kMaxProfileFile = 1u << 20;

// The model code as a std::string, for joining into messages.
std::string Code(const ModelInfo& model) { return std::string(model.code); }

// A profile file to import or check: read, or a failure message.
std::optional<Bytes> ReadProfileFile(Cli& cli, const std::string& path) {
  // A folder gets its own message before any read is tried.
  if (FolderExists(path)) {
    cli.Fail(path + " is a folder, not a profile file");
    return std::nullopt;
  }
  // The read is capped at kMaxProfileFile. The failure is printed here, so callers only return.
  std::optional<Bytes> data = ReadWholeFile(path, kMaxProfileFile);
  if (!data) cli.Fail("cannot read " + path);
  return data;
}

// Why a file is not a profile of `model`, or empty when it is one.
std::string ProfileMismatch(const ModelInfo& model, ByteView data, const std::string& path) {
  // Checks in order: the exact layout size plus a trailing sum that fits the model's seed means a
  // match. Otherwise a file that identifies as another model is named as that model's profile.
  // Otherwise the size is blamed, or the checksum when the size fits.
  const std::size_t size = LayoutOf(model).size;
  if (data.size() == size && VerifyTrailingSum(data, model.profileSeed)) return {};
  if (const ModelInfo* other = IdentifyProfileImage(data)) {
    return path + " is a " + Code(*other) + " profile, not a " + Code(model) + " profile";
  }
  // For example, a file that no model identifies, with a different size from this model's layout,
  // gets this size message with both byte counts.
  if (data.size() != size) {
    return FormatText("%s is not a %s profile: it has %zu bytes, a %s profile has %zu",
                      path.c_str(), Code(model).c_str(), data.size(), Code(model).c_str(), size);
  }
  return path + " is not a " + Code(model) + " profile: its checksum is wrong";
}

// Adds " (active)" only for the model's active profile index.
std::string ActiveNote(const TDeviceModel& model, int index) {
  return model.ActiveProfile == index ? " (active)" : "";
}

// ---- list ----

}  // namespace

// Works on offline models: nothing is bound, locked or written. Each of the kProfileCount profiles
// is loaded read-only.
int RunProfileList(Cli& cli, const CommandArgs& args) {
  const ModelInfo* info = args.model;
  DeviceLayer* layer = cli.OfflineModels();
  if (!layer) return kExitFailed;
  TDeviceModel& model = *layer->Model(*info);

  // Pairs where a profile came from with its view, so the output can mark missing and damaged
  // files.
  struct Row {
    ProfileOrigin origin;
    ProfileView view;
  };
  std::vector<Row> rows;
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) {
    // The read-only load comes first. Its result is kept with the view taken right after it for
    // the same index.
    const ProfileOrigin origin = LoadProfileReadOnly(model, i);
    rows.push_back({origin, ViewProfile(model, i)});
  }

  if (cli.Json()) {
    Json profiles = Json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ProfileView& v = rows[i].view;
      Json profile;
      // Profiles are numbered from 1 in the output, and activeProfile below is shifted the same
      // way.
      profile["profile"] = static_cast<int>(i + 1);
      profile["name"] = v.name;
      profile["active"] = model.ActiveProfile == static_cast<int>(i);
      profile["linkedProgram"] = v.linkedProgram;
      profile["programLink"] = v.programLinkOn;
      profile["source"] = OriginName(rows[i].origin);
      profile["file"] = model.Profiles().FileName(static_cast<int>(i));
      profiles.push_back(std::move(profile));
    }
    Json json;
    json["model"] = info->code;
    json["activeProfile"] = model.ActiveProfile + 1;
    json["profiles"] = std::move(profiles);
    cli.Out(JsonText(std::move(json)));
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
    // Missing and Damaged rows still show a view; only these markers tell them apart from a stored
    // file.
    if (rows[i].origin == ProfileOrigin::Missing) out += "  [defaults, no file yet]";
    if (rows[i].origin == ProfileOrigin::Damaged) out += "  [file damaged, defaults shown]";
    out += "\n";
  }
  cli.Out(out);
  return kExitOk;
}

// ---- show ----

namespace {

// Each button's action words become four-digit hex strings. Its other fields pass through as
// viewed.
Json ButtonsJson(const std::vector<ButtonView>& buttons) {
  Json list = Json::array();
  for (const ButtonView& b : buttons) {
    Json actions = Json::array();
    for (const std::uint16_t word : b.actions) actions.push_back(FormatText("%04X", word));
    Json button;
    button["button"] = b.button;
    button["kind"] = static_cast<int>(b.kind);
    button["kindName"] = KindName(b.kind);
    button["textId"] = static_cast<int>(b.textId);
    button["text"] = b.text;
    button["repeatCount"] = static_cast<int>(b.repeatCount);
    button["repeatUntilNextPress"] = b.repeatUntilNextPress;
    button["actions"] = std::move(actions);
    button["macroName"] = b.macroName;
    button["launchPath"] = b.launchPath;
    button["typedText"] = b.typedText;
    list.push_back(std::move(button));
  }
  return list;
}

// A setting's value for people on one line; a list joins its entries.
std::string SettingText(const SettingField& f) {
  // Only lists are joined: members labelled Mode with value 1 and Rate with value 2 give "Mode: 1;
  // Rate: 2". Every other type, groups included, returns its own value text.
  if (f.type != SettingField::Type::List) return f.value;
  std::string text;
  for (const SettingField& m : f.members) {
    text += (text.empty() ? "" : "; ") + m.label + ": " + m.value;
  }
  return text;
}

Json SettingJson(const SettingField& f) {
  // Text stays a string and Number a number, while Flag becomes true for any nonzero number. Group
  // and List recurse into their members, as an object keyed by member key and as an array.
  switch (f.type) {
    case SettingField::Type::Text:
      return f.value;
    case SettingField::Type::Number:
      return f.number;
    case SettingField::Type::Flag:
      return f.number != 0;
    case SettingField::Type::Group: {
      Json group = Json::object();
      for (const SettingField& m : f.members) group[m.key] = SettingJson(m);
      return group;
    }
    case SettingField::Type::List: {
      Json list = Json::array();
      for (const SettingField& m : f.members) list.push_back(SettingJson(m));
      return list;
    }
  }
  // Reached only for a type value outside the enum's named cases.
  return nullptr;
}

// "Settings:" and one line per setting, a list's entries on lines of
// their own below it, values in one column.
std::string SettingsText(const std::vector<SettingField>& fields) {
  // With no fields there is no "Settings:" heading at all.
  if (fields.empty()) return {};
  std::size_t width = 0;
  // The width is the longest label plus one for its colon. For example, labels "Speed" and "DPI"
  // give 6, so "DPI:" is padded to line up with "Speed:".
  for (const SettingField& f : fields) width = std::max(width, f.label.size() + 1);
  std::string out = "Settings:\n";
  for (const SettingField& f : fields) {
    const std::string label = f.label + ":";
    if (f.type != SettingField::Type::List) {
      out += FormatText("  %-*s %s\n", static_cast<int>(width), label.c_str(), f.value.c_str());
      continue;
    }
    // A list puts its label on a line of its own and indents each member below it, outside the
    // value column.
    out += "  " + label + "\n";
    for (const SettingField& m : f.members) out += "    " + m.label + ": " + m.value + "\n";
  }
  return out;
}

}  // namespace

// Reads one profile of an offline model without writing. A missing or damaged file is shown with a
// note saying so.
int RunProfileShow(Cli& cli, const CommandArgs& args) {
  const ModelInfo* info = args.model;
  const int index = args.profile;
  DeviceLayer* layer = cli.OfflineModels();
  if (!layer) return kExitFailed;
  TDeviceModel& model = *layer->Model(*info);
  const ProfileOrigin origin = LoadProfileReadOnly(model, index);
  const ProfileView v = ViewProfile(model, index);

  if (cli.Json()) {
    Json fields = Json::array();
    // Each field appears twice in the JSON: in the fields list as one-line text, and in settings
    // under its own key as a typed value.
    for (const SettingField& f : v.fields) {
      fields.push_back({{"key", f.key}, {"label", f.label}, {"value", SettingText(f)}});
    }
    Json settings;
    settings["hex"] = HexString(v.settings);
    settings["fields"] = std::move(fields);
    for (const SettingField& f : v.fields) settings[f.key] = SettingJson(f);
    Json json;
    json["model"] = info->code;
    json["profile"] = index + 1;
    json["active"] = model.ActiveProfile == index;
    json["source"] = OriginName(origin);
    json["file"] = model.Profiles().FileName(index);
    json["name"] = v.name;
    json["linkedProgram"] = v.linkedProgram;
    json["programLink"] = v.programLinkOn;
    // The profile's own checksum and the device blocks' checksums are reported separately.
    json["checksums"] = {{"profile", v.profileChecksumValid}, {"blocks", v.blockChecksumsValid}};
    json["buttons"] = ButtonsJson(v.buttons);
    json["settings"] = std::move(settings);
    json["colour"] = {{"hex", HexString(v.colour)}};
    cli.Out(JsonText(std::move(json)));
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
    // The kind name is padded to 15 columns and the text id to three digits, so button lines line
    // up.
    out += FormatText("  %2d  %-15s text %3d", b.button, KindName(b.kind).c_str(), b.textId);
    if (!b.text.empty()) out += " (" + b.text + ")";
    if (!b.macroName.empty()) out += " macro \"" + b.macroName + "\"";
    if (b.repeatUntilNextPress) out += " repeat until next press";
    // A count of 0 or 1 prints nothing; a count of 3 prints " x3".
    if (b.repeatCount > 1) out += FormatText(" x%d", b.repeatCount);
    out += "\n";
    // A button's actions go on one indented line, each described and separated by commas.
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
  // The text output only gives the colour block's size; its bytes appear in the JSON output.
  if (!v.colour.empty()) {
    out += FormatText("Colour block: %zu bytes (profile show --json has them)\n", v.colour.size());
  }
  cli.Out(out);
  return kExitOk;
}

// ---- export ----

int RunProfileExport(Cli& cli, const CommandArgs& args) {
  const ModelInfo* info = args.model;
  const int index = args.profile;
  const std::string& path = args.operands[2];
  // A folder target is refused before any profile is loaded.
  if (FolderExists(path)) return cli.Fail(path + " is a folder");
  DeviceLayer* layer = cli.OfflineModels();
  if (!layer) return kExitFailed;
  TDeviceModel& model = *layer->Model(*info);
  const ProfileOrigin origin = LoadProfileReadOnly(model, index);
  // A damaged file refuses the export. A missing one exports the defaults, and the message below
  // says so.
  if (origin == ProfileOrigin::Damaged) {
    return cli.Fail(FormatText("profile %d of %s is damaged (%s); nothing exported", index + 1,
                               Code(*info).c_str(), model.Profiles().FileName(index).c_str()));
  }
  // The first argument is false here, while import calls TransferProfile with true to read a file
  // in.
  if (!model.TransferProfile(false, index, path)) return cli.Fail("cannot write " + path);

  if (cli.Json()) {
    Json json;
    json["model"] = info->code;
    json["profile"] = index + 1;
    json["file"] = path;
    // bytes is the layout size of the model's profile, not a count read back from the written
    // file.
    json["bytes"] = static_cast<std::int64_t>(model.Profiles().Layout().size);
    json["source"] = OriginName(origin);
    cli.Out(JsonText(std::move(json)));
  } else {
    cli.Out(FormatText("Exported profile %d of %s%s to %s\n", index + 1, Code(*info).c_str(),
                       origin == ProfileOrigin::Missing ? " (the defaults)" : "", path.c_str()));
  }
  return kExitOk;
}

// ---- changing commands ----

namespace {

// Lock, folder and devices, in that order; nullptr after the message.
TDeviceModel* BindModel(Cli& cli, const ModelInfo& info) {
  // Each step prints its own failure, so a nullptr from any of them leaves the caller only to
  // return kExitFailed.
  if (!cli.Lock() || !cli.PrepareConfigFolder()) return nullptr;
  DeviceLayer* layer = cli.Devices();
  return layer ? layer->Model(info) : nullptr;
}

// Writes the model's current profile to its device; the reason on failure.
std::optional<std::string> WriteToDevice(TDeviceModel& model, bool makeActive, bool force) {
  // A model that is not Enabled gets the unsupported-firmware text, and no write is attempted.
  if (!model.Enabled) return Cli::Text(kTextUnsupportedFirmware);
  // makeActive and force go straight to WriteAll.
  if (!model.WriteAll(makeActive, force)) return std::string("the device did not take the profile");
  return std::nullopt;
}

// bound records whether the device was attached after binding; written records whether the profile
// reached it.
struct ChangeReport {
  const ModelInfo* model;
  int index;
  bool bound;
  bool written;
};

// The JSON form drops `done` and reports only the flags. The text form appends to `done` that the
// profile was written or that no device is connected, and nothing when a connected device's active
// profile is another one.
int ReportChange(Cli& cli, const ChangeReport& r, const std::string& done) {
  if (cli.Json()) {
    Json json;
    json["model"] = r.model->code;
    json["profile"] = r.index + 1;
    json["deviceConnected"] = r.bound;
    json["writtenToDevice"] = r.written;
    cli.Out(JsonText(std::move(json)));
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
  // A failed save returns before any device write.
  if (!model.Profiles().Save(index)) {
    return cli.Fail("cannot write " + model.Profiles().FileName(index));
  }
  bool written = false;
  // Only the active profile of an attached device is sent; any other profile is only saved.
  if (bound && model.ActiveProfile == index) {
    // WriteToDevice writes the current profile, so it is pointed at the saved one first.
    model.CurrentProfile = index;
    if (const auto why = WriteToDevice(model, false, false)) {
      return cli.Fail(std::string(what) + ", but not written to the device: " + *why);
    }
    written = true;
  }
  return ReportChange(cli, {&info, index, bound, written}, done);
}

}  // namespace

// The file is read and matched against the model before the lock is taken, so a wrong file changes
// nothing.
int RunProfileImport(Cli& cli, const CommandArgs& args) {
  const ModelInfo* info = args.model;
  const int index = args.profile;
  const std::string& path = args.operands[2];
  const std::optional<Bytes> data = ReadProfileFile(cli, path);
  if (!data) return kExitFailed;
  if (const std::string why = ProfileMismatch(*info, *data, path); !why.empty()) {
    return cli.Fail(why);
  }

  TDeviceModel* model = BindModel(cli, *info);
  if (!model) return kExitFailed;
  // Attachment is read once after binding and used for both the save and the report.
  const bool bound = model->IsAttached();
  // With true, TransferProfile reads path into profile index.
  if (!model->TransferProfile(true, index, path)) {
    return cli.Fail("cannot import " + path);
  }
  // The macro store is opened only when a button of the profile holds a
  // macro.
  std::optional<MacroStore> macros;
  // The lambda opens the store on its first call and returns that same store on later calls.
  // macros keeps it alive until the command returns.
  AdoptProfileMacros(*model, index, [&]() -> MacroStore& {
    if (!macros) macros.emplace(cli.ConfigFolder());
    return *macros;
  });
  return SaveAndSend(
      cli, *model, *info, index, bound, "imported",
      FormatText("Imported %s as profile %d of %s", path.c_str(), index + 1, Code(*info).c_str()));
}

// Profiles().Default refills the slot with defaults. SaveAndSend then writes the file and, for the
// active profile of an attached device, the device too.
int RunProfileReset(Cli& cli, const CommandArgs& args) {
  const ModelInfo* info = args.model;
  const int index = args.profile;

  TDeviceModel* model = BindModel(cli, *info);
  if (!model) return kExitFailed;
  const bool bound = model->IsAttached();
  model->Profiles().Default(index);
  return SaveAndSend(
      cli, *model, *info, index, bound, "reset",
      FormatText("Profile %d of %s is back to the defaults", index + 1, Code(*info).c_str()));
}

int RunProfileActivate(Cli& cli, const CommandArgs& args) {
  const ModelInfo* info = args.model;
  const int index = args.profile;

  TDeviceModel* model = BindModel(cli, *info);
  if (!model) return kExitFailed;
  const bool bound = model->IsAttached();
  bool written = false;
  // When connected, the profile is made current and applied, then written with makeActive true.
  // When not connected, only the stored choice changes.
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
  // Both branches are judged by ActiveProfile afterwards. If it is not index, the failure names
  // the settings file as unwritten.
  if (model->ActiveProfile != index) {
    return cli.Fail("cannot write " + model->SettingsFileName());
  }
  return ReportChange(cli, {info, index, bound, written},
                      FormatText("Profile %d of %s is active", index + 1, Code(*info).c_str()));
}

// ---- check ----

int RunProfileCheck(Cli& cli, const CommandArgs& args) {
  // Needs no model argument: the file's bytes decide which model, if any, it belongs to.
  const std::string& path = args.operands[0];
  const std::optional<Bytes> data = ReadProfileFile(cli, path);
  if (!data) return kExitFailed;
  const ModelInfo* model = IdentifyProfileImage(*data);
  if (!model) {
    // When no model claims the file, the models with a matching profile size explain why: there is
    // none, there is one whose checksum fails, or there are several and no checksum fits.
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
  // The profile name is decoded as wide text from the first kProfileNameSize bytes.
  const std::string name = WideBufferText(ByteView(*data).subspan(0, kProfileNameSize));
  if (cli.Json()) {
    Json json;
    json["file"] = path;
    json["model"] = model->code;
    json["bytes"] = static_cast<std::int64_t>(data->size());
    json["name"] = name;
    cli.Out(JsonText(std::move(json)));
  } else {
    cli.Out(FormatText("%s: %s profile \"%s\" (%zu bytes)\n", path.c_str(), Code(*model).c_str(),
                       name.c_str(), data->size()));
  }
  return kExitOk;
}

// Needs an attached device, and writes that device's current profile to it with force set.
int RunApply(Cli& cli, const CommandArgs& args) {
  const ModelInfo* info = args.model;
  TDeviceModel* model = BindModel(cli, *info);
  if (!model) return kExitFailed;
  if (!model->IsAttached()) return cli.Fail(FormatText("no %s is connected", Code(*info).c_str()));
  // The current index is kept for the report.
  const int index = model->CurrentProfile;
  // Everything, not only what differs: apply is also how a device whose
  // memory is in doubt gets the host's profile back.
  if (const auto why = WriteToDevice(*model, false, true)) return cli.Fail(*why);
  // Text output reports here. JSON output goes through ReportChange with both flags true, where
  // the empty done text is not used.
  if (!cli.Json()) {
    cli.Out(FormatText("Wrote profile %d of %s to the device.\n", index + 1, Code(*info).c_str()));
    return kExitOk;
  }
  return ReportChange(cli, {info, index, true, true}, {});
}

}  // namespace velkor::cli
