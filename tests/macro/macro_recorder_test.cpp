// Recording key and mouse-button events into the action list, and catching
// one key for the key field of the hot-key and repeat pages.
#include "core/macro/macro_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/macro/macro_record.h"
#include "core/macro/macro_store.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

constexpr KeyCode kA = 0x04, kB = 0x05, kHangul = 0x90;
constexpr KeyCode kPlayPause = ConsumerKey(0xCD);

struct Key {
  KeyCode code;
  bool down;
  std::uint32_t t;
};
struct Click {
  std::uint8_t button;
  bool down;
  std::uint32_t t;
  ClickPlace place = ClickPlace::Page;
};
using Event = std::variant<Key, Click>;

Key Down(KeyCode c, std::uint32_t t) { return {c, true, t}; }
Key Up(KeyCode c, std::uint32_t t) { return {c, false, t}; }
Click Press(std::uint8_t b, std::uint32_t t, ClickPlace p = ClickPlace::Page) {
  return {b, true, t, p};
}
Click Release(std::uint8_t b, std::uint32_t t, ClickPlace p = ClickPlace::Page) {
  return {b, false, t, p};
}

constexpr std::uint16_t Ms(int ms) { return static_cast<std::uint16_t>(0xC000 + ms); }

class Recording {
 public:
  explicit Recording(RecordOptions options = {}) {
    recorder.SetKeyboardHook(true, true);
    recorder.SetMouseHook(true, true);
    recorder.StartRecording(list, options);
  }
  bool Feed(const Event& e) {
    if (const Key* k = std::get_if<Key>(&e)) {
      return recorder.OnKey({.code = k->code, .down = k->down, .timeMs = k->t}).stopped;
    }
    const Click& c = std::get<Click>(e);
    return recorder.OnMouse({c.button, c.down, c.t, c.place}).stopped;
  }
  std::vector<std::uint16_t> Run(const std::vector<Event>& events) {
    for (const Event& e : events) Feed(e);
    return list.Words();
  }

  ActionList list;
  MacroRecorder recorder;
};

RecordOptions Fixed(int ms) {
  return {.recordDelays = true, .useFixedDelay = true, .fixedDelayMs = ms};
}
RecordOptions NoDelays() { return {.recordDelays = false}; }

struct Case {
  const char* name;
  RecordOptions options;
  std::vector<Event> events;
  std::vector<std::uint16_t> words;
};

