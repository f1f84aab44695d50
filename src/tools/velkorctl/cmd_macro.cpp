// macro list|show|export|import|delete, over "macro.nox" in the
// configuration folder. Reading commands never write the store (the
// program would write an empty one where there is none); changing commands
// check their arguments against the stored macros before taking the lock.
#include "core/util/files.h"
#include "core/util/text.h"
#include "core/macro/macro_store.h"
#include "tools/velkorctl/commands.h"
#include "tools/velkorctl/json_writer.h"
#include "tools/velkorctl/profile_view.h"

namespace velkor::cli {

namespace {

const char* LoopName(LoopMode mode) {
  switch (mode) {
    case LoopMode::Times:
      return "times";
    case LoopMode::UntilPress:
      return "until-press";
    case LoopMode::UntilRelease:
      return "until-release";
  }
  return "times";
}

// The stored macros without writing anything: a missing store reads as
// empty; a damaged one is a failure (message printed).
bool ReadStore(Cli& cli, MacroStore& store) {
  const std::string path = store.storePath();
  if (!FileExists(path)) return true;
  const std::optional<Bytes> data = ReadWholeFile(path, macro_files::kStoreFileSize + 1);
  if (data && store.LoadMacrosFromBytes(*data)) return true;
  cli.Fail(path + " is damaged (the program will keep it aside as " + path +
           ".bad and start an empty store)");
  return false;
}

int FindByName(Cli& cli, const MacroStore& store, const std::string& name) {
  const int index = store.FindMacroByName(Utf16FromUtf8(name));
  if (index < 0) cli.Fail("no macro named \"" + name + "\"");
  return index;
}

void WriteMacroJson(JsonWriter& json, const AssignmentRecord& record) {
  const FunctionRecord& f = record.Function;
  json.BeginObject()
      .Member("name", Utf8FromUtf16(MacroName(record)))
      .Member("loop", LoopName(LoopModeOf(record)))
      .Member("playCount", static_cast<int>(PlayCount(record)))
      .Member("fixedDelayMs", static_cast<std::int64_t>(FixedDelayMs(record)))
      .Member("recordFlags", static_cast<int>(RecordFlags(record)))
      .Member("kind", static_cast<int>(f.kind()))
      .Member("repeatCount", static_cast<int>(f.RepeatCount))
      .Member("repeatUntilNextPress", f.repeatUntilNextPress());
  json.Key("actions").BeginArray();
  for (std::size_t i = 0; i < f.validActions(); ++i) {
    json.BeginObject()
        .Member("word", FormatText("%04X", f.Actions[i]))
        .Member("text", DescribeAction(f.Actions[i]))
        .EndObject();
  }
  json.EndArray().EndObject();
}

int List(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) || !OperandCount(cli, args, 0, "macro list")) {
    return kExitUsage;
  }
  MacroStore store(cli.ConfigFolder());
  if (!ReadStore(cli, store)) return kExitFailed;
  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject().Key("macros").BeginArray();
    for (int i = 0; i < store.count(); ++i) {
      const AssignmentRecord& r = store.slot(i);
      json.BeginObject()
          .Member("index", i + 1)
          .Member("name", Utf8FromUtf16(store.name(i)))
          .Member("actions", static_cast<int>(r.Function.validActions()))
          .Member("loop", LoopName(LoopModeOf(r)))
          .Member("playCount", static_cast<int>(PlayCount(r)))
          .EndObject();
    }
    json.EndArray().EndObject();
    cli.Out(json.Text());
    return kExitOk;
  }
  if (store.count() == 0) {
    cli.Out("No macros.\n");
    return kExitOk;
  }
  std::string out;
  for (int i = 0; i < store.count(); ++i) {
    const AssignmentRecord& r = store.slot(i);
    out += FormatText("%3d  %-16s %3zu actions, loop %s, play %d\n", i + 1,
                      Utf8FromUtf16(store.name(i)).c_str(), r.Function.validActions(),
                      LoopName(LoopModeOf(r)), PlayCount(r));
  }
  cli.Out(out);
  return kExitOk;
}

int Show(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) || !OperandCount(cli, args, 1, "macro show NAME")) {
    return kExitUsage;
  }
  MacroStore store(cli.ConfigFolder());
  if (!ReadStore(cli, store)) return kExitFailed;
  const int index = FindByName(cli, store, args.operands[0]);
  if (index < 0) return kExitFailed;
  const AssignmentRecord& r = store.slot(index);
  if (cli.Json()) {
    JsonWriter json;
    WriteMacroJson(json, r);
    cli.Out(json.Text());
    return kExitOk;
  }
  const FunctionRecord& f = r.Function;
  std::string out = "Name:        " + Utf8FromUtf16(MacroName(r)) + "\n";
  out += FormatText("Loop:        %s, play count %d\n", LoopName(LoopModeOf(r)), PlayCount(r));
  out += FormatText("Fixed delay: %d ms\n", static_cast<int>(FixedDelayMs(r)));
  out += FormatText("Actions:     %zu\n", f.validActions());
  for (std::size_t i = 0; i < f.validActions(); ++i) {
    out +=
        FormatText("  %3zu  %04X  %s\n", i + 1, f.Actions[i], DescribeAction(f.Actions[i]).c_str());
  }
  cli.Out(out);
  return kExitOk;
}

