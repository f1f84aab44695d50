// The desktop settings a profile carries, on the X server (read back with
// xset), in GNOME's settings keys (a memory backend) and on a desktop that
// allows neither.
// The memory backend is declared only for those who ask for it.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#include <gtest/gtest.h>

#include <regex>

#include "core/keyboard/keyboard_model.h"
#include "core/mouse/mouse_model.h"
#include "platform/desktop/desktop_choice.h"
#include "platform/desktop/desktop_units.h"
#include "platform/desktop/gnome_desktop_settings.h"
#include "platform/desktop/x11_desktop_settings.h"
#include "support/sim_rig.h"
#include "xvfb_server.h"

namespace velkor {
namespace {

TEST(DesktopUnits, EveryProfileValueSurvivesTheDesktopsUnits) {
  // Each profile value converted to the desktop's unit and back must come out unchanged, across
  // the whole range.
  for (int delay = 0; delay <= 3; ++delay) {
    EXPECT_EQ(RepeatDelayFromMs(RepeatDelayMs(delay)), delay);
  }
  for (int speed = 0; speed <= 31; ++speed) {
    SCOPED_TRACE(speed);
    EXPECT_EQ(RepeatSpeedFromIntervalMs(RepeatIntervalMs(speed)), speed);
  }
  for (int speed = 1; speed <= 20; ++speed) {
    SCOPED_TRACE(speed);
    EXPECT_EQ(PointerSpeedFromGnome(GnomePointerSpeed(speed)), speed);
    // The pointer must survive the X conversion with acceleration both off and on.
    for (bool on : {false, true}) {
      const PointerSetting back = PointerSettingFromX(XPointerControlFor(speed, on));
      EXPECT_EQ(back.speed, speed);
      EXPECT_EQ(back.acceleration, on);
    }
  }
  // Both ends of the repeat, and the X server's own default pointer
  // (2/1 beyond 4 pixels) reads as the neutral speed with acceleration.
  EXPECT_EQ(RepeatDelayMs(3), 1000);
  // Speed 0 is the slowest repeat (400 ms between repeats) and 31 is the fastest (33 ms).
  EXPECT_EQ(RepeatIntervalMs(0), 400);
  EXPECT_EQ(RepeatIntervalMs(31), 33);
  const PointerSetting server = PointerSettingFromX({2, 1, 4});
  EXPECT_EQ(server.speed, 10);
  EXPECT_TRUE(server.acceleration);
}

// GNOME is recognised as an entry in a colon-separated desktop list ("ubuntu:GNOME") but not as a
// prefix ("GNOMEish"). An X display alone gives X11, while a non-GNOME Wayland session is
// unsupported even with a display.
TEST(DesktopChoice, PickedFromTheSession) {
  struct Case {
    SessionDescription session;
    DesktopKind kind;
  };
  const Case cases[] = {
      {{"GNOME", "wayland-0", ":0"}, DesktopKind::Gnome},
      {{"ubuntu:GNOME", "", ":0"}, DesktopKind::Gnome},
      {{"XFCE", "", ":0"}, DesktopKind::X11},
      {{"", "", ":1"}, DesktopKind::X11},
      {{"KDE", "wayland-0", ":0"}, DesktopKind::Unsupported},  // only XWayland
      {{"GNOMEish", "", ""}, DesktopKind::Unsupported},
      {{"", "", ""}, DesktopKind::Unsupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.session.currentDesktop + "/" + c.session.waylandDisplay);
    EXPECT_EQ(PickDesktop(c.session), c.kind);
  }
}

TEST(DesktopChoice, NoDesktopSaysSoOnceAndKeepsTheValues) {
  std::vector<std::string> told;
  // With an unsupported desktop, each setter fails, but the value is still stored and reported
  // back.
  auto settings = MakeDesktopSettings({"KDE", "wayland-0", ""},
                                      [&](const std::string& m) { told.push_back(m); });
  EXPECT_FALSE(settings->SetKeyboardDelay(3, true));
  EXPECT_FALSE(settings->SetPointerSpeed(17, true));
  EXPECT_FALSE(settings->SetDoubleClickTime(620, false));
  // Three failed calls produce only one message.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("not supported"), std::string::npos);
  EXPECT_EQ(settings->KeyboardDelay(), 3);
  EXPECT_EQ(settings->PointerSpeed(), 17);
  EXPECT_EQ(settings->DoubleClickTime(), 620);
  EXPECT_EQ(settings->MouseAcceleration(), std::nullopt);  // never asked for
}

// A profile applied to the models over the simulator reaches the X server.
class X11SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Without an Xvfb display the X tests are skipped rather than failed.
    if (server.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    settings = X11DesktopSettings::Open(server.display(),
                                        [this](const std::string& m) { told.push_back(m); });
    ASSERT_NE(settings, nullptr);
    // Installed before any device is plugged, so profiles applied on binding reach the X server.
    rig.Env().desktop = settings.get();
  }
  // Runs `xset q` against the test display; the checks are regexes over its text.
  std::string Xset() { return test::CommandOutput("DISPLAY=" + server.display() + " xset q"); }
  bool XsetShows(const std::string& pattern) {
    return std::regex_search(Xset(), std::regex(pattern));
  }