TEST(MacroRecorder, TurnsEventsIntoLines) {
  const Case cases[] = {
      {"held key repeats its press: one press, one release",
       {},
       {Down(kA, 0), Down(kA, 30), Down(kA, 60), Down(kA, 90), Up(kA, 400)},
       {0x0004, Ms(400), 0x4004}},
      {"a long pause is 5000 ms", {}, {Down(kA, 1000), Up(kA, 8000)}, {0x0004, Ms(5000), 0x4004}},
      {"time stamps that wrap around",
       {},
       {Down(kA, 0xFFFFFF00u), Up(kA, 0x00000010u)},
       {0x0004, Ms(0x110), 0x4004}},
      {"fixed delay: none before the first event, the value before every later one",
       Fixed(300),
       {Down(kA, 0), Up(kA, 40), Down(kB, 41), Press(0x01, 5000), Release(0x01, 5001)},
       {0x0004, Ms(300), 0x4004, Ms(300), 0x0005, Ms(300), 0x2001, Ms(300), 0x6001}},
      {"fixed delay below 1 gives 1", Fixed(0), {Down(kA, 0), Up(kA, 9)}, {0x0004, Ms(1), 0x4004}},
      {"same time stamp: no delay line", {}, {Down(kA, 5), Down(kB, 5)}, {0x0004, 0x0005}},
      {"without delays", NoDelays(), {Down(kA, 0), Up(kA, 700)}, {0x0004, 0x4004}},
      {"press-only key: press, 10 ms, release; its made-up release is dropped",
       {},
       {Down(kHangul, 0), Up(kHangul, 1), Down(kHangul, 300)},
       {0x0090, Ms(10), 0x4090, Ms(300), 0x0090, Ms(10), 0x4090}},
      {"press-only key without delays", NoDelays(), {Down(kHangul, 0)}, {0x0090, 0x4090}},
      {"consumer key gets source 1",
       NoDelays(),
       {Down(kPlayPause, 0), Up(kPlayPause, 1)},
       {0x10CD, 0x50CD}},
      {"keyboard and mouse keep their own clocks",
       {},
       {Down(kA, 0), Press(0x01, 100), Up(kA, 1000), Release(0x01, 1200)},
       {0x0004, Ms(100), 0x2001, Ms(1000), 0x4004, Ms(1100), 0x6001}},
      {"clicks on a skin element or a control are not recorded but run the clock",
       {},
       {Press(0x01, 0), Release(0x01, 50), Press(0x02, 100, ClickPlace::Element),
        Release(0x02, 150, ClickPlace::Elsewhere), Press(0x10, 400)},
       {0x2001, Ms(50), 0x6001, Ms(250), 0x2010}},
      {"a button already down or up changes nothing; two buttons at once",
       NoDelays(),
       {Press(0x01, 0), Press(0x01, 1), Press(0x08, 2), Release(0x01, 3), Release(0x01, 4),
        Release(0x08, 5)},
       {0x2001, 0x2008, 0x6001, 0x6008}},
      {"a mask of no single button is ignored", NoDelays(), {Press(0x03, 0), Press(0x40, 1)}, {}},
      {"an event without a key is dropped", NoDelays(), {Down(0, 0), Down(kA, 1)}, {0x0004}},
  };
  for (const Case& c : cases) {
    Recording r(c.options);
    EXPECT_EQ(r.Run(c.events), c.words) << c.name;
  }
}

TEST(MacroRecorder, StopsAtTheListsLimit) {
  Recording r(NoDelays());
  int stoppedAt = -1;
  for (std::uint32_t i = 0; i < 200 && stoppedAt < 0; ++i) {
    if (r.Feed(Key{i % 2 == 0 ? kA : kB, (i / 2) % 2 == 0, i})) stoppedAt = static_cast<int>(i);
  }
  EXPECT_EQ(stoppedAt, 124);
  EXPECT_EQ(r.list.size(), 125);
  EXPECT_FALSE(r.recorder.recording());
  r.Feed(Down(kB, 500));
  EXPECT_EQ(r.list.size(), 125);

  // With delays on, the press whose delay line fills the list is not
  // recorded and recording stops as well.
  Recording d;
  for (std::uint32_t i = 0; i < 62; ++i) d.Feed(Key{kA, i % 2 == 0, i * 10});
  ASSERT_EQ(d.list.size(), 123);
  EXPECT_FALSE(d.Feed(Down(kB, 610)));  // same time: no delay line
  EXPECT_TRUE(d.Feed(Up(kB, 700)));
  EXPECT_EQ(d.list.size(), 125);
  EXPECT_EQ(d.list.Words().back(), Ms(90));
}

TEST(MacroRecorder, InsertsAtTheInsertionPoint) {
  ActionList list;
  FunctionRecord f;
  f.Actions = {0x0004, 0x4004, 0x0005, 0x4005};
  f.ActionCount = 4;
  list.Load(f);
  list.SetInsertPos(2);
  MacroRecorder recorder;
  recorder.SetKeyboardHook(true, true);
  recorder.StartRecording(list, NoDelays());
  recorder.OnKey({.code = 0x06, .down = true, .timeMs = 0});
  recorder.OnKey({.code = 0x06, .down = false, .timeMs = 5});
  EXPECT_EQ(list.Words(),
            (std::vector<std::uint16_t>{0x0004, 0x4004, 0x0006, 0x4006, 0x0005, 0x4005}));
  EXPECT_EQ(list.insertPos(), 4);
  EXPECT_EQ(list.current(), 3);
}

