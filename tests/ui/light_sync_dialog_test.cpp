// The light synchronisation dialog over the generated default skin set,
// offscreen, opened from the main window with a simulated keyboard and
// mouse behind it: the device icons, previews on the devices, Cancel and
// Ok, the colour fields and the picker.
#include "ui/light_sync_dialog.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <optional>

#include "main_window_fixture.h"
#include "sim/virtual_model_device.h"
#include "support/modal_guard.h"
#include "support/skin_press.h"
#include "support/window_shot.h"
#ifdef VELKORCTL_PATH
#include "cli/cli_runner.h"
#endif

namespace velkor::ui {
namespace {

using test::Press;

using test::Shot;

class LightSyncDialogTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    guard_.emplace("the light-sync dialog", [this] {
      if (program_) program_->LightSync().reject();
    });
  }
  void TearDown() override {
    guard_.reset();
    MainWindowFixture::TearDown();
  }

  LightSyncDialog& Dialog() { return program_->LightSync(); }
  // The settings block a device shows, without its trailing sum (a live
  // block carries the host's, the stored one the device's own).
  Bytes Shown(const char* code) {
    Bytes b = program_->Sim()->DeviceOf(code)->App()->ShownSettings();
    b.resize(b.size() >= 2 ? b.size() - 2 : 0);
    return b;
  }
  // Runs the dialog from the main window's element; `act` runs once it is
  // shown and closes it.
  int RunFromWindow(std::function<void(LightSyncDialog&, TSkin&)> act) {
    int result = -1;
    Dialog().onShown = [&](LightSyncDialog& d) { act(d, *d.Skin()); };
    Press(*Window().Skin(), kLightSyncElement);  // enabled: the device is lit
    result = Dialog().result();
    Dialog().onShown = nullptr;
    return result;
  }

  std::optional<test::ModalGuard> guard_;
};

TEST_F(LightSyncDialogTest, IconsFollowThePlugAndPreviewsEndWithCancel) {
  ASSERT_TRUE(Start({"Q420", "V323"}));
  const Bytes keyboard = Shown("Q420"), mouse = Shown("V323");
  const int result = RunFromWindow([&](LightSyncDialog& d, TSkin& skin) {
    EXPECT_TRUE(skin.IsEnabled("Device Icon Keyboard"));
    EXPECT_TRUE(skin.IsEnabled("Device Icon Mouse"));
    for (const char* other : {"Device Icon MousePad", "Device Icon Headset", "Device Icon Fan"}) {
      EXPECT_FALSE(skin.IsEnabled(other)) << other;
    }
    // Both kinds join (the stored record has none), then another effect.
    Press(skin, "Device Icon Keyboard");
    Press(skin, "Device Icon Mouse");
    EXPECT_EQ(d.Model().Record().DeviceMask, 3u);
    const int effect = d.Model().Record().Effect == 3 ? 0 : 3;
    Press(skin, "Light Effect Select");
    const QList<QAction*> items = d.EffectMenu().actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1]->text().toStdString(), "Breathe");
    items[effect]->trigger();
    d.EffectMenu().close();
    EXPECT_EQ(Utf8FromUtf16(skin.FindButton("Light Effect Select")->Caption),
              Utf8FromUtf16(TextById(kLightSyncEffectTexts[effect])));
    EXPECT_TRUE(test::Until([&] { return Shown("Q420") != keyboard && Shown("V323") != mouse; }))
        << "the devices did not preview the effect";
    Shot(d, "light_sync_dialog.png");
    // The colour cycle brings its own colours: the colour editor rests.
    Press(skin, "Led RGB Mode");
    EXPECT_EQ(d.Model().Record().RgbMode, 1);
    EXPECT_FALSE(d.Picker()->Panel()->isVisible());
    EXPECT_FALSE(d.Picker()->Edit(0)->isVisible());
    EXPECT_FALSE(skin.IsEnabled("UserDef1"));
    EXPECT_FALSE(skin.IsEnabled("red"));
    Shot(d, "light_sync_dialog_cycle.png");
    Press(skin, "Cancel");
  });
  EXPECT_EQ(result, kDialogCancel);
  EXPECT_TRUE(test::Until([&] { return Shown("Q420") == keyboard && Shown("V323") == mouse; }))
      << "the devices kept the preview";
  EXPECT_EQ(program_->StoredLightSync(), LightSyncRecord{});
}

