// The macro store model: its file, the edit record and the operations the
// editor and the adoption of device and profile assignments drive.
#include "core/macro/macro_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/util/files.h"
#include "macro/macro_fixtures.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

using test::RawBytes;
using test::RawMacro;

RawMacro Macro(std::u16string name, std::vector<std::uint16_t> actions) {
  RawMacro m;
  m.name = std::move(name);
  m.actions = std::move(actions);
  return m;
}

void WriteRaw(const std::string& path, const RawBytes& bytes) {
  ASSERT_TRUE(WriteFileAtomic(path, bytes));
}

RawBytes ReadRaw(const std::string& path) { return ReadWholeFile(path).value_or(RawBytes{}); }

struct Recorder : MacroStoreListener {
  int listChanges = 0;
  int refreshes = 0;
  void MacroListChanged() override { ++listChanges; }
  void RefreshMacroLists(bool fromAdoption) override {
    EXPECT_TRUE(fromAdoption);
    ++refreshes;
  }
};

class MacroStoreTest : public ::testing::Test {
 protected:
  std::string config() const { return dir_.file("config"); }
  std::string storeFile() const { return config() + "/macro.nox"; }
  void WriteStore(const RawBytes& bytes) {
    ASSERT_TRUE(MakeFolders(config()));
    WriteRaw(storeFile(), bytes);
  }
  // A store loaded from a file holding `macros`.
  MacroStore& Loaded(const std::vector<RawMacro>& macros) {
    WriteStore(test::StoreFile(macros));
    EXPECT_EQ(store_.LoadMacros(true), MacroLoadResult::Loaded);
    return store_;
  }
  std::vector<std::u16string> Names() const { return store_.names(); }

  test::TempDir dir_;
  MacroStore store_{dir_.file("config")};
};

// ---- Loading and saving ----

TEST_F(MacroStoreTest, DamagedStoreIsSetAsideAndReplacedByAnEmptyOne) {
  const RawBytes good = test::StoreFile({Macro(u"Fire", {0x2001, 0x6001})});
  RawBytes count101 = good;
  test::Put16(count101, 0, 101);
  test::SealStore(count101);
  RawBytes badSum = good;
  badSum[40] ^= 4;
  struct Case {
    const char* what;
    RawBytes bytes;
  };
  const Case cases[] = {
      {"30003 bytes", RawBytes(good.begin(), good.end() - 1)},
      {"30005 bytes",
       [&] {
         RawBytes b = good;
         b.push_back(0);
         return b;
       }()},
      {"count 101", count101},
      {"checksum", badSum},
      {"empty file", RawBytes{}},
  };
  RawBytes emptyStore(30004, 0);
  emptyStore[30002] = 0xDB;
  emptyStore[30003] = 0xDB;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string path = dir.file("macro.nox");
    WriteRaw(path, c.bytes);
    MacroStore store(dir.path());
    // Only looking touches nothing.
    EXPECT_EQ(store.ReadMacros(), MacroLoadResult::Damaged);
    EXPECT_EQ(ReadRaw(path), c.bytes);
    EXPECT_FALSE(FileExists(path + ".bad"));
    EXPECT_EQ(store.LoadMacros(true), MacroLoadResult::Damaged);
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(ReadRaw(path), emptyStore);
    EXPECT_EQ(store.damagedStoreBackup(), path + ".bad");
    EXPECT_EQ(ReadRaw(path + ".bad"), c.bytes);  // the user's data survives
  }
}

TEST_F(MacroStoreTest, RepeatedDamageKeepsEarlierBackups) {
  WriteStore(RawBytes(10, 1));
  store_.LoadMacros(false);
  WriteStore(RawBytes(20, 2));
  EXPECT_EQ(store_.LoadMacros(false), MacroLoadResult::Damaged);
  EXPECT_EQ(store_.damagedStoreBackup(), storeFile() + ".bad2");
  EXPECT_EQ(ReadRaw(storeFile() + ".bad"), RawBytes(10, 1));
  EXPECT_EQ(ReadRaw(storeFile() + ".bad2"), RawBytes(20, 2));
  // A valid load sets nothing aside.
  EXPECT_EQ(store_.LoadMacros(false), MacroLoadResult::Loaded);
  EXPECT_TRUE(store_.damagedStoreBackup().empty());
}

