// Session-wide keys and buttons through XInput 2 raw events on a private
// Xvfb, and the keyboard grab that must end with the capture.
#include "platform/desktop/x11_input_capture.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/loop/plain_host.h"
#include "platform/x11_test_client.h"
#include "platform/xvfb_server.h"

namespace velkor {
namespace {

// X key code of A (Linux key 30, scan code 0x1E) and of Delete (Linux
// 111, E0 0x53).
constexpr unsigned kXKeyA = 38;
constexpr unsigned kXKeyDelete = 119;

class X11InputCaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available";
  }
  X11InputCapture::Handlers Recording() {
    return {[this](const CapturedKey& k) { keys.push_back(k); },
            [this](const CapturedButton& b) { buttons.push_back(b); }};
  }
  bool WaitEvents(std::size_t count, std::uint32_t ms = 3000) {
    return loop.WaitWithEvents([&] { return keys.size() + buttons.size() >= count; }, ms);
  }

  test::XvfbServer server;
  PlainHost loop;
  X11InputCapture capture{loop, server.display()};
  std::vector<CapturedKey> keys;
  std::vector<CapturedButton> buttons;
};

TEST_F(X11InputCaptureTest, KeysAndButtonsOfTheSessionArriveAsScanCodes) {
  ASSERT_TRUE(capture.Start(Recording(), false));
  EXPECT_FALSE(capture.Grabbing());
  test::FakeKeyTap(server.display(), kXKeyA);
  test::FakeKeyTap(server.display(), kXKeyDelete);
  test::FakeButtonClick(server.display(), 3);
  test::FakeButtonClick(server.display(), 4);  // a wheel step: no button
  test::FakeButtonClick(server.display(), 8);
  ASSERT_TRUE(WaitEvents(8));
  loop.WaitWithMessages(100);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].scan, (ScanCode{0x1E, false}));
  EXPECT_TRUE(keys[0].down);
  EXPECT_FALSE(keys[1].down);
  EXPECT_TRUE(keys[0].injected);
  EXPECT_EQ(keys[2].scan, (ScanCode{0x53, true}));
  EXPECT_LE(keys[0].time, keys[3].time);
  ASSERT_EQ(buttons.size(), 4u);
  EXPECT_EQ(buttons[0].button, MouseButton::Right);
  EXPECT_TRUE(buttons[0].down);
  EXPECT_FALSE(buttons[1].down);
  EXPECT_EQ(buttons[2].button, MouseButton::Back);

  capture.Stop();
  EXPECT_FALSE(capture.Capturing());
  test::FakeKeyTap(server.display(), kXKeyA);
  loop.WaitWithMessages(200);
  EXPECT_EQ(keys.size(), 4u);
}

TEST_F(X11InputCaptureTest, APressTellsTheWindowUnderThePointer) {
  const test::OwnWindow window(server.display());
  ASSERT_TRUE(window.ok());
  ASSERT_TRUE(capture.Start(Recording(), true));
  test::FakePointerMove(server.display(), 10, 10);
  test::FakeButtonClick(server.display(), 1);
  // The pointer is looked up when the press is read.
  ASSERT_TRUE(WaitEvents(2));
  test::FakePointerMove(server.display(), 200, 200);
  test::FakeButtonClick(server.display(), 1);
  ASSERT_TRUE(WaitEvents(4));
  ASSERT_EQ(buttons.size(), 4u);
  EXPECT_EQ(buttons[0].window, window.window());
  EXPECT_EQ(buttons[1].window, 0u) << "only presses look";
  EXPECT_EQ(buttons[2].window, 0u) << "the bare root";
}

TEST_F(X11InputCaptureTest, TheGrabEndsWithTheCapture) {
  ASSERT_TRUE(test::KeyboardGrabbable(server.display()));
  ASSERT_TRUE(capture.Start(Recording(), true));
  EXPECT_TRUE(capture.Grabbing());
  EXPECT_FALSE(test::KeyboardGrabbable(server.display()));
  // Keys still arrive while the keyboard is grabbed.
  test::FakeKeyTap(server.display(), kXKeyA);
  ASSERT_TRUE(WaitEvents(2));
  loop.WaitWithMessages(100);
  ASSERT_EQ(keys.size(), 2u);  // through the grab, and only there
  EXPECT_EQ(keys[0].scan, (ScanCode{0x1E, false}));
  EXPECT_TRUE(keys[0].down && keys[0].injected);
  EXPECT_FALSE(keys[1].down);
  capture.Stop();
  EXPECT_TRUE(test::KeyboardGrabbable(server.display()));

  // Dropping the grab while capturing, and the object's end.
  {
    X11InputCapture other(loop, server.display());
    ASSERT_TRUE(other.Start(Recording(), true));
    ASSERT_TRUE(other.Start(Recording(), false));
    EXPECT_FALSE(other.Grabbing());
    EXPECT_TRUE(test::KeyboardGrabbable(server.display()));
    ASSERT_TRUE(other.Start(Recording(), true));
    EXPECT_FALSE(test::KeyboardGrabbable(server.display()));
  }
  EXPECT_TRUE(test::KeyboardGrabbable(server.display()));
}

TEST_F(X11InputCaptureTest, AHandlerMayStopTheCapture) {
  ASSERT_TRUE(capture.Start({[this](const CapturedKey& k) {
                               keys.push_back(k);
                               capture.Stop();
                             },
                             nullptr},
                            true));
  test::FakeKeyTap(server.display(), kXKeyA);
  ASSERT_TRUE(WaitEvents(1));
  loop.WaitWithMessages(100);
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_TRUE(test::KeyboardGrabbable(server.display()));
}

TEST(X11InputCapture, NoServerNoCapture) {
  PlainHost loop;
  X11InputCapture capture(loop, ":99999");
  EXPECT_FALSE(capture.Start({}, true));
  EXPECT_FALSE(capture.Capturing());
}

}  // namespace
}  // namespace velkor