TEST(MacroRecorder, CapturesOneKeyForTheKeyField) {
  MacroRecorder recorder;
  const KeyEvent press{.code = kA, .down = true, .timeMs = 0, .captureField = true};
  EXPECT_FALSE(recorder.OnKey(press).swallow) << "no capture, no event";

  recorder.SetKeyboardHook(true, true);
  const KeyOutcome caught = recorder.OnKey(press);
  EXPECT_TRUE(caught.swallow);
  ASSERT_TRUE(caught.captured);
  EXPECT_EQ(caught.captured->word, 0x0004);
  EXPECT_EQ(caught.captured->name, CapturedKeyOfWord(0x0004).name);

  KeyEvent release = press;
  release.down = false;
  const KeyOutcome released = recorder.OnKey(release);
  EXPECT_TRUE(released.swallow);
  EXPECT_FALSE(released.captured);

  KeyEvent consumer = press;
  consumer.code = kPlayPause;
  ASSERT_TRUE(recorder.OnKey(consumer).captured);
  EXPECT_EQ(recorder.OnKey(consumer).captured, std::nullopt) << "repeat of a held key";

  KeyEvent behind = press;
  behind.code = kB;
  behind.windowActive = false;
  EXPECT_FALSE(recorder.OnKey(behind).swallow);
  KeyEvent noField = press;
  noField.code = kA;
  noField.captureField = false;
  EXPECT_FALSE(recorder.OnKey(noField).swallow) << "neither capturing nor recording";
}

TEST(MacroRecorder, CaptureSwitchesClearTheLastEvent) {
  Recording r;
  r.Feed(Down(kA, 0));
  r.recorder.ApplicationDeactivated();
  EXPECT_FALSE(r.recorder.keyboardHooked());
  r.Feed(Down(kB, 100));  // not seen
  r.recorder.ApplicationActivated();
  EXPECT_TRUE(r.recorder.keyboardHooked());
  EXPECT_TRUE(r.recorder.mouseHooked());
  // The held A seen again after the switch is new, and gets no delay line.
  r.Feed(Down(kA, 3000));
  r.Feed(Up(kA, 3100));
  EXPECT_EQ(r.list.Words(), (std::vector<std::uint16_t>{0x0004, 0x0004, Ms(100), 0x4004}));

  r.recorder.SetKeyboardHook(false, true);
  r.recorder.ApplicationDeactivated();
  r.recorder.ApplicationActivated();
  EXPECT_FALSE(r.recorder.keyboardHooked());
  EXPECT_TRUE(r.recorder.mouseHooked());
}

TEST(MacroRecorder, RecordedMacroSurvivesTheStore) {
  Recording r;
  r.Run({Down(kA, 0), Press(0x04, 20), Up(kA, 45), Release(0x04, 9000), Down(kPlayPause, 9100),
         Up(kPlayPause, 9200), Press(0x10, 9300)});
  const std::vector<ActionLine> recorded = r.list.lines();
  const std::vector<std::uint16_t> words = r.list.Words();

  test::TempDir dir;
  MacroStore store(dir.file("config"));
  ASSERT_EQ(store.AddMacro(u"Rec"), 0);
  store.Select(0);
  ASSERT_TRUE(store.StoreActions(words, 1));
  ASSERT_TRUE(store.SaveMacros());

  MacroStore reread(dir.file("config"));
  ASSERT_EQ(reread.LoadMacros(false), MacroLoadResult::Loaded);
  ASSERT_EQ(reread.count(), 1);
  const FunctionRecord& stored = reread.slot(0).Function;
  EXPECT_EQ(stored.ActionCount, words.size());
  ActionList shown;
  EXPECT_TRUE(shown.Load(stored));
  EXPECT_EQ(shown.lines(), recorded);
  EXPECT_EQ(shown.Words(), words);
}

}  // namespace
}  // namespace velkor