TEST_F(MacroStoreTest, DamagedStoreThatCannotBeSetAsideIsNotOverwritten) {
  const RawBytes damaged(100, 7);
  WriteStore(damaged);
  // Every backup name is taken by a folder, so the rename fails.
  for (const char* s : {".bad", ".bad2", ".bad3", ".bad4", ".bad5", ".bad6", ".bad7", ".bad8"}) {
    ASSERT_TRUE(MakeFolders(storeFile() + s));
  }
  ASSERT_TRUE(MakeFolders(storeFile() + ".bad9/x"));
  EXPECT_EQ(store_.LoadMacros(false), MacroLoadResult::Damaged);
  EXPECT_TRUE(store_.damagedStoreBackup().empty());
  EXPECT_EQ(store_.count(), 0);
  EXPECT_EQ(ReadRaw(storeFile()), damaged);
}

TEST_F(MacroStoreTest, MissingStoreIsCreatedWithItsFolder) {
  EXPECT_EQ(store_.ReadMacros(), MacroLoadResult::Missing);
  EXPECT_FALSE(FolderExists(config()));
  EXPECT_EQ(store_.LoadMacros(false), MacroLoadResult::Missing);
  const RawBytes file = ReadRaw(storeFile());
  ASSERT_EQ(file.size(), 30004u);
  EXPECT_EQ(test::Get16(file, 30002), 0xDBDB);
  EXPECT_TRUE(store_.damagedStoreBackup().empty());
  EXPECT_FALSE(FileExists(storeFile() + ".bad"));
}

TEST_F(MacroStoreTest, FillingTheListTerminatesEveryName) {
  RawBytes file = test::StoreFile({Macro(u"ABCDEFGHIJKLMNO", {4})});
  test::Put16(file, 2 + 30, u'P');  // unit 15 of the name is not 0
  test::SealStore(file);
  WriteStore(file);
  Recorder listener;
  store_.SetListener(&listener);
  store_.LoadMacros(false);
  EXPECT_EQ(store_.slot(0).MacroHeader[30], 'P');
  store_.LoadMacros(true);
  EXPECT_EQ(store_.slot(0).MacroHeader[30], 0);
  EXPECT_EQ(listener.listChanges, 1);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"ABCDEFGHIJKLMNO"}));
}

TEST_F(MacroStoreTest, DeletingTheLastMacroLeavesStaleSlotBytes) {
  const RawMacro fire = Macro(u"Fire", {0x2001, 0xC014, 0x6001});
  const RawBytes before = test::StoreFile({fire});
  Loaded({fire});
  store_.Select(0);
  ASSERT_TRUE(store_.DeleteMacro(0));
  EXPECT_EQ(store_.count(), 0);
  EXPECT_EQ(store_.selected(), -1);
  ASSERT_TRUE(store_.SaveMacros());
  const RawBytes after = ReadRaw(storeFile());
  ASSERT_EQ(after.size(), 30004u);
  EXPECT_EQ(test::Get16(after, 0), 0);
  EXPECT_EQ(test::SlotBytes(after, 0), test::SlotBytes(before, 0));
  EXPECT_EQ(test::Get16(after, 30002), test::ByteSum(after, 30002, 0xDBDB));
}

TEST_F(MacroStoreTest, ChangesStayInMemoryUntilSaved) {
  Loaded({Macro(u"A", {4})});
  store_.AddMacro(u"B");
  store_.LoadMacros(true);  // as cancelling the editor and opening it again
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A"}));
  store_.AddMacro(u"B");
  store_.SaveMacros();
  MacroStore other(config());
  other.LoadMacros(false);
  EXPECT_EQ(other.names(), (std::vector<std::u16string>{u"A", u"B"}));
}

// ---- Lookups and the edit record ----

