/*
 * Checks the 16-bit action words and the function records built from them: decoding each field,
 * builders that give the same encoding, the byte layout of an assignment record around its
 * function record, and the records the hot key and repeat dialogs make. As the cases pin it, bits
 * 12 and 13 give the source, bit 14 marks a release, and both top bits together mark a delay whose
 * low 14 bits hold milliseconds.
 */
#include "core/records/function_record.h"

#include <gtest/gtest.h>

#include "core/records/action_word.h"

namespace velkor {
namespace {

using namespace action;

TEST(ActionWord, DecodesEveryField) {
  struct Case {
    std::uint16_t word;
    bool press, release, delay;
    int delayMs;
    Source source;
  };
  const Case cases[] = {
      {0x0106, true, false, false, 0, Source::Keyboard},      // Ctrl + C pressed
      {0x4106, false, true, false, 0, Source::Keyboard},      // and released
      {0xC00A, false, false, true, 10, Source::Keyboard},     // 10 ms
      {0xFFFF, false, false, true, 16383, Source::Keyboard},  // longest delay
      {0x2100, true, false, false, 0, Source::Mouse},         // wheel up
      {0x2F00, true, false, false, 0, Source::Mouse},         // wheel down
      {0x2001, true, false, false, 0, Source::Mouse},         // left pressed
      {0x6001, false, true, false, 0, Source::Mouse},         // left released
      {0x10CD, true, false, false, 0, Source::Consumer},      // play/pause
      {0x30F1, true, false, false, 0, Source::Device},        // profile cycle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(IsPress(c.word), c.press);
    EXPECT_EQ(IsRelease(c.word), c.release);
    EXPECT_EQ(IsDelay(c.word), c.delay);
    EXPECT_EQ(DelayMs(c.word), c.delayMs);
    // Delay words use the source bits for their count (0xFFFF would read as a device word), so the
    // source is compared only for the others.
    if (!c.delay) {
      EXPECT_EQ(SourceOf(c.word), c.source);
    }
  }
  // Each field ignores the other bits: the release bit of 0x4106 leaves Modifiers at kCtrl, and
  // wheel nibble 0xF of 0x2F00 reads as -1.
  EXPECT_EQ(KeyUsage(0x0106), 6);
  EXPECT_EQ(Modifiers(0x4106), kCtrl);
  EXPECT_EQ(WheelStep(0x2100), 1);
  EXPECT_EQ(WheelStep(0x2F00), -1);
  EXPECT_EQ(MouseButtons(0x6001), kLeft);
  EXPECT_EQ(ConsumerUsage(0x10CD), 0xCD);
  EXPECT_EQ(DeviceFunction(0x30C5), kTypeTextBase + 5);
}

TEST(ActionWord, BuildersMatchTheEncoding) {
  EXPECT_EQ(Key(6, kCtrl), 0x0106);
  EXPECT_EQ(Key(6, kCtrl, true), 0x4106);
  EXPECT_EQ(Key(0, kShift | kAlt), 0x0600);  // modifiers only
  EXPECT_EQ(Mouse(0, 1), 0x2100);
  EXPECT_EQ(Mouse(0, -1), 0x2F00);
  EXPECT_EQ(Mouse(kLeft, 0, true), 0x6001);
  EXPECT_EQ(Consumer(0x223), 0x1223);
  // The device function sits in the low byte: kLaunchProgramBase + 63 encodes as 0x30BF.
  EXPECT_EQ(Device(kLaunchProgramBase + 63), 0x30BF);
  EXPECT_EQ(Delay(10), 0xC00A);
  // Delays are clamped to 1..16383 ms: Delay(0) gives 0xC001 and Delay(99999) the 0x3FFF maximum,
  // 0xFFFF.
  EXPECT_EQ(Delay(0), 0xC001);
  EXPECT_EQ(Delay(99999), 0xFFFF);
}

TEST(FunctionRecord, RoundTripsTheByteLayout) {
  Bytes raw(record_layout::kAssignmentRecordSize);
  // Each byte holds its index times seven, cut to eight bits, so a field's value shows its offset:
  // byte 49 holds 343 & 0xFF = 87.
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7);
  const auto rec = AssignmentRecord::Decode(raw);
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->MacroHeader[45], static_cast<std::uint8_t>(45 * 7));
  EXPECT_EQ(rec->Function.Kind, static_cast<std::uint8_t>(46 * 7));
  EXPECT_EQ(rec->Function.ActionCount, static_cast<std::uint8_t>(49 * 7));
  // Action words are little-endian from byte 50, byte 51 being the high half.
  EXPECT_EQ(rec->Function.Actions[0], (50 * 7 & 0xFF) | ((51 * 7 & 0xFF) << 8));
  // Words past ActionCount survive a round trip unchanged.
  EXPECT_EQ(rec->Encode(), raw);
  // ActionCount reads 87 here, yet validActions stays within kMaxActions.
  EXPECT_LE(rec->Function.validActions(), record_layout::kMaxActions);
  // Views shorter than the record, 299 or 253 bytes here, decode to nothing.
  EXPECT_FALSE(AssignmentRecord::Decode(ByteView(raw).first(299)));
  EXPECT_FALSE(FunctionRecord::Decode(ByteView(raw).first(253)));
}

TEST(FunctionRecord, KindFlagsAndEmptyFunction) {
  FunctionRecord r;
  // One Kind byte carries both the macro kind and the repeat-until-next-press flag.
  r.Kind = 0x88;
  EXPECT_EQ(r.kind(), static_cast<int>(FunctionKind::Macro));
  EXPECT_TRUE(r.repeatUntilNextPress());
  FunctionRecord disabled;
  EXPECT_EQ(disabled.validActions(), 0u);
}

TEST(FunctionRecord, DialogRecords) {
  // Each of the four flags takes a word slot, a modifier-only word when set and zero when not,
  // before the key word: the first and third set give 0x0100 and 0x0400.
  const FunctionRecord hot = MakeHotKeyRecord(true, false, true, false, Key(0x06));
  EXPECT_EQ(hot.kind(), static_cast<int>(FunctionKind::HotKey));
  EXPECT_EQ(hot.ActionCount, 5);
  EXPECT_EQ(hot.RepeatCount, 0);
  EXPECT_EQ((std::array<std::uint16_t, 5>{hot.Actions[0], hot.Actions[1], hot.Actions[2],
                                          hot.Actions[3], hot.Actions[4]}),
            (std::array<std::uint16_t, 5>{0x0100, 0, 0x0400, 0, 0x0006}));

  // A repeat record is press, delay, release, delay; the speed goes into both delay words capped
  // at 255, so 300 becomes 0xC0FF, and the count goes to RepeatCount.
  const FunctionRecord rep = MakeRepeatRecord(FunctionKind::MouseRepeat, Mouse(kLeft), 300, 7);
  EXPECT_EQ(rep.ActionCount, 4);
  EXPECT_EQ(rep.RepeatCount, 7);
  EXPECT_EQ(rep.Actions[0], 0x2001);
  EXPECT_EQ(rep.Actions[1], 0xC0FF);  // speed above 255 stored as 255
  EXPECT_EQ(rep.Actions[2], 0x6001);
  EXPECT_EQ(rep.Actions[3], 0xC0FF);
  // A speed of zero is stored as 1 ms, as Delay(0) does.
  EXPECT_EQ(MakeRepeatRecord(FunctionKind::KeyRepeat, Key(4), 0, 0).Actions[1], 0xC001);
}

}  // namespace
}  // namespace velkor
