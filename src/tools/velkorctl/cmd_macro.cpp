// macro list|show|export|import|delete, over "macro.nox" in the
// configuration folder. Reading commands never write the store (the
// program would write an empty one where there is none) and report a
// damaged one; changing commands check their arguments against the stored
// macros before taking the lock, and then keep a damaged store aside as
// the program does when it loads it.
#include "core/device/profile_view.h"
#include "core/macro/macro_store.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "tools/velkorctl/commands.h"
#include "tools/velkorctl/json_output.h"

namespace velkor::cli {

namespace {

// Falls back to "times" for any value outside the three named modes, so the loop field is never
// empty.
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
  // Only Damaged fails. A missing store reads as empty and the command goes on.
  if (store.ReadMacros() != MacroLoadResult::Damaged) return true;
  const std::string path = store.storePath();
  // The message names both the store and the .bad path that a changing command will move it to.
  cli.Fail(path + " is damaged (macro import or delete, or the program, will keep it aside as " +
           path + ".bad and start an empty store)");
  return false;
}

// Looks the name up in its UTF-16 form. On a miss it prints the failure itself and returns the
// negative index, so callers only return kExitFailed.
int FindByName(Cli& cli, const MacroStore& store, const std::string& name) {
  const int index = store.FindMacroByName(Utf16FromUtf8(name));
  if (index < 0) cli.Fail("no macro named \"" + name + "\"");
  return index;
}

// Each of the validActions() actions appears as its raw 16-bit word in four hex digits and as
// DescribeAction's text.
Json MacroJson(const AssignmentRecord& record) {
  const FunctionRecord& f = record.Function;
  Json actions = Json::array();
  for (std::size_t i = 0; i < f.validActions(); ++i) {
    actions.push_back(
        {{"word", FormatText("%04X", f.Actions[i])}, {"text", DescribeAction(f.Actions[i])}});
  }
  Json json;
  json["name"] = Utf8FromUtf16(MacroName(record));
  json["loop"] = LoopName(LoopModeOf(record));
  json["playCount"] = static_cast<int>(PlayCount(record));
  json["fixedDelayMs"] = static_cast<std::int64_t>(FixedDelayMs(record));
  json["recordFlags"] = static_cast<int>(RecordFlags(record));
  json["kind"] = static_cast<int>(f.kind());
  json["repeatCount"] = static_cast<int>(f.RepeatCount);
  json["repeatUntilNextPress"] = f.repeatUntilNextPress();
  json["actions"] = std::move(actions);
  return json;
}

}  // namespace