TEST_F(MacroStoreTest, FindByNameAndByActions) {
  RawMacro looped = Macro(u"Loop", {0x0004, 0x4004});
  looped.kind = 0x88;
  looped.repeat = 9;
  Loaded({Macro(u"fire", {0x2001}), Macro(u"", {}), Macro(u"Fire", {0x0004, 0x4004}), looped,
          Macro(u"", {0x0004})});
  EXPECT_EQ(store_.FindMacroByName(u"Fire"), 2);  // case matters
  EXPECT_EQ(store_.FindMacroByName(u""), 1);      // first unnamed
  EXPECT_EQ(store_.FindMacroByName(u"Nope"), -1);

  FunctionRecord wanted;
  wanted.ActionCount = 2;
  wanted.Actions[0] = 0x0004;
  wanted.Actions[1] = 0x4004;
  wanted.Actions[2] = 0x1234;  // past the count
  EXPECT_EQ(store_.FindMacroByActions(wanted, -5), 2);
  EXPECT_EQ(store_.FindMacroByActions(wanted, 3), 3);  // Kind and RepeatCount ignored
  EXPECT_EQ(store_.FindMacroByActions(wanted, 4), -1);
  FunctionRecord none;  // no actions: the unnamed empty macro
  EXPECT_EQ(store_.FindMacroByActions(none, 0), 1);
}

TEST_F(MacroStoreTest, SelectingKeepsTheEditorsOptions) {
  RawMacro stored = Macro(u"Fire", {0x2001, 0x6001});
  stored.playCount = 9;
  stored.flags = 0x02;
  stored.loop[0] = 0;
  stored.loop[1] = 1;
  Loaded({stored});
  AssignmentRecord& edit = store_.editRecord();
  SetPlayCount(edit, 3);
  SetLoopMode(edit, LoopMode::UntilRelease);
  edit.MacroHeader[45] = 1;
  store_.Select(0);
  EXPECT_EQ(MacroName(edit), u"Fire");
  EXPECT_EQ(edit.Function.Actions[1], 0x6001);
  EXPECT_EQ(PlayCount(edit), 3);
  EXPECT_EQ(LoopModeOf(edit), LoopMode::UntilRelease);
  EXPECT_EQ(edit.MacroHeader[45], 1);
  store_.Select(5);  // out of range: a fresh record
  EXPECT_EQ(store_.selected(), -1);
  EXPECT_EQ(edit, NewMacroRecord());
}

TEST_F(MacroStoreTest, StoringTheEditRecord) {
  Loaded({Macro(u"A", {4})});
  EXPECT_FALSE(store_.StoreEditRecord(1));
  EXPECT_FALSE(store_.StoreEditRecordAs(0, u""));
  ASSERT_TRUE(store_.StoreEditRecordAs(0, u"ABCDEFGHIJKLMNOPQ"));
  EXPECT_EQ(store_.name(0), u"ABCDEFGHIJKLMNO");

  // The editor's save of its action list.
  const std::uint16_t actions[] = {0x0004, 0xC00A, 0x4004};
  EXPECT_FALSE(store_.StoreActions(actions, 2));  // nothing selected
  store_.Select(0);
  SetLoopMode(store_.editRecord(), LoopMode::Times);
  ASSERT_TRUE(store_.StoreActions(actions, 2));
  const FunctionRecord& f = store_.slot(0).Function;
  EXPECT_EQ(f.ActionCount, 3);
  EXPECT_EQ(f.Actions[2], 0x4004);
  EXPECT_EQ(f.RepeatCount, 2);
  const std::vector<std::uint16_t> tooMany(126, 0x0004);
  EXPECT_FALSE(store_.StoreActions(tooMany, 1));
}

// ---- Adding, deleting, renaming, naming ----

TEST_F(MacroStoreTest, AddMacroCutsNamesAndStopsAt100) {
  Loaded({});
  EXPECT_EQ(store_.AddMacro(u"A macro name that is long"), 0);
  EXPECT_EQ(store_.name(0), u"A macro name th");
  EXPECT_EQ(store_.AddMacro(u""), 1);
  EXPECT_EQ(store_.name(1), u"");
  EXPECT_EQ(store_.slot(1), store_.editRecord());
  EXPECT_EQ(store_.slot(1), NewMacroRecord());
  while (!store_.full()) store_.AddMacro(u"x");
  EXPECT_EQ(store_.count(), 100);
  EXPECT_EQ(store_.AddMacro(u"y"), -1);
  AssignmentRecord r;
  EXPECT_EQ(store_.AddMacroFromRecord(u"z", r), -1);
  EXPECT_EQ(store_.count(), 100);
}

