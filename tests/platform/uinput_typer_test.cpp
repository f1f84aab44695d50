// Typing through a virtual keyboard: the key events a text becomes under
// a given layout, written to a recording sink in place of /dev/uinput.
#include "platform/desktop/uinput_typer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor {
namespace {

// Linux key codes.
constexpr unsigned kA = 30, kB = 48, kY = 21, kZ = 44, kQ = 16, kOne = 2, kSpace = 57, kEnter = 28,
                   kSemicolon = 39, kLeftShift = 42, kRightAlt = 100;

struct Event {
  unsigned key;
  bool down;
  bool operator==(const Event&) const = default;
};

struct RecordingSink : KeyEventSink {
  std::vector<Event>* events;
  explicit RecordingSink(std::vector<Event>* e) : events(e) {}
  bool Key(unsigned code, bool down) override {
    events->push_back({code, down});
    return true;
  }
};

std::vector<Event> Tap(unsigned key, std::vector<unsigned> modifiers = {}) {
  std::vector<Event> out;
  for (unsigned m : modifiers) out.push_back({m, true});
  out.push_back({key, true});
  out.push_back({key, false});
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) out.push_back({*it, false});
  return out;
}

std::vector<Event> Join(std::initializer_list<std::vector<Event>> parts) {
  std::vector<Event> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(UinputTextTyper, KeysAndModifiersOfTheLayout) {
  struct Case {
    std::string layout;
    WideText text;
    std::vector<Event> events;
  };
  const Case cases[] = {
      {"us", u"aB1 ", Join({Tap(kA), Tap(kB, {kLeftShift}), Tap(kOne), Tap(kSpace)})},
      {"us", u":\r\n", Join({Tap(kSemicolon, {kLeftShift}), Tap(kEnter)})},
      {"de", u"zy", Join({Tap(kY), Tap(kZ)})},
      {"de", u"@\u00C4", Join({Tap(kQ, {kRightAlt}), Tap(40, {kLeftShift})})},
  };
  for (const Case& c : cases) {
    std::vector<Event> events;
    auto typer = UinputTextTyper::Make(std::make_unique<RecordingSink>(&events), c.layout);
    ASSERT_NE(typer, nullptr) << c.layout;
    EXPECT_TRUE(typer->Type(c.text)) << c.layout;
    EXPECT_EQ(events, c.events) << c.layout;
  }
}

TEST(UinputTextTyper, CharactersTheLayoutLacksAreLeftOut) {
  std::vector<Event> events;
  auto typer = UinputTextTyper::Make(std::make_unique<RecordingSink>(&events), "us");
  ASSERT_NE(typer, nullptr);
  EXPECT_FALSE(typer->Type(u"a\u6F22b"));
  EXPECT_EQ(events, Join({Tap(kA), Tap(kB)}));
}

TEST(UinputTextTyper, NoNodeNoKeyboard) {
  EXPECT_EQ(OpenUinputKeyboard("/nonexistent/uinput"), nullptr);
  EXPECT_EQ(UinputTextTyper::Make(nullptr, "us"), nullptr);
}

}  // namespace
}  // namespace velkor
