/*
 * Keeps a fixed array of macro slots with a live count, a separate edit record and a selected
 * index, and moves records between them. Select and SelectIntoEditRecord copy a slot into the edit
 * record, and the StoreEditRecord family copies it back. The add, delete, rename and naming
 * operations change slots and the count. LoadMacros reads the file through ReadMacros and
 * LoadMacrosFromBytes, sets a damaged file aside and rewrites an empty store, while SaveMacros
 * writes the encoded image. Changes to names, order or count reach an optional listener through
 * ListChanged, and the adoption paths reload the store first and end with RequestRefresh.
 */
#include "core/macro/macro_store.h"

#include <algorithm>
#include <utility>

#include "core/util/files.h"

namespace velkor {

namespace F = macro_files;
namespace M = macro_layout;

// The folder gets a trailing slash so storePath can append the file name directly; the edit record
// starts as a fresh macro record.
MacroStore::MacroStore(std::string configFolder)
    : folder_(WithTrailingSlash(configFolder)), edit_(NewMacroRecord()) {}

std::string MacroStore::storePath() const { return folder_ + F::kStoreFileName; }

// ---- Store file ----

MacroLoadResult MacroStore::LoadMacros(bool fillList) {
  // Cleared first so damagedStoreBackup reports only a backup made by this load.
  damaged_backup_.clear();
  const MacroLoadResult result = ReadMacros();
  if (result == MacroLoadResult::Damaged) {
    damaged_backup_ = KeepDamagedStore();
    // A damaged file that could not be set aside is not overwritten here.
    if (!damaged_backup_.empty()) SaveMacros();
  } else if (result == MacroLoadResult::Missing) {
    // A missing file is replaced by the empty store now in memory, so the next read finds a valid
    // file; the result still says Missing.
    SaveMacros();
  }
  if (fillList) {
    for (int i = 0; i < store_.count; ++i) {
      // Only slots below the count are touched; slots past it keep whatever bytes they had.
      writeU16le(store_.records[static_cast<std::size_t>(i)].MacroHeader, M::kName + 30, 0);
    }
    // The list is refilled from scratch, so no line stays selected; without fillList the selection
    // survives only while it is still below the new count.
    selected_ = -1;
    ListChanged();
  } else if (!Valid(selected_)) {
    selected_ = -1;
  }
  return result;
}

MacroLoadResult MacroStore::ReadMacros() {
  const std::string path = storePath();
  // One byte more than a store lets a longer file be read and refused
  // without reading all of it.
  const std::optional<Bytes> data = ReadWholeFile(path, F::kStoreFileSize + 1);
  // An unreadable file gives an empty view, which fails to decode; FileExists then decides, so a
  // file that exists but cannot be read counts as Damaged.
  if (LoadMacrosFromBytes(data ? ByteView(*data) : ByteView())) return MacroLoadResult::Loaded;
  return FileExists(path) ? MacroLoadResult::Damaged : MacroLoadResult::Missing;
}

bool MacroStore::LoadMacrosFromBytes(ByteView data) {
  if (auto loaded = DecodeMacroStore(data)) {
    // The store is replaced wholesale; the edit record and selection are left as they are.
    store_ = *loaded;
    return true;
  }
  // A default MacroSlots replaces everything, so a failed decode never leaves part of an old store
  // behind.
  store_ = MacroSlots{};
  return false;
}

std::string MacroStore::KeepDamagedStore() const {
  const std::string path = storePath();
  constexpr int kBackups = 9;
  // Tries ".bad", ".bad2" .. ".bad9" in order: with ".bad" and ".bad2" present, the first free
  // name is ".bad3". Both files and folders count as taken.
  for (int i = 1; i <= kBackups; ++i) {
    const std::string suffix = i == 1 ? ".bad" : ".bad" + std::to_string(i);
    if (i < kBackups && (FileExists(path + suffix) || FolderExists(path + suffix))) continue;
    // With every name taken, the newest backup is replaced; the older ones stay.
    return KeepAside(path, suffix) ? path + suffix : std::string();
  }
  return {};
}

bool MacroStore::SaveMacros() {
  // The folder is created first so the first save into a new configuration folder can succeed.
  MakeFolders(folder_);
  return WriteFileAtomic(storePath(), StoreImage());
}

// ---- Contents ----

const AssignmentRecord& MacroStore::slot(int index) const {
  // Out-of-range indexes are pulled into 0..99 (-1 gives slot 0, 150 gives slot 99), so a
  // reference is always returned; name() guards with Valid itself.
  const auto i = static_cast<std::size_t>(std::clamp(index, 0, F::kMaxMacros - 1));
  return store_.records[i];
}

WideText MacroStore::name(int index) const {
  return Valid(index) ? MacroName(slot(index)) : WideText();
}

std::vector<WideText> MacroStore::names() const {
  std::vector<WideText> out;
  out.reserve(static_cast<std::size_t>(store_.count));
  for (int i = 0; i < store_.count; ++i) out.push_back(name(i));
  return out;
}

// A linear scan over live slots only; with duplicate names the lowest index wins.
int MacroStore::FindMacroByName(std::u16string_view wanted) const {
  for (int i = 0; i < store_.count; ++i) {
    if (MacroNameEquals(slot(i), wanted)) return i;
  }
  return -1;
}

int MacroStore::FindMacroByActions(const FunctionRecord& function, int from) const {
  // A negative start is treated as 0; AdoptProfileMacro passes the index of a name hit so only
  // that macro and later ones are compared.
  for (int i = std::max(from, 0); i < store_.count; ++i) {
    if (SameActions(slot(i).Function, function)) return i;
  }
  return -1;
}

std::optional<WideText> MacroStore::FirstUnusedName(std::string_view prefix,
                                                    std::string_view suffix, int first,
                                                    int last) const {
  // Five-digit zero padding: prefix "Copy-" and n = 7 give "Copy-00007". Each candidate costs one
  // full name scan, and nullopt comes back when first > last or every candidate is taken.
  for (int n = first; n <= last; ++n) {
    WideText candidate =
        Utf16FromUtf8(std::string(prefix) + FormatText("%05d", n) + std::string(suffix));
    if (FindMacroByName(candidate) < 0) return candidate;
  }
  return std::nullopt;
}

// ---- Edit record and selection ----

void MacroStore::Select(int index) {
  // An invalid index becomes -1, which loads a fresh record into the edit record.
  selected_ = Valid(index) ? index : -1;
  SelectIntoEditRecord(selected_);
}

void MacroStore::SelectIntoEditRecord(int index) {
  if (!Valid(index)) {
    edit_ = NewMacroRecord();
    return;
  }
  // The option bytes from kOptions to the header end are saved before the slot is copied and then
  // written back, so editor options survive switching macros.
  const auto options = edit_.MacroHeader;
  edit_ = slot(index);
  std::copy(options.begin() + M::kOptions, options.end(), edit_.MacroHeader.begin() + M::kOptions);
}

bool MacroStore::StoreEditRecord(int index) {
  if (!Valid(index)) return false;
  // The whole edit record, options included, replaces the slot; listeners hear of it even when the
  // name did not change.
  store_.records[static_cast<std::size_t>(index)] = edit_;
  ListChanged();
  return true;
}

bool MacroStore::StoreEditRecordAs(int index, std::u16string_view newName) {
  // Empty names are refused so this path never creates an unnamed slot; AddMacro calls
  // StoreEditRecord directly when it wants one.
  if (!Valid(index) || newName.empty()) return false;
  SetMacroName(edit_, newName);
  return StoreEditRecord(index);
}

bool MacroStore::StoreActions(std::span<const std::uint16_t> actions, int playCount) {
  // Both checks come before any change, so a refused call leaves the edit record as it was.
  if (actions.size() > record_layout::kMaxActions || !Valid(selected_)) return false;
  FunctionRecord& f = edit_.Function;
  std::copy(actions.begin(), actions.end(), f.Actions.begin());
  f.ActionCount = static_cast<std::uint8_t>(actions.size());
  // Out-of-range counts are clamped: 300 becomes 255 and -5 becomes 0.
  SetPlayCount(edit_, static_cast<std::uint8_t>(std::clamp(playCount, 0, 255)));
  // The loop mode is written after the play count so the function record carries both before it is
  // stored.
  WriteLoopModeToFunction(edit_);
  return StoreEditRecord(selected_);
}

// ---- Operations ----

int MacroStore::AddMacro(std::u16string_view newName) {
  if (full()) return -1;
  edit_ = NewMacroRecord();
  // The count grows before storing so Valid accepts the new index, and it is rolled back if the
  // store is refused.
  const int index = store_.count++;
  const bool stored = newName.empty() ? StoreEditRecord(index) : StoreEditRecordAs(index, newName);
  if (!stored) {
    --store_.count;
    return -1;
  }
  return index;
}

int MacroStore::AddMacroFromRecord(std::u16string_view newName, const AssignmentRecord& record) {
  if (full()) return -1;
  AssignmentRecord made = NewMacroRecord();
  made.Function = record.Function;
  // The template's "Times, 1" would turn a macro that repeats until the next
  // press (or while held) into one that plays once as soon as the editor
  // stores it again.
  ReadLoopModeFromFunction(made);
  SetMacroName(made, newName);
  const int index = store_.count++;
  // Written directly, without ListChanged; the adoption callers save and request a refresh
  // themselves.
  store_.records[static_cast<std::size_t>(index)] = made;
  return index;
}

bool MacroStore::DeleteMacro(int index) {
  if (!Valid(index)) return false;
  // Later slots shift down by one: with count 5, deleting 1 moves slots 2..4 to 1..3, the count
  // becomes 4 and slot 4 keeps its old bytes.
  const auto at = store_.records.begin() + index;
  std::copy(at + 1, store_.records.begin() + store_.count, at);
  --store_.count;
  // A selection on the removed last line moves to the new last line; an empty list gives -1, and
  // -1 stays -1.
  if (selected_ >= store_.count) selected_ = store_.count - 1;
  // The edit record is reloaded even when the selected index is unchanged, because a different
  // macro may now sit on that line.
  SelectIntoEditRecord(selected_);
  ListChanged();
  return true;
}

bool MacroStore::RenameMacro(int index, std::u16string_view newName, bool alsoEditRecord) {
  if (!Valid(index) || newName.empty()) return false;
  // The edit record is renamed only on request, so otherwise the editor's unsaved record keeps its
  // old name.
  SetMacroName(store_.records[static_cast<std::size_t>(index)], newName);
  if (alsoEditRecord) SetMacroName(edit_, newName);
  ListChanged();
  return true;
}

bool MacroStore::NameUnnamedMacros(bool all) {
  const int first = all ? 0 : selected_;
  const int last = all ? store_.count - 1 : selected_;
  // Checked after first and last are set, so a missing selection returns before the loop can use
  // -1; with all and an empty store the loop never runs.
  if (!all && !Valid(selected_)) return false;
  bool named = false;
  int number = 0;  // numbers go on from line to line within one pass
  for (int line = first; line <= last; ++line) {
    // Whether a name is empty, without building it: a full store is a
    // hundred names on every pass.
    if (!MacroNameEquals(slot(line), u"")) continue;
    // Pre-increment makes "New-00001" the first candidate. Example: slots 0 and 2 unnamed and slot
    // 1 named "New-00001" give slot 0 "New-00002" and slot 2 "New-00003".
    while (number < F::kMaxMacros) {
      const WideText candidate = Utf16FromUtf8(FormatText("New-%05d", ++number));
      if (FindMacroByName(candidate) >= 0) continue;
      SetMacroName(store_.records[static_cast<std::size_t>(line)], candidate);
      // Keeps the edit record's name in step when the selected line is the one named.
      if (line == selected_) SetMacroName(edit_, candidate);
      named = true;
      break;
    }
  }
  if (named) ListChanged();
  return named;
}

int MacroStore::NewMacro(std::u16string_view fieldName) {
  // The four cases: a free name either fills the first unnamed slot with a fresh record or appends
  // a named macro. A taken name gives the first unnamed slot untouched or appends an unnamed
  // macro.
  const int unnamed = FindMacroByName(u"");
  int index = -1;
  if (FindMacroByName(fieldName) < 0) {
    if (unnamed >= 0) {
      edit_ = NewMacroRecord();
      if (StoreEditRecordAs(unnamed, fieldName)) index = unnamed;
    } else {
      index = AddMacro(fieldName);
    }
  } else {
    index = unnamed >= 0 ? unnamed : AddMacro(u"");
  }
  // Select loads the chosen slot into the edit record while keeping the editor's options.
  if (index >= 0) Select(index);
  return index;
}

int MacroStore::CopyMacro() {
  // Taken before AddMacro, which replaces the edit record with a fresh one.
  const AssignmentRecord copy = edit_;
  // The name is found before adding, so running out of names leaves no stray unnamed slot.
  const std::optional<WideText> copyName = FirstUnusedName("Copy-", "", 0, 99);
  if (!copyName) return -1;
  const int index = AddMacro(u"");
  if (index < 0) return -1;
  edit_ = copy;
  // Overwrites the blank record AddMacro stored with the copy under its new name.
  StoreEditRecordAs(index, *copyName);
  Select(index);
  return index;
}

void MacroStore::AdoptAssignedMacro(AssignmentRecord& record) {
  if (record.Function.ActionCount == 0) return;
  // Reloads from the file, so any unsaved in-memory changes are replaced before the comparison;
  // the selection survives if still valid.
  LoadMacros(false);
  // Clears the name and the options up to and including the loop-until-release byte before the
  // adoption defaults are set.
  std::fill_n(record.MacroHeader.begin(), M::kLoopUntilRelease + 1, std::uint8_t{0});
  SetRecordFlags(record, M::kRecordDelays | M::kRecordAfter);
  SetFixedDelayMs(record, M::kDefaultFixedDelayMs);
  ReadLoopModeFromFunction(record);

  // Matched by actions, not by name, since the record's name was just cleared; a hit gives the
  // record the stored macro's name.
  const int found = FindMacroByActions(record.Function, 0);
  if (found >= 0) {
    CopyMacroName(slot(found), record);
  } else if (const auto adoptedName = FirstUnusedName("[", "]", 0, 99)) {
    const int index = AddMacroFromRecord(*adoptedName, record);
    if (index >= 0) {
      // The name is read back from the slot so the record carries exactly the name as stored.
      CopyMacroName(slot(index), record);
      SaveMacros();
    }
  }
  // Requested on every path past the ActionCount check, even when nothing was added.
  RequestRefresh();
}

void MacroStore::AdoptProfileMacro(AssignmentRecord& record) {
  if (record.Function.ActionCount == 0) return;
  LoadMacros(false);
  const WideText own = MacroName(record);
  std::optional<WideText> addAs;
  const int named = FindMacroByName(own);
  if (named < 0) {
    addAs = own;
  } else {
    const int same = FindMacroByActions(record.Function, named);
    // The macro already under this name holds the same actions, so neither store nor record
    // changes.
    if (same == named) return;
    for (int n = 1; n <= F::kMaxMacros; ++n) {
      // Walks "name#1", "name#2", ...: the first free one is used to add the macro, and the walk
      // stops without adding once a collision name already holds the matching actions.
      WideText candidate = CollisionName(own, n);
      const int holder = FindMacroByName(candidate);
      if (holder < 0) {
        addAs = std::move(candidate);
        break;
      }
      if (holder == same) break;
    }
    if (!addAs) {
      // No name was added: either a collision name already holds the actions, or every collision
      // name is taken; in the latter case, without any matching macro, the record keeps its own
      // name.
      if (same >= 0) CopyMacroName(slot(same), record);
      return;
    }
  }
  const int index = AddMacroFromRecord(*addAs, record);
  if (index < 0) return;
  AssignmentRecord& added = store_.records[static_cast<std::size_t>(index)];
  // The stored name is copied into the record first, so the header copied next carries that name;
  // in the opposite order the store would get the profile's unshortened name.
  CopyMacroName(added, record);
  added.MacroHeader = record.MacroHeader;  // name and the profile's own options
  SaveMacros();
  RequestRefresh();
}

bool MacroStore::ExportMacro(const std::string& path) const {
  return WriteFileAtomic(path, ExportBytes(), FileAccess::Shared);
}

int MacroStore::ImportMacro(const std::string& path) {
  if (full()) return -1;
  // The full check comes before reading, so no file is read when nothing could be added.
  const std::optional<Bytes> data = ReadWholeFile(path, F::kExportFileSize + 1);
  return data ? ImportMacroFromBytes(*data) : -1;
}

int MacroStore::ImportMacroFromBytes(ByteView data) {
  if (full()) return -1;
  const std::optional<AssignmentRecord> file = DecodeMacroExport(data);
  if (!file) return -1;
  const WideText wanted = MacroName(*file);
  WideText candidate = wanted;
  // Appends "#1", "#2", ... until a name is free: with "Fire" and "Fire#1" taken, the result is
  // "Fire#2". At most count suffixes are tried, and the next check refuses the import if the last
  // one is still taken.
  for (int n = 1; n <= store_.count && FindMacroByName(candidate) >= 0; ++n) {
    candidate = CollisionName(wanted, n);
  }
  if (FindMacroByName(candidate) >= 0) return -1;

  // The first unnamed slot is reused before the store grows.
  int index = FindMacroByName(u"");
  if (index < 0) {
    if (full()) return -1;
    index = store_.count++;
  }
  AssignmentRecord made;
  made.Function = file->Function;
  // The options come from the current edit record, not from the file.
  std::copy(edit_.MacroHeader.begin() + M::kOptions, edit_.MacroHeader.end(),
            made.MacroHeader.begin() + M::kOptions);
  SetMacroName(made, candidate);
  store_.records[static_cast<std::size_t>(index)] = made;
  // Also names any other unnamed slots, so the list holds no blank lines after an import.
  NameUnnamedMacros(true);
  Select(index);
  // Sent even when NameUnnamedMacros already notified, because the imported name itself changed
  // the list.
  ListChanged();
  return index;
}

void MacroStore::ListChanged() {
  // Without a listener, changes happen silently.
  if (listener_) listener_->MacroListChanged();
}

void MacroStore::RequestRefresh() {
  if (listener_) listener_->RefreshMacroLists(true);
}

}  // namespace velkor