TEST_F(MacroStoreTest, AddMacroFromRecordTakesTheFunctionRecordAndItsLoopMode) {
  Loaded({});
  AssignmentRecord r;
  r.MacroHeader.fill(0x55);
  r.Function.Kind = 0x88;
  r.Function.ActionCount = 1;
  r.Function.Actions[0] = 0x0004;
  const AssignmentRecord editBefore = store_.editRecord();
  ASSERT_EQ(store_.AddMacroFromRecord(u"From a device xyz", r), 0);
  AssignmentRecord want = NewMacroRecord();
  want.Function = r.Function;
  SetLoopMode(want, LoopMode::UntilPress);
  SetMacroName(want, u"From a device x");
  EXPECT_EQ(store_.slot(0), want);
  EXPECT_EQ(store_.editRecord(), editBefore);
}

TEST_F(MacroStoreTest, DeleteMovesLaterMacrosAndKeepsTheSelectionLine) {
  struct Case {
    int selected, deleted;
    int selectedAfter;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {1, 1, 1, {u"A", u"C"}},  // same line, now the next macro
      {2, 2, 1, {u"A", u"B"}},  // fell off the end: new last line
      {0, 2, 0, {u"A", u"B"}},
  };
  for (const Case& c : cases) {
    Loaded({Macro(u"A", {4}), Macro(u"B", {5}), Macro(u"C", {6})});
    store_.Select(c.selected);
    ASSERT_TRUE(store_.DeleteMacro(c.deleted));
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(store_.selected(), c.selectedAfter);
    EXPECT_EQ(MacroName(store_.editRecord()), c.names[static_cast<std::size_t>(c.selectedAfter)]);
  }
  EXPECT_FALSE(store_.DeleteMacro(2));
  EXPECT_FALSE(store_.DeleteMacro(-1));
}

TEST_F(MacroStoreTest, RenameChecksAndTouchesTheEditRecordOnlyWhenAsked) {
  Loaded({Macro(u"A", {4})});
  store_.Select(0);
  EXPECT_FALSE(store_.RenameMacro(0, u"", true));
  EXPECT_FALSE(store_.RenameMacro(1, u"B", true));
  ASSERT_TRUE(store_.RenameMacro(0, u"B", false));
  EXPECT_EQ(store_.name(0), u"B");
  EXPECT_EQ(MacroName(store_.editRecord()), u"A");
  ASSERT_TRUE(store_.RenameMacro(0, u"C", true));
  EXPECT_EQ(MacroName(store_.editRecord()), u"C");
}

TEST_F(MacroStoreTest, NamingUnnamedMacrosCountsOnThroughOnePass) {
  Loaded({Macro(u"", {4}), Macro(u"New-00002", {5}), Macro(u"", {6}), Macro(u"", {7})});
  store_.Select(2);
  Recorder listener;
  store_.SetListener(&listener);
  EXPECT_TRUE(store_.NameUnnamedMacros(true));
  EXPECT_EQ(Names(),
            (std::vector<std::u16string>{u"New-00001", u"New-00002", u"New-00003", u"New-00004"}));
  EXPECT_EQ(MacroName(store_.editRecord()), u"New-00003");  // the selected line
  EXPECT_EQ(listener.listChanges, 1);
  EXPECT_FALSE(store_.NameUnnamedMacros(true));  // nothing left to name

  // Only the selected line.
  Loaded({Macro(u"", {4}), Macro(u"", {5})});
  store_.Select(1);
  EXPECT_TRUE(store_.NameUnnamedMacros(false));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"", u"New-00001"}));

  // Only the exact given form takes a number; names close to it do not.
  Loaded({Macro(u"New-0001", {4}), Macro(u"New-000010", {5}), Macro(u"new-00001", {6}),
          Macro(u"New-00001 ", {7}), Macro(u"", {8})});
  EXPECT_TRUE(store_.NameUnnamedMacros(true));
  EXPECT_EQ(Names().back(), u"New-00001");
}