int Export(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) ||
      !OperandCount(cli, args, 2, "macro export NAME FILE")) {
    return kExitUsage;
  }
  const std::string& path = args.operands[1];
  if (FolderExists(path)) return cli.Fail(path + " is a folder");
  MacroStore store(cli.ConfigFolder());
  if (!ReadStore(cli, store)) return kExitFailed;
  const int index = FindByName(cli, store, args.operands[0]);
  if (index < 0) return kExitFailed;
  // The stored record with its own options (the window's export would
  // carry the editor's current options instead).
  if (!WriteFileAtomic(path, EncodeMacroExport(store.slot(index)), FileAccess::Shared)) {
    return cli.Fail("cannot write " + path);
  }
  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject().Member("name", args.operands[0]).Member("file", path).EndObject();
    cli.Out(json.Text());
  } else {
    cli.Out("Exported macro \"" + args.operands[0] + "\" to " + path + "\n");
  }
  return kExitOk;
}

int Import(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) || !OperandCount(cli, args, 1, "macro import FILE")) {
    return kExitUsage;
  }
  const std::string& path = args.operands[0];
  if (FolderExists(path)) return cli.Fail(path + " is a folder, not a macro file");
  const std::optional<Bytes> data = ReadWholeFile(path, macro_files::kExportFileSize + 1);
  if (!data) return cli.Fail("cannot read " + path);
  if (!DecodeMacroExport(*data)) {
    return cli.Fail(
        FormatText("%s is not a macro file (a macro file has %zu bytes and a "
                   "checksum)",
                   path.c_str(), macro_files::kExportFileSize));
  }
  {
    MacroStore current(cli.ConfigFolder());
    if (!ReadStore(cli, current)) return kExitFailed;
    if (current.full()) return cli.Fail("the macro store is full (100 macros)");
  }
  if (!cli.Lock() || !cli.PrepareConfigFolder()) return kExitFailed;
  MacroStore store(cli.ConfigFolder());
  store.LoadMacros(false);
  const int index = store.ImportMacroFromBytes(*data);
  if (index < 0) return cli.Fail("the macro could not be added (store full or no free name)");
  if (!store.SaveMacros()) return cli.Fail("cannot write " + store.storePath());
  const std::string name = Utf8FromUtf16(store.name(index));
  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject().Member("name", name).Member("index", index + 1).EndObject();
    cli.Out(json.Text());
  } else {
    cli.Out("Imported " + path + " as macro \"" + name + "\"\n");
  }
  return kExitOk;
}

int Delete(Cli& cli, Words words) {
  CommandArgs args;
  if (!CommandOptions(cli, words, {}, args) || !OperandCount(cli, args, 1, "macro delete NAME")) {
    return kExitUsage;
  }
  const std::string& name = args.operands[0];
  {
    MacroStore current(cli.ConfigFolder());
    if (!ReadStore(cli, current) || FindByName(cli, current, name) < 0) return kExitFailed;
  }
  if (!cli.Lock()) return kExitFailed;
  MacroStore store(cli.ConfigFolder());
  store.LoadMacros(false);
  const int index = FindByName(cli, store, name);
  if (index < 0) return kExitFailed;
  if (!store.DeleteMacro(index) || !store.SaveMacros()) {
    return cli.Fail("cannot write " + store.storePath());
  }
  if (cli.Json()) {
    JsonWriter json;
    json.BeginObject().Member("deleted", name).Member("remaining", store.count()).EndObject();
    cli.Out(json.Text());
  } else {
    cli.Out("Deleted macro \"" + name + "\"\n");
  }
  return kExitOk;
}

}  // namespace

int RunMacro(Cli& cli, Words words) {
  if (words.empty()) {
    return cli.Usage("macro needs a subcommand (list, show, export, import, delete)");
  }
  const std::string& sub = words[0];
  const Words rest = words.subspan(1);
  if (sub == "list") return List(cli, rest);
  if (sub == "show") return Show(cli, rest);
  if (sub == "export") return Export(cli, rest);
  if (sub == "import") return Import(cli, rest);
  if (sub == "delete") return Delete(cli, rest);
  return cli.Usage("unknown macro subcommand \"" + sub + "\"");
}

}  // namespace velkor::cli