  test::XvfbServer server;
  std::vector<std::string> told;
  std::unique_ptr<X11DesktopSettings> settings;
  test::SimRig rig;
};

TEST_F(X11SettingsTest, KeyboardProfileSetsTheAutoRepeat) {
  auto device = rig.set.Plug("Q420");
  rig.Settle(200);
  auto* keyboard = dynamic_cast<TKeyboardModel*>(&rig.Model("Q420"));
  ASSERT_NE(keyboard, nullptr);
  ASSERT_TRUE(keyboard->IsAttached());
  // The profile's defaults (delay 1, speed 31) were applied on binding.
  EXPECT_TRUE(XsetShows("auto repeat delay:\\s+500\\s+repeat rate:\\s+30")) << Xset();

  ASSERT_TRUE(keyboard->SetRepeatDelay(3));
  ASSERT_TRUE(keyboard->SetRepeatSpeed(0));
  keyboard->Apply(true);
  rig.Settle(200);
  // A 400 ms interval is 2.5 repeats per second, so either 2 or 3 is accepted.
  EXPECT_TRUE(XsetShows("auto repeat delay:\\s+1000\\s+repeat rate:\\s+[23]\\b")) << Xset();
  EXPECT_EQ(settings->KeyboardDelay(), 3);
  EXPECT_EQ(settings->KeyboardSpeed(), 0);
  EXPECT_TRUE(told.empty());
}

TEST_F(X11SettingsTest, MouseProfileSetsThePointerAndKeepsTheDoubleClick) {
  auto device = rig.set.Plug("V323");
  rig.Settle(200);
  auto* mouse = dynamic_cast<TMouseModel*>(&rig.Model("V323"));
  ASSERT_NE(mouse, nullptr);
  ASSERT_TRUE(mouse->IsAttached());
  // Defaults: neutral speed without acceleration.
  EXPECT_TRUE(XsetShows("acceleration:\\s+1/1\\s+threshold:\\s+1\\b")) << Xset();

  mouse->SetCursorSpeedPosition(5);  // the fastest: 20
  mouse->SetAcceleration(true);
  mouse->SetClickPosition(0);
  mouse->Apply(true);
  rig.Settle(200);
  // Speed 20 with acceleration shows as a 4/1 multiplier beyond a 4-pixel threshold.
  EXPECT_TRUE(XsetShows("acceleration:\\s+4/1\\s+threshold:\\s+4\\b")) << Xset();
  EXPECT_EQ(settings->PointerSpeed(), 20);

  // The X server has no double-click time: said once, the value kept.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("double-click"), std::string::npos);
  EXPECT_EQ(settings->DoubleClickTime(), mouse->DoubleClickTime());
}

TEST(GnomeSettings, WritesTheDesktopKeys) {
  // An in-memory backend, so no real user settings are touched.
  GSettingsBackend* backend = g_memory_settings_backend_new();
  auto settings = GnomeDesktopSettings::Create(backend);
  // Create gives null when the schemas are missing; the backend is released before skipping.
  if (!settings) {
    g_object_unref(backend);
    GTEST_SKIP() << "the GNOME settings schemas are not installed";
  }
  EXPECT_TRUE(settings->SetKeyboardDelay(2, true));
  EXPECT_TRUE(settings->SetKeyboardSpeed(31, true));
  EXPECT_TRUE(settings->SetPointerSpeed(5, true));
  EXPECT_TRUE(settings->SetMouseAcceleration(false, true));
  EXPECT_TRUE(settings->SetDoubleClickTime(620, true));

  // What GNOME's settings daemon reads.
  GSettings* keyboard =
      g_settings_new_with_backend("org.gnome.desktop.peripherals.keyboard", backend);
  GSettings* mouse = g_settings_new_with_backend("org.gnome.desktop.peripherals.mouse", backend);
  // Delay 2 is 750 ms and speed 31 is 33 ms between repeats. Pointer speed 5 maps to -0.5, and
  // acceleration off is the flat profile.
  EXPECT_EQ(g_settings_get_uint(keyboard, "delay"), 750u);
  EXPECT_EQ(g_settings_get_uint(keyboard, "repeat-interval"), 33u);
  EXPECT_DOUBLE_EQ(g_settings_get_double(mouse, "speed"), -0.5);
  gchar* profile = g_settings_get_string(mouse, "accel-profile");
  EXPECT_STREQ(profile, "flat");
  g_free(profile);
  EXPECT_EQ(g_settings_get_int(mouse, "double-click"), 620);

  EXPECT_EQ(settings->KeyboardDelay(), 2);
  EXPECT_EQ(settings->PointerSpeed(), 5);
  EXPECT_EQ(settings->MouseAcceleration(), false);
  EXPECT_TRUE(settings->SetMouseAcceleration(true, false));
  EXPECT_EQ(settings->MouseAcceleration(), true);
  g_object_unref(keyboard);
  g_object_unref(mouse);
  // The settings object is destroyed before the test's own reference to the backend is dropped.
  settings.reset();
  g_object_unref(backend);
}

}  // namespace
}  // namespace velkor