TEST_F(MacroStoreTest, NewAndCopyFollowTheEditorsButtons) {
  Loaded({Macro(u"A", {4}), Macro(u"", {5})});
  // A free name goes onto the unnamed slot as a fresh macro.
  EXPECT_EQ(store_.NewMacro(u"B"), 1);
  EXPECT_EQ(store_.slot(1).Function.ActionCount, 0);
  EXPECT_EQ(store_.name(1), u"B");
  // A taken name appends an unnamed macro.
  EXPECT_EQ(store_.NewMacro(u"A"), 2);
  EXPECT_EQ(store_.name(2), u"");
  EXPECT_EQ(store_.selected(), 2);

  Loaded({Macro(u"A", {4, 5}), Macro(u"Copy-00000", {6})});
  store_.Select(0);
  EXPECT_EQ(store_.CopyMacro(), 2);
  EXPECT_EQ(store_.name(2), u"Copy-00001");
  EXPECT_TRUE(SameActions(store_.slot(2).Function, store_.slot(0).Function));
  EXPECT_EQ(store_.selected(), 2);
}

// ---- Export and import ----

TEST_F(MacroStoreTest, ExportWritesTheEditRecordWithItsSum) {
  const RawMacro fire = Macro(u"Fire", {0x2001, 0xC014, 0x6001});
  Loaded({fire});
  store_.Select(0);
  const std::string path = dir_.file("Fire.macro");
  ASSERT_TRUE(store_.ExportMacro(path));
  EXPECT_EQ(ReadRaw(path), test::ExportFile(fire));
  EXPECT_FALSE(store_.ExportMacro(dir_.file("no/such/folder/x.macro")));
}

TEST_F(MacroStoreTest, ImportMakesCollidingNamesUnique) {
  struct Case {
    std::u16string fileName;
    std::vector<RawMacro> stored;
    std::u16string imported;
  };
  const Case cases[] = {
      {u"Fire", {Macro(u"Fire", {4}), Macro(u"Fire#1", {5})}, u"Fire#2"},
      {u"ABCDEFGHIJKLMNO", {Macro(u"ABCDEFGHIJKLMNO", {4})}, u"ABCDEFGHIJKLM#1"},
      {u"Fire", {Macro(u"Other", {4})}, u"Fire"},
      {u"Fire", {}, u"Fire"},
  };
  for (const Case& c : cases) {
    Loaded(c.stored);
    const std::string path = dir_.file("in.macro");
    WriteRaw(path, test::ExportFile(Macro(c.fileName, {0x2001, 0x6001})));
    const int index = store_.ImportMacro(path);
    ASSERT_EQ(index, static_cast<int>(c.stored.size()));
    EXPECT_EQ(store_.name(index), c.imported);
    EXPECT_EQ(store_.selected(), index);
    EXPECT_EQ(store_.slot(index).Function.Actions[1], 0x6001);
  }
}

TEST_F(MacroStoreTest, ImportTakesTheEditorsOptionsAndTheFirstUnnamedSlot) {
  Loaded({Macro(u"A", {4}), Macro(u"", {5}), Macro(u"", {6})});
  AssignmentRecord& edit = store_.editRecord();
  SetPlayCount(edit, 42);
  SetLoopMode(edit, LoopMode::UntilPress);
  RawMacro file = Macro(u"Imported", {0x0004, 0x4004});
  file.playCount = 7;
  file.loop[0] = 0;
  file.loop[2] = 1;
  ASSERT_EQ(store_.ImportMacroFromBytes(test::ExportFile(file)), 1);
  const AssignmentRecord& got = store_.slot(1);
  EXPECT_EQ(MacroName(got), u"Imported");
  EXPECT_EQ(PlayCount(got), 42);
  EXPECT_EQ(LoopModeOf(got), LoopMode::UntilPress);
  EXPECT_EQ(got.Function.ActionCount, 2);
  // The other unnamed macro is named afterwards.
  EXPECT_EQ(store_.name(2), u"New-00001");
  // Nothing is written until the editor saves.
  MacroStore onDisk(config());
  onDisk.LoadMacros(false);
  EXPECT_EQ(onDisk.name(1), u"");
}