int RunMacroList(Cli& cli, const CommandArgs&) {
  MacroStore store(cli.ConfigFolder());
  if (!ReadStore(cli, store)) return kExitFailed;
  if (cli.Json()) {
    Json macros = Json::array();
    for (int i = 0; i < store.count(); ++i) {
      const AssignmentRecord& r = store.slot(i);
      Json macro;
      // Macros are numbered from 1 in the output, while the store's own index is i.
      macro["index"] = i + 1;
      macro["name"] = Utf8FromUtf16(store.name(i));
      macro["actions"] = static_cast<int>(r.Function.validActions());
      macro["loop"] = LoopName(LoopModeOf(r));
      macro["playCount"] = static_cast<int>(PlayCount(r));
      macros.push_back(std::move(macro));
    }
    cli.Out(JsonText({{"macros", std::move(macros)}}));
    return kExitOk;
  }
  // Only the text output has a separate empty message; the JSON output gives an empty array.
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

int RunMacroShow(Cli& cli, const CommandArgs& args) {
  MacroStore store(cli.ConfigFolder());
  if (!ReadStore(cli, store)) return kExitFailed;
  // operands[0] is the macro name as typed, which FindByName matches in the store.
  const int index = FindByName(cli, store, args.operands[0]);
  if (index < 0) return kExitFailed;
  const AssignmentRecord& r = store.slot(index);
  if (cli.Json()) {
    cli.Out(JsonText(MacroJson(r)));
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

int RunMacroExport(Cli& cli, const CommandArgs& args) {
  const std::string& path = args.operands[1];
  // The target is checked before the store is read, so a folder path fails without reading
  // anything.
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
    cli.Out(JsonText({{"name", args.operands[0]}, {"file", path}}));
  } else {
    cli.Out("Exported macro \"" + args.operands[0] + "\" to " + path + "\n");
  }
  return kExitOk;
}

int RunMacroImport(Cli& cli, const CommandArgs& args) {
  const std::string& path = args.operands[0];
  if (FolderExists(path)) return cli.Fail(path + " is a folder, not a macro file");
  // Reads at most one byte more than an export file's size. DecodeMacroExport then decides whether
  // the bytes are a macro file.
  const std::optional<Bytes> data = ReadWholeFile(path, macro_files::kExportFileSize + 1);
  if (!data) return cli.Fail("cannot read " + path);
  // The file is checked before the store is opened or the lock taken, so a bad file changes
  // nothing.
  if (!DecodeMacroExport(*data)) {
    return cli.Fail(
        FormatText("%s is not a macro file (a macro file has %zu bytes and a "
                   "checksum)",
                   path.c_str(), macro_files::kExportFileSize));
  }
  {
    // A damaged store is kept aside below: the macro goes into a new one.
    MacroStore current(cli.ConfigFolder());
    // Only a store that loaded can count as full; a missing or damaged one leaves room, since the
    // macro then goes into a fresh store. The enclosing block ends this reader before the lock is
    // taken.
    if (current.ReadMacros() == MacroLoadResult::Loaded && current.full()) {
      return cli.Fail("the macro store is full (100 macros)");
    }
  }
  // The steps run as lock, then folder, then RecoverMacroStore, which sets a damaged store aside
  // as the ReadStore message says. Each step prints its own failure.
  if (!cli.Lock() || !cli.PrepareConfigFolder() || !cli.RecoverMacroStore()) return kExitFailed;
  MacroStore store(cli.ConfigFolder());
  store.LoadMacros(false);
  // Gives the new macro's index, or a negative value when it could not be added.
  const int index = store.ImportMacroFromBytes(*data);
  if (index < 0) return cli.Fail("the macro could not be added (store full or no free name)");
  // The store is written only after the import has succeeded in memory.
  if (!store.SaveMacros()) return cli.Fail("cannot write " + store.storePath());
  const std::string name = Utf8FromUtf16(store.name(index));
  if (cli.Json()) {
    // The name is read back from the store at the new index and reported with a 1-based index.
    cli.Out(JsonText({{"name", name}, {"index", index + 1}}));
  } else {
    cli.Out("Imported " + path + " as macro \"" + name + "\"\n");
  }
  return kExitOk;
}

int RunMacroDelete(Cli& cli, const CommandArgs& args) {
  const std::string& name = args.operands[0];
  {
    // A damaged store is kept aside below; the name is looked for in the
    // new one, and not found.
    MacroStore current(cli.ConfigFolder());
    // When the store is not damaged, an unknown name fails here, before the lock. A damaged store
    // skips this check.
    if (current.ReadMacros() != MacroLoadResult::Damaged && FindByName(cli, current, name) < 0) {
      return kExitFailed;
    }
  }
  // After recovery the name is looked up again under the lock, because the reader above is gone.
  if (!cli.Lock() || !cli.RecoverMacroStore()) return kExitFailed;
  MacroStore store(cli.ConfigFolder());
  store.LoadMacros(false);
  const int index = FindByName(cli, store, name);
  if (index < 0) return kExitFailed;
  // SaveMacros runs only when DeleteMacro succeeded. Either failure gives the same write message.
  if (!store.DeleteMacro(index) || !store.SaveMacros()) {
    return cli.Fail("cannot write " + store.storePath());
  }
  if (cli.Json()) {
    // remaining is the macro count after the delete.
    cli.Out(JsonText({{"deleted", name}, {"remaining", store.count()}}));
  } else {
    cli.Out("Deleted macro \"" + name + "\"\n");
  }
  return kExitOk;
}

}  // namespace velkor::cli