TEST_F(LightSyncDialogTest, IconsFollowHotPlugWhileOpen) {
  ASSERT_TRUE(Start({"Q420", "V323"}));
  int mouseSyncs = 0;
  const int result = RunFromWindow([&](LightSyncDialog& d, TSkin& skin) {
    Press(skin, "Device Icon Mouse");
    ASSERT_TRUE(skin.IsChecked("Device Icon Mouse"));
    std::string why;
    ASSERT_TRUE(program_->Sim()->Carry({SimAction::Unplug, "V323"}, &why)) << why;
    EXPECT_TRUE(test::Until([&] { return !skin.IsEnabled("Device Icon Mouse"); }));
    EXPECT_FALSE(skin.IsChecked("Device Icon Mouse"));
    EXPECT_TRUE(skin.IsEnabled("Device Icon Keyboard"));
    // Plugged again, the mouse takes part at once and shows the record.
    d.onApply = [&](const LightSyncRecord* record, bool, bool live) {
      mouseSyncs += record && live && (record->DeviceMask & 2) != 0;
    };
    ASSERT_TRUE(program_->Sim()->Carry({SimAction::Plug, "V323"}, &why)) << why;
    EXPECT_TRUE(test::Until([&] { return skin.IsEnabled("Device Icon Mouse"); }));
    EXPECT_TRUE(skin.IsChecked("Device Icon Mouse"));
    EXPECT_GT(mouseSyncs, 0);
    d.onApply = nullptr;
    Press(skin, "Exit");
  });
  EXPECT_EQ(result, kDialogCancel);
}

TEST_F(LightSyncDialogTest, OkStoresTheRecordThatVelkorctlReadsBack) {
  ASSERT_TRUE(Start({"Q420", "V323"}));
  const int result = RunFromWindow([&](LightSyncDialog& d, TSkin& skin) {
    Press(skin, "Device Icon Mouse");
    d.PickEffect(0);
    Press(skin, "Led Single Mode");
    // A standard colour, then back to the custom mix.
    Press(skin, "standard color");
    EXPECT_FALSE(d.Picker()->Panel()->isEnabled());
    Press(skin, "[1][2]");
    EXPECT_EQ(d.Model().CurrentColour(), PaletteColour(10));
    EXPECT_TRUE(skin.IsChecked("[1][2]"));
    Shot(d, "light_sync_dialog_palette.png");
    Press(skin, "custom color");
    EXPECT_FALSE(skin.IsEnabled("[1][2]"));
    // Half a colour in the RRGGBB field changes nothing; six digits do.
    QLineEdit* rgb = d.RgbEdit();
    ASSERT_TRUE(rgb->isEnabled());
    Q_EMIT rgb->textEdited(QStringLiteral("00FF0"));
    EXPECT_NE(d.Model().CurrentColour(), 0x00FF00u);
    Q_EMIT rgb->textEdited(QStringLiteral("#00FF00"));
    EXPECT_EQ(d.Model().CurrentColour(), 0x00FF00u);
    EXPECT_EQ(d.Picker()->Edit(1)->text(), QStringLiteral("255"));
    // 300 typed into the red field becomes 255.
    TCenterEdit* red = d.Picker()->Edit(0);
    ASSERT_TRUE(red->isEnabled());
    red->setText(QStringLiteral("300"));
    EXPECT_EQ(red->text(), QStringLiteral("255"));
    d.Picker()->Edit(1)->setText(QStringLiteral("128"));
    d.Picker()->Edit(2)->setText(QStringLiteral("0"));
    EXPECT_EQ(d.Model().CurrentColour(), 0x0080FFu);
    EXPECT_EQ(d.RgbEdit()->text(), QStringLiteral("FF8000"));
    // The current colour into the third user slot, with Ctrl.
    d.ctrlHeld = [] { return true; };
    Press(skin, "UserDef3");
    Press(skin, "Ok");
  });
  ASSERT_EQ(result, kDialogOk);
  const std::optional<Bytes> file = ReadWholeFile(Config() + kLightSyncFileName);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->size(), 50u);
  const std::optional<LightSyncRecord> stored = LightSyncRecord::DecodeFile(*file);
  ASSERT_TRUE(stored) << "bad sum";
  EXPECT_EQ(*stored, program_->StoredLightSync());
  EXPECT_EQ(stored->Color, 0x0080FFu);
  EXPECT_EQ(stored->UserColors[2], 0x0080FFu);
  EXPECT_EQ(stored->DeviceMask, 2u);