TEST_F(MacroStoreTest, ImportRefusesBadFilesAndAFullStore) {
  Loaded({Macro(u"A", {4})});
  RawBytes file = test::ExportFile(Macro(u"B", {5}));
  RawBytes badSum = file;
  badSum[0] ^= 1;
  EXPECT_EQ(store_.ImportMacroFromBytes(badSum), -1);
  EXPECT_EQ(store_.ImportMacroFromBytes(RawBytes(file.begin(), file.end() - 1)), -1);
  EXPECT_EQ(store_.ImportMacro(dir_.file("missing.macro")), -1);
  EXPECT_EQ(store_.count(), 1);

  std::vector<RawMacro> hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back(Macro(u"", {4}));
  Loaded(hundred);
  EXPECT_EQ(store_.ImportMacroFromBytes(file), -1);
  EXPECT_EQ(store_.name(0), u"");
}

// ---- Adoption ----

AssignmentRecord DeviceMacro(std::vector<std::uint16_t> actions, std::uint8_t kind,
                             std::uint8_t repeat) {
  AssignmentRecord r;
  r.MacroHeader.fill(0x77);
  r.Function.Kind = kind;
  r.Function.TextId = 7;
  r.Function.RepeatCount = repeat;
  r.Function.ActionCount = static_cast<std::uint8_t>(actions.size());
  std::copy(actions.begin(), actions.end(), r.Function.Actions.begin());
  return r;
}

TEST_F(MacroStoreTest, AdoptedDeviceMacroWithEqualActionsKeepsTheStoredName) {
  RawMacro stored = Macro(u"Burst", {0x2001, 0xC014, 0x6001});
  stored.repeat = 5;
  WriteStore(test::StoreFile({Macro(u"Other", {4}), stored}));
  const RawBytes before = ReadRaw(storeFile());
  Recorder listener;
  store_.SetListener(&listener);
  AssignmentRecord r = DeviceMacro({0x2001, 0xC014, 0x6001}, 0x88, 2);
  store_.AdoptAssignedMacro(r);
  EXPECT_EQ(MacroName(r), u"Burst");
  EXPECT_EQ(LoopModeOf(r), LoopMode::UntilPress);
  EXPECT_EQ(PlayCount(r), 2);
  EXPECT_EQ(RecordFlags(r), 0x05);
  EXPECT_EQ(FixedDelayMs(r), 20);
  for (std::size_t i = 41; i < 46; ++i) EXPECT_EQ(r.MacroHeader[i], 0x77) << i;  // kept
  EXPECT_EQ(ReadRaw(storeFile()), before);
  EXPECT_EQ(listener.refreshes, 1);
}

TEST_F(MacroStoreTest, AdoptedDeviceMacroWithNewActionsIsStoredAndSaved) {
  WriteStore(test::StoreFile({Macro(u"[00000]", {4})}));
  store_.LoadMacros(false);
  store_.AddMacro(u"unsaved");  // dropped by the reload
  AssignmentRecord r = DeviceMacro({0x0005, 0x4005}, 0x08, 0);
  store_.AdoptAssignedMacro(r);
  EXPECT_EQ(MacroName(r), u"[00001]");
  EXPECT_EQ(LoopModeOf(r), LoopMode::UntilRelease);
  EXPECT_EQ(PlayCount(r), 1);

  MacroStore onDisk(config());
  onDisk.LoadMacros(false);
  EXPECT_EQ(onDisk.names(), (std::vector<std::u16string>{u"[00000]", u"[00001]"}));
  AssignmentRecord want = NewMacroRecord();
  want.Function = r.Function;
  SetLoopMode(want, LoopMode::UntilRelease);
  SetMacroName(want, u"[00001]");
  EXPECT_EQ(onDisk.slot(1), want);

  // No actions: nothing at all happens.
  AssignmentRecord empty = DeviceMacro({}, 0x08, 0);
  const AssignmentRecord untouched = empty;
  store_.AdoptAssignedMacro(empty);
  EXPECT_EQ(empty, untouched);
}

