// The macro record header and the two file formats, checked against bytes
// written from the layout tables.
#include <gtest/gtest.h>

#include "core/macro/macro_files.h"
#include "core/macro/macro_record.h"
#include "macro/macro_fixtures.h"

namespace velkor {
namespace {

using test::RawBytes;
using test::RawMacro;

TEST(MacroRecord, NewMacroRecordHasTheTemplateBytes) {
  RawBytes want(300, 0);
  want[32] = 1;     // PlayCount
  want[33] = 0x05;  // record delays + record after
  want[34] = 20;    // fixed delay
  want[38] = 1;     // loop times
  want[46] = 8;     // Kind
  want[47] = 7;     // TextId
  want[48] = 1;     // RepeatCount
  want[50] = 0x0A;  // uncounted first action 0xC00A
  want[51] = 0xC0;
  EXPECT_EQ(NewMacroRecord().Encode(), want);
}

TEST(MacroRecord, NamesAreCutTo15UnitsAndAlwaysTerminated) {
  struct Case {
    std::u16string given, stored;
  };
  const Case cases[] = {
      {u"Fire", u"Fire"},
      {u"ABCDEFGHIJKLMNO", u"ABCDEFGHIJKLMNO"},
      {u"ABCDEFGHIJKLMNOP", u"ABCDEFGHIJKLMNO"},
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"ABCDEFGHIJKLMNO"},
      // A pair split by the cut is dropped whole.
      {u"ABCDEFGHIJKLMN\U0001F600", u"ABCDEFGHIJKLMN"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    AssignmentRecord r;
    r.MacroHeader.fill(0xEE);
    SetMacroName(r, c.given);
    EXPECT_EQ(MacroName(r), c.stored);
    EXPECT_TRUE(MacroNameEquals(r, c.stored));
    const Bytes b = r.Encode();
    for (std::size_t i = c.stored.size() * 2; i < 32; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(b[32], 0xEE);  // options untouched
  }
  // A name without terminator in the file reads as its first 15 units.
  AssignmentRecord r;
  for (std::size_t i = 0; i < 32; i += 2) r.MacroHeader[i] = 'x';
  EXPECT_EQ(MacroName(r), std::u16string(15, u'x'));
  EXPECT_TRUE(MacroNameEquals(r, std::u16string(15, u'x')));
  EXPECT_FALSE(MacroNameEquals(r, std::u16string(14, u'x')));
  EXPECT_FALSE(MacroNameEquals(r, std::u16string(16, u'x')));
  SetMacroName(r, u"Fire");
  EXPECT_FALSE(MacroNameEquals(r, u"Fir"));
  EXPECT_FALSE(MacroNameEquals(r, u"Fires"));
  EXPECT_FALSE(MacroNameEquals(r, u"fire"));
}

TEST(MacroRecord, CollisionNamesFit15Units) {
  EXPECT_EQ(CollisionName(u"Fire", 2), u"Fire#2");
  EXPECT_EQ(CollisionName(u"ABCDEFGHIJKLMNO", 1), u"ABCDEFGHIJKLM#1");
  EXPECT_EQ(CollisionName(u"ABCDEFGHIJKLMNO", 100), u"ABCDEFGHIJK#100");
}

TEST(MacroRecord, LoopModeBetweenHeaderAndFunctionRecord) {
  // Function record -> header, as adoption reads it.
  struct Read {
    std::uint8_t kind, repeat;
    std::uint8_t playCount;
    LoopMode mode;
  };
  const Read reads[] = {
      {0x08, 0, 1, LoopMode::UntilRelease},
      {0x08, 5, 5, LoopMode::Times},
      {0x88, 3, 3, LoopMode::UntilPress},
      {0x88, 0, 1, LoopMode::UntilPress},
  };
  for (const Read& c : reads) {
    AssignmentRecord r;
    r.Function.Kind = c.kind;
    r.Function.RepeatCount = c.repeat;
    ReadLoopModeFromFunction(r);
    EXPECT_EQ(PlayCount(r), c.playCount);
    EXPECT_EQ(LoopModeOf(r), c.mode);
    const int set = r.MacroHeader[38] + r.MacroHeader[39] + r.MacroHeader[40];
    EXPECT_EQ(set, 1);
  }

  // Header -> function record, as the editor stores it.
  struct Write {
    LoopMode mode;
    std::uint8_t kindIn, repeatIn;
    std::uint8_t kindOut, repeatOut;
  };
  const Write writes[] = {
      {LoopMode::Times, 0x88, 9, 0x08, 4},         // RepeatCount = PlayCount
      {LoopMode::UntilPress, 0x08, 9, 0x88, 9},    // RepeatCount kept
      {LoopMode::UntilRelease, 0x88, 9, 0x08, 0},  // until released
  };
  for (const Write& c : writes) {
    AssignmentRecord r;
    SetPlayCount(r, 4);
    SetLoopMode(r, c.mode);
    r.Function.Kind = c.kindIn;
    r.Function.RepeatCount = c.repeatIn;
    WriteLoopModeToFunction(r);
    EXPECT_EQ(r.Function.Kind, c.kindOut);
    EXPECT_EQ(r.Function.RepeatCount, c.repeatOut);
  }
}

TEST(MacroRecord, SameActionsComparesOnlyTheCountedWords) {
  FunctionRecord a, b;
  a.ActionCount = b.ActionCount = 2;
  a.Actions = b.Actions;
  a.Actions[0] = b.Actions[0] = 0x0004;
  a.Actions[1] = b.Actions[1] = 0x4004;
  a.Actions[2] = 0xC00A;  // past the count
  a.Kind = 0x88;
  a.RepeatCount = 7;
  EXPECT_TRUE(SameActions(a, b));
  b.Actions[1] = 0x4005;
  EXPECT_FALSE(SameActions(a, b));
  b.Actions[1] = 0x4004;
  b.ActionCount = 1;
  EXPECT_FALSE(SameActions(a, b));
}

TEST(MacroFiles, StoreDecodesFromTheLayoutAndEncodesBackByteForByte) {
  RawMacro fire{.name = u"Fire", .actions = {0x2001, 0xC014, 0x6001}};
  fire.repeat = 0;
  fire.loop[0] = 0;
  fire.loop[2] = 1;
  RawMacro other{.name = u"\u65e5\u672c", .actions = {0x0106, 0x4106}};
  other.kind = 0x88;
  const RawMacro stale{.name = u"Gone", .actions = {0x0004}};
  const RawBytes file = test::StoreFile({fire, other}, {stale});

  const auto store = DecodeMacroStore(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->count, 2);
  EXPECT_EQ(MacroName(store->records[0]), u"Fire");
  EXPECT_EQ(MacroName(store->records[1]), u"\u65e5\u672c");
  EXPECT_EQ(store->records[0].Function.ActionCount, 3);
  EXPECT_EQ(store->records[0].Function.Actions[1], 0xC014);
  EXPECT_EQ(LoopModeOf(store->records[0]), LoopMode::UntilRelease);
  EXPECT_TRUE(store->records[1].Function.repeatUntilNextPress());
  EXPECT_EQ(MacroName(store->records[2]), u"Gone");  // stale slot kept
  EXPECT_EQ(EncodeMacroStore(*store), file);

  const RawBytes empty = EncodeMacroStore(MacroSlots{});
  ASSERT_EQ(empty.size(), 30004u);
  EXPECT_EQ(empty[30002], 0xDB);
  EXPECT_EQ(empty[30003], 0xDB);
}

TEST(MacroFiles, InvalidStoresAreRefused) {
  const RawBytes good = test::StoreFile({RawMacro{.name = u"A", .actions = {4}}});
  RawBytes shortFile(good.begin(), good.end() - 1);
  RawBytes longFile = good;
  longFile.push_back(0);
  RawBytes count101 = good;
  test::Put16(count101, 0, 101);
  test::SealStore(count101);
  RawBytes count100 = good;
  test::Put16(count100, 0, 100);
  test::SealStore(count100);
  RawBytes badSum = good;
  badSum[500] ^= 1;

  EXPECT_TRUE(DecodeMacroStore(good));
  EXPECT_TRUE(DecodeMacroStore(count100));
  EXPECT_FALSE(DecodeMacroStore(shortFile));
  EXPECT_FALSE(DecodeMacroStore(longFile));
  EXPECT_FALSE(DecodeMacroStore(count101));
  EXPECT_FALSE(DecodeMacroStore(badSum));
  EXPECT_FALSE(DecodeMacroStore(RawBytes{}));
}

TEST(MacroFiles, ExportFileIs302BytesWithSeed9999) {
  RawMacro m{.name = u"Fire", .actions = {0x2001, 0xC014, 0x6001}};
  m.fixedDelay = 0x01020304;
  const RawBytes file = test::ExportFile(m);
  const auto record = DecodeMacroExport(file);
  ASSERT_TRUE(record);
  EXPECT_EQ(MacroName(*record), u"Fire");
  EXPECT_EQ(FixedDelayMs(*record), 0x01020304);
  EXPECT_EQ(EncodeMacroExport(*record), file);

  RawBytes badSum = file;
  badSum[301] ^= 0x80;
  EXPECT_FALSE(DecodeMacroExport(badSum));
  EXPECT_FALSE(DecodeMacroExport(RawBytes(file.begin(), file.end() - 1)));
  RawBytes longer = file;
  longer.push_back(0);
  EXPECT_FALSE(DecodeMacroExport(longer));
  // The store's seed does not pass.
  RawBytes storeSeed = file;
  test::Put16(storeSeed, 300, test::ByteSum(storeSeed, 300, 0xDBDB));
  EXPECT_FALSE(DecodeMacroExport(storeSeed));
}

}  // namespace
}  // namespace velkor
