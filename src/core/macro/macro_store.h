// The user's macros: up to 100 named records kept in "macro.nox" in the
// configuration folder, the edit record that the macro editor works on, and
// the operations the editor and the device adoption drive.
//
// Names compare as exact UTF-16 strings (case-sensitive); the empty name
// marks a slot still to be named, and two empty names are equal, so
// FindMacroByName(u"") finds the first unnamed macro.
//
// Only SaveMacros and the adoptions that add a macro write the store file;
// every other change stays in memory until the editor saves, and the next
// LoadMacros brings the file's state back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/macro/macro_files.h"
#include "core/macro/macro_record.h"
#include "core/records/function_record.h"
#include "core/util/bytes.h"
#include "core/util/text.h"

namespace velkor {

// What the macro editor window hears from the store. Both calls arrive on
// the thread that drives the store.
class MacroStoreListener {
 public:
  virtual ~MacroStoreListener() = default;
  // Names, order or count changed, or the edit record took a new name: the
  // macro list, the chooser menu and the name field are refilled.
  virtual void MacroListChanged() = 0;
  // An adoption looked at the store: a running editor reloads its lists
  // (when it is visible, or as soon as it shows).
  virtual void RefreshMacroLists(bool fromAdoption) = 0;
};

enum class MacroLoadResult : std::uint8_t {
  Loaded,   // the file was valid
  Missing,  // there was no file: an empty store was written
  Damaged,  // the file was invalid: it was set aside and an empty store written
};

class MacroStore {
 public:
  // `configFolder` holds "macro.nox"; it is created by the first save.
  explicit MacroStore(std::string configFolder);

  void SetListener(MacroStoreListener* listener) { listener_ = listener; }

  // ---- Store file ----

  std::string storePath() const;

  // Reads the store file. A missing or invalid file (wrong size, count above
  // 100, wrong checksum) leaves an empty store, which is written at once so
  // the folder always holds a valid file. An invalid file is first renamed
  // aside ("macro.nox.bad", or ".bad2" .. ".bad9" when older ones exist), so
  // macros in a damaged file are never lost silently; when it cannot be set
  // aside it is left in place and nothing is written. `fillList` refills
  // the editor's list (listener) and clears the unit at byte 30 of every
  // macro's name so that a name is always terminated.
  MacroLoadResult LoadMacros(bool fillList);
  // The reading half of LoadMacros: takes the file when it is valid and
  // otherwise empties the store, but writes and renames nothing, for those
  // who only look at the macros.
  MacroLoadResult ReadMacros();
  // The backup written by the last LoadMacros; empty when there was none.
  const std::string& damagedStoreBackup() const { return damaged_backup_; }

  // The in-memory part of LoadMacros: takes a store image when it is valid
  // (true); otherwise empties the store (all slots zero) and returns false.
  // Touches no file.
  bool LoadMacrosFromBytes(ByteView data);

  // Writes the 30004-byte image (atomically: a failed write keeps the old
  // file), creating the configuration folder first. False on failure.
  bool SaveMacros();
  Bytes StoreImage() const { return EncodeMacroStore(store_); }

  // ---- Contents ----

  int count() const { return store_.count; }
  bool full() const { return store_.count >= macro_files::kMaxMacros; }
  // Slot 0..99, including slots past the count (stale contents).
  const AssignmentRecord& slot(int index) const;
  // Name of macro `index`; empty outside 0..count-1.
  WideText name(int index) const;
  // The editor's list lines: one name per macro, in order.
  std::vector<WideText> names() const;

  // First macro named `name`; -1 when none.
  int FindMacroByName(std::u16string_view name) const;
  // First macro at or after max(from, 0) with the same actions (SameActions);
  // -1 when none.
  int FindMacroByActions(const FunctionRecord& function, int from) const;

  // ---- Edit record and selection ----