// A macro adopted from a device plays the same way after the editor stores
// it again: device record -> store -> device record keeps Kind and
// RepeatCount for every loop mode.
TEST_F(MacroStoreTest, AdoptionKeepsEveryLoopModeThroughTheStore) {
  struct Case {
    std::uint8_t kind, repeat;
    LoopMode mode;
    std::uint8_t playCount;
  };
  const Case cases[] = {
      {0x08, 3, LoopMode::Times, 3},         // play three times
      {0x08, 255, LoopMode::Times, 255},     // the largest count
      {0x88, 0, LoopMode::UntilPress, 1},    // until the next press
      {0x88, 4, LoopMode::UntilPress, 4},    // until the next press, count kept
      {0x08, 0, LoopMode::UntilRelease, 1},  // while the button is held
  };
  std::uint16_t key = 0x0004;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " repeat " << int(c.repeat));
    AssignmentRecord fromDevice =
        DeviceMacro({key, static_cast<std::uint16_t>(key | 0x4000)}, c.kind, c.repeat);
    ++key;  // new actions each time, so each case adds a macro
    const FunctionRecord deviceFunction = fromDevice.Function;
    store_.AdoptAssignedMacro(fromDevice);

    MacroStore onDisk(config());
    onDisk.LoadMacros(false);
    const int index = onDisk.FindMacroByName(MacroName(fromDevice));
    ASSERT_GE(index, 0);
    AssignmentRecord stored = onDisk.slot(index);
    EXPECT_EQ(LoopModeOf(stored), c.mode);
    EXPECT_EQ(PlayCount(stored), c.playCount);
    WriteLoopModeToFunction(stored);  // what the editor does when it stores it
    EXPECT_EQ(stored.Function.Kind, deviceFunction.Kind);
    EXPECT_EQ(stored.Function.RepeatCount, deviceFunction.RepeatCount);
  }
}

TEST_F(MacroStoreTest, AdoptedProfileMacros) {
  const RawMacro fire = Macro(u"Fire", {0x2001, 0x6001});
  const RawMacro fire1 = Macro(u"Fire#1", {0x2002, 0x6002});
  auto profileRecord = [](std::u16string name, std::vector<std::uint16_t> actions) {
    AssignmentRecord r = DeviceMacro(std::move(actions), 0x08, 3);
    SetMacroName(r, name);
    SetPlayCount(r, 3);
    SetLoopMode(r, LoopMode::Times);
    return r;
  };
  struct Case {
    const char* what;
    AssignmentRecord record;
    std::u16string nameAfter;
    std::vector<std::u16string> storeAfter;
  };
  const Case cases[] = {
      {"unknown name is added as it is",
       profileRecord(u"Spray", {4}),
       u"Spray",
       {u"Fire", u"Fire#1", u"Spray"}},
      {"same name, same actions",
       profileRecord(u"Fire", {0x2001, 0x6001}),
       u"Fire",
       {u"Fire", u"Fire#1"}},
      {"same name, actions of Fire#1",
       profileRecord(u"Fire", {0x2002, 0x6002}),
       u"Fire#1",
       {u"Fire", u"Fire#1"}},
      {"same name, new actions",
       profileRecord(u"Fire", {0x2004, 0x6004}),
       u"Fire#2",
       {u"Fire", u"Fire#1", u"Fire#2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteStore(test::StoreFile({fire, fire1}));
    Recorder listener;
    store_.SetListener(&listener);
    AssignmentRecord r = c.record;
    store_.AdoptProfileMacro(r);
    EXPECT_EQ(MacroName(r), c.nameAfter);
    MacroStore onDisk(config());
    onDisk.LoadMacros(false);
    EXPECT_EQ(onDisk.names(), c.storeAfter);
    const bool added = c.storeAfter.size() == 3;
    EXPECT_EQ(listener.refreshes, added ? 1 : 0);
    if (added) {
      // The new macro carries the profile's own header with its new name.
      const AssignmentRecord& got = onDisk.slot(2);
      EXPECT_EQ(got.MacroHeader, r.MacroHeader);
      EXPECT_EQ(PlayCount(got), 3);
      EXPECT_TRUE(SameActions(got.Function, r.Function));
    }
    store_.SetListener(nullptr);
  }
}

}  // namespace
}  // namespace velkor