#ifdef VELKORCTL_PATH
  const test::CliResult shown =
      test::SpawnCli({"--config-dir", Config(), "lightsync", "show", "--json"}, {});
  ASSERT_EQ(shown.status, 0) << shown.err;
  const test::Json json = test::ParseOut(shown);
  EXPECT_EQ(json["source"].text, "file");
  EXPECT_EQ(json["color"].text, "FF8000");
  EXPECT_EQ(json["effectName"].text, "all-light");
  EXPECT_EQ(json["userColors"][2].text, "FF8000");
#endif
}

TEST_F(LightSyncDialogTest, PickerDragPreviewsAtMostOncePer100Ms) {
  ASSERT_TRUE(Start({"V323"}));
  // When live previews went out, on the program's clock (the one the
  // dialog keeps them apart by).
  std::vector<qint64> previews;
  std::uint32_t lastSent = 0;
  QElapsedTimer clock;
  clock.start();
  Dialog().onApply = [&](const LightSyncRecord* record, bool, bool live) {
    if (record && live) {
      previews.push_back(program_->EventHost().TickCount());
      lastSent = record->Color;
    }
  };
  const int result = RunFromWindow([&](LightSyncDialog& d, TSkin& skin) {
    Press(skin, "Device Icon Mouse");
    d.PickEffect(1);
    ColourPanel* panel = d.Picker()->Panel();
    ASSERT_TRUE(panel->isVisible());
    ASSERT_TRUE(panel->isEnabled());
    previews.clear();
    // A drag across the panel for about 600 ms, a move every 5 ms.
    auto send = [panel](QEvent::Type type, QPoint p) {
      QMouseEvent e(
          type, p, panel->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(panel, &e);
    };
    const qint64 start = clock.elapsed();
    send(QEvent::MouseButtonPress, QPoint(1, 1));
    int step = 0;
    while (clock.elapsed() - start < 600) {
      ++step;
      const QPoint p(1 + step % (panel->width() - 2), 1 + (step * 3) % (panel->height() - 2));
      send(QEvent::MouseMove, p);
      test::Until([] { return false; }, 5);
    }
    send(QEvent::MouseButtonRelease, QPoint(1, 1));
    const qint64 dragMs = clock.elapsed() - start;
    // The last colour goes out.
    EXPECT_TRUE(test::Until([&] { return !d.Model().PreviewPending(); }, 2000));
    EXPECT_GE(previews.size(), 2u) << "the devices did not follow the drag";
    EXPECT_LE(static_cast<qint64>(previews.size()), dragMs / 100 + 2);
    for (std::size_t i = 1; i < previews.size(); ++i) {
      EXPECT_GE(previews[i] - previews[i - 1], 100) << "previews " << i - 1 << " and " << i;
    }
    EXPECT_EQ(lastSent, d.Model().CurrentColour());
    Press(skin, "Cancel");
  });
  EXPECT_EQ(result, kDialogCancel);
}

}  // namespace
}  // namespace velkor::ui