  AssignmentRecord& editRecord() { return edit_; }
  const AssignmentRecord& editRecord() const { return edit_; }
  // The selected line, -1 for none.
  int selected() const { return selected_; }
  // Selects macro `index` (-1 or out of range: none) and loads it with
  // SelectIntoEditRecord.
  void Select(int index);
  // Copies macro `index` into the edit record, except bytes 32..45 (the
  // options shown in the editor stay); out of range: the edit record
  // becomes NewMacroRecord.
  void SelectIntoEditRecord(int index);
  // Copies the edit record into macro `index`; false outside 0..count-1.
  bool StoreEditRecord(int index);
  // Names the edit record `name` (first 15 units) and stores it; false
  // outside 0..count-1 or for an empty name.
  bool StoreEditRecordAs(int index, std::u16string_view name);
  // The editor's save of the action list: sets the edit record's actions
  // and PlayCount (0..255), writes the loop mode into the function record
  // and stores it into the selected macro. False with more than 125 actions
  // or no selected macro (the edit record is then unchanged).
  bool StoreActions(std::span<const std::uint16_t> actions, int playCount);

  // ---- Operations ----

  // Appends a macro: the edit record becomes NewMacroRecord named `name`
  // (unnamed when empty) and is stored in the new slot. -1 when full.
  int AddMacro(std::u16string_view name);
  // Appends NewMacroRecord with `record`'s function record, named with the
  // first 15 units of `name`, its loop mode and play count read from that
  // function record (so storing it again plays the same way). -1 when full.
  // The edit record is untouched.
  int AddMacroFromRecord(std::u16string_view name, const AssignmentRecord& record);
  // Removes macro `index`; later macros move down. The slot that falls out
  // of use keeps its bytes. The selection stays on the same line (the last
  // line when it fell off the end, none for an empty list) and is loaded
  // into the edit record. False outside 0..count-1.
  bool DeleteMacro(int index);
  // Names macro `index` (first 15 units), and the edit record when
  // `alsoEditRecord`. False outside 0..count-1 or for an empty name.
  bool RenameMacro(int index, std::u16string_view name, bool alsoEditRecord);
  // Gives unnamed macros (all, or only the selected one) the first unused
  // names "New-00001", "New-00002", ... (up to "New-00100"), numbering on
  // through one pass. True when a name was given.
  bool NameUnnamedMacros(bool all);
  // The editor's "new" button with the name field's text: a free name goes
  // onto the first unnamed slot (as a fresh macro) or a new macro; a taken
  // name gives the first unnamed slot as it is or a new unnamed macro. The
  // result is selected. -1 when full.
  int NewMacro(std::u16string_view fieldName);
  // Appends a copy of the edit record named with the first unused
  // "Copy-00000" .. "Copy-00099" and selects it. -1 when full or no name is
  // free.
  int CopyMacro();

  // A macro assignment read from a device (ActionCount 0: nothing). Reloads
  // the store, resets the record's name and options (bytes 41..45 kept) to
  // record delays, record after, 20 ms and the loop mode of its function
  // record, then names it after the stored macro with the same actions, or
  // stores it as a new macro "[00000]" .. "[00099]" and saves the file.
  void AdoptAssignedMacro(AssignmentRecord& record);
  // A macro assignment from an imported profile (ActionCount 0: nothing).
  // Reloads the store; an unknown name is stored with the record's header;
  // a known name with other actions is stored as "name#1", "name#2", ...
  // unless one of those already holds the actions, whose name is then taken.
  // Saves the file when a macro was added.
  void AdoptProfileMacro(AssignmentRecord& record);

  // The edit record as an export file. False when it cannot be written.
  bool ExportMacro(const std::string& path) const;
  Bytes ExportBytes() const { return EncodeMacroExport(edit_); }
  // Adds the macro of an export file: the file's function record, the edit
  // record's options (bytes 32..45) and the file's name, made unique with
  // "#1", "#2", ... It takes the first unnamed slot or a new one; then
  // unnamed macros are named and the new macro is selected. -1 when the
  // store is full, the file is not a valid export file or no name is free.
  int ImportMacro(const std::string& path);
  int ImportMacroFromBytes(ByteView data);

 private:
  // The first of prefix + n (five digits) + suffix, n = first..last, that no
  // macro has.
  std::optional<WideText> FirstUnusedName(std::string_view prefix, std::string_view suffix,
                                          int first, int last) const;
  std::string KeepDamagedStore() const;
  bool Valid(int index) const { return index >= 0 && index < store_.count; }
  void ListChanged();
  void RequestRefresh();

  std::string folder_;
  MacroSlots store_;
  AssignmentRecord edit_;
  int selected_ = -1;
  std::string damaged_backup_;
  MacroStoreListener* listener_ = nullptr;
};

}  // namespace velkor
