// The apply, live, revert, reset and re-read passes of both families
// against the simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/keyboard/keyboard_model.h"
#include "core/mouse/mouse_model.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

using test::SimRig;
using enum Command;

std::vector<Command> Codes(const sim::VirtualModelDevice& dev) {
  std::vector<Command> out;
  for (const auto& c : dev.CommandLog()) out.push_back(c.code);
  return out;
}

std::size_t Count(const std::vector<Command>& codes, Command code) {
  return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
}

template <typename Model>
struct Bound {
  explicit Bound(const char* code) {
    dev = rig.set.Plug(code);
    rig.Settle();
    model = &static_cast<Model&>(rig.Model(code));
    dev->ClearCommandLog();
  }
  SimRig rig;
  std::shared_ptr<sim::VirtualModelDevice> dev;
  Model* model = nullptr;
};

// APPLY after one changed setting: the block goes to the device whole,
// inside one store, and nothing else goes out. With no window showing the
// LED preview there is no one to show the colours a read would bring.
TEST(WritePass, ApplyOfOneSettingSendsTheBlockAndNothingElse) {
  struct Case {
    const char* code;
    std::vector<Command> commands;
    std::uint64_t featureSets, featureGets;
  };
  const Case cases[] = {
      // Status, begin, 274 bytes in 59-byte pieces, end, status.
      {"Q420",
       {Status, BeginStore, WriteSettings, WriteSettings, WriteSettings, WriteSettings,
        WriteSettings, EndStore, Status},
       0,
       0},
      // Begin, end; the 53 bytes go in one 256-byte piece and its acknowledge.
      {"V323", {BeginStore, EndStore}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SimRig rig;
    auto dev = rig.set.Plug(c.code);
    rig.Settle();
    dev->SetMemoryBusyPolls(0);  // each piece is taken by the first poll
    auto& model = static_cast<TDeviceModel&>(rig.Model(c.code));
    ASSERT_TRUE(model.IsAttached());
    MutableByteView block = model.Profiles().SettingsBlock(model.CurrentProfile);
    block[1] ^= 1;
    dev->ClearCommandLog();
    dev->ResetCounters();

    model.Apply(true);
    EXPECT_EQ(Codes(*dev), c.commands);
    EXPECT_EQ(dev->Counters().featureSets, c.featureSets);
    EXPECT_EQ(dev->Counters().featureGets, c.featureGets);
    const ByteView stored =
        dev->Memory().BlockBytes(*dev->Memory().Block(sim::BlockKind::Settings));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), stored.begin(), stored.end()));
    EXPECT_TRUE(dev->Memory().AllBlocksValid());
    EXPECT_EQ(dev->Commits(), 1u);
    EXPECT_EQ(dev->UnframedWrites(), 0u);
  }
}

// While the window shows the LED preview, the apply still reads what the
// LEDs show once the new settings are stored.
TEST(WritePass, WithThePreviewShownTheApplyReadsTheStoredColours) {
  struct Case {
    const char* code;
    std::size_t lightingOn;  // offset in the settings block
    void (*holdPoll)(TDeviceModel&);
    bool (*anyLit)(TDeviceModel&);
  };
  const Case cases[] = {
      {"Q420", 3,
       [](TDeviceModel& m) { static_cast<TKeyboardModel&>(m).previewGate = [] { return false; }; },
       [](TDeviceModel& m) {
         const KeyboardPreview p = static_cast<TKeyboardModel&>(m).Preview();
         return p.valid && std::any_of(p.keys.begin(), p.keys.end(),
                                       [](const auto& k) { return k && k->lit(); });
       }},
      {"V323", 2,
       [](TDeviceModel& m) { static_cast<TMouseModel&>(m).ledPreviewGate = [] { return false; }; },
       [](TDeviceModel& m) {
         const TMouseModel::LedPreview& leds = static_cast<TMouseModel&>(m).Leds();
         return leds.fromDevice && std::any_of(leds.zones.begin(), leds.zones.end(),
                                               [](RgbColour z) { return z != RgbColour{}; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SimRig rig;
    rig.set.Plug(c.code);
    rig.Settle();
    auto& model = static_cast<TDeviceModel&>(rig.Model(c.code));
    c.holdPoll(model);  // the poll stays on but reads nothing: only the apply can
    model.OnWindowShow(true);
    rig.Settle(300);
    ASSERT_TRUE(c.anyLit(model));
    model.Profiles().SettingsBlock(model.CurrentProfile)[c.lightingOn] = 0;
    model.Apply(true);
    EXPECT_FALSE(c.anyLit(model));
  }
}

TEST(KeyboardLive, DirtyBlocksGoUpInOneLiveSession) {
  Bound<TKeyboardModel> b("Q420");
  b.model->Profiles().SettingsBlock(b.model->CurrentProfile)[2] = 2;   // brightness
  b.model->Profiles().ColourBlock(b.model->CurrentProfile)[0] = 0x7F;  // layer 0
  b.model->MarkDirty(TKeyboardModel::kDirtySettings | TKeyboardModel::DirtyLayer(0));
  EXPECT_TRUE(b.dev->CommandLog().empty());  // deferred
  b.rig.Settle(150);
  const auto codes = Codes(*b.dev);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), LiveBegin);
  EXPECT_EQ(codes.back(), LiveEnd);
  EXPECT_EQ(Count(codes, WriteSettings), 5u);
  EXPECT_EQ(b.dev->ShownSettings()[2], 2);  // shown, not stored
  EXPECT_EQ(b.dev->ShownLayer(0)[0], 0x7F);
  EXPECT_EQ(b.model->DirtyMask(), 0);
  EXPECT_TRUE(b.model->LiveChangesSent());
  EXPECT_EQ(b.dev->Commits(), 0u);

  // CANCEL drops the live state and reads the device again.
  b.dev->ClearCommandLog();
  b.model->Revert(false);
  const auto revert = Codes(*b.dev);
  ASSERT_FALSE(revert.empty());
  EXPECT_EQ(revert.front(), LiveDrop);
  EXPECT_EQ(Count(revert, ReadMemory), 18u);  // the function blocks are read again
  EXPECT_FALSE(b.dev->LiveShown());
  EXPECT_NE(b.model->Profiles().SettingsBlock(b.model->CurrentProfile)[2], 2);
}

TEST(KeyboardLive, WaitsWhileATransferIsBusy) {
  Bound<TKeyboardModel> b("Q420");
  b.model->Busy = true;
  b.model->MarkDirty(TKeyboardModel::kDirtySettings);
  b.rig.Settle(300);
  EXPECT_TRUE(b.dev->CommandLog().empty());
  b.model->Busy = false;
  b.rig.Settle(150);
  EXPECT_EQ(Codes(*b.dev).front(), LiveBegin);
}

TEST(KeyboardReset, SendsFactoryResetAndReadsBack) {
  Bound<TKeyboardModel> b("Q420");
  b.model->ResetProfile();
  const auto codes = Codes(*b.dev);
  const auto reset = std::find(codes.begin(), codes.end(), FactoryReset);
  ASSERT_NE(reset, codes.end());
  EXPECT_NE(std::find(reset, codes.end(), ReadMemory), codes.end());  // read after reset
}

// A keyboard that reports other values (game mode switched on by hand)
// while the first settings piece is being written.
class ChangingKeyboard : public sim::VirtualModelDevice {
 public:
  using VirtualModelDevice::VirtualModelDevice;
  bool armed = false;

 protected:
  void OnOutput(ByteView report) override {
    VirtualModelDevice::OnOutput(report);
    if (armed && report.size() > 1 && report[1] == CodeOf(WriteSettings)) {
      armed = false;
      Bytes status(kAnswerLength, 0);
      status[0] = CodeOf(DeviceEvent::Status);
      status[1] = 1;
      SendInput(Model().reportId, status);
    }
  }
};

TEST(KeyboardStatus, ChangeDuringWriteWritesTheSettingsAgain) {
  SimRig rig;
  const ModelInfo& info = *FindModel("Q420");
  const UsbIdPair id = rig.ids.Of(info).id;
  auto dev = std::make_shared<ChangingKeyboard>(info, id.vendorId, id.productId, 0x0100);
  rig.hid.Plug(dev);
  rig.Settle();
  auto& model = static_cast<TKeyboardModel&>(rig.Model("Q420"));
  ASSERT_TRUE(model.IsAttached());
  model.Profiles().SettingsBlock(model.CurrentProfile)[13] ^= 1;
  dev->ClearCommandLog();
  dev->armed = true;
  model.Apply(true);
  EXPECT_FALSE(dev->armed);
  EXPECT_EQ(Count(Codes(*dev), WriteSettings), 10u);  // the settings block twice
  EXPECT_EQ(model.Profiles().SettingsBlock(model.CurrentProfile)[0], 0);  // the host's value
}

TEST(KeyboardStatus, DeviceChangeIsReadAfterADelay) {
  Bound<TKeyboardModel> b("Q420");
  b.dev->ChangeSettingsOnDevice(0, Bytes{1});  // game mode switched on the keyboard
  b.rig.Settle(100);
  EXPECT_EQ(Count(Codes(*b.dev), ReadMemory), 0u);
  b.rig.Settle(400);
  EXPECT_GT(Count(Codes(*b.dev), ReadMemory), 0u);
  EXPECT_EQ(b.model->Profiles().SettingsBlock(b.model->ActiveProfile)[0], 1);
}

TEST(MouseLive, PreviewMarksTheChecksumAndRevertSendsStoredValues) {
  Bound<TMouseModel> b("V323");
  b.model->Profiles().SettingsBlock(b.model->CurrentProfile)[5] = 1;
  b.model->ScheduleLiveSend();
  b.rig.Settle(250);
  Bytes shown = b.dev->ShownSettings();
  ASSERT_EQ(shown.size(), 53u);
  EXPECT_EQ(shown[5], 1);
  EXPECT_EQ(shown[51], feature::kLivePreviewMark);
  EXPECT_EQ(shown[52], feature::kLivePreviewMark);
  b.model->Revert(false);
  shown = b.dev->ShownSettings();
  EXPECT_NE(shown[5], 1);
  EXPECT_EQ(shown[51], 0);
  EXPECT_EQ(shown[52], 0);
}

TEST(MouseReset, WritesEveryBlock) {
  Bound<TMouseModel> b("V100");
  b.model->ResetProfile();
  const auto codes = Codes(*b.dev);
  EXPECT_EQ(Count(codes, ErasePage), 8u);      // each page erased
  EXPECT_GE(Count(codes, WriteFunction), 8u);  // and written
  EXPECT_TRUE(b.dev->Memory().AllBlocksValid());
}

TEST(MouseStatus, OnlyValidRateAndLevelAreTaken) {
  struct Case {
    std::uint8_t rate, level;
    std::uint8_t expectRate, expectLevel;
  };
  Bound<TMouseModel> b("V323");
  MutableByteView block = b.model->Profiles().SettingsBlock(b.model->ActiveProfile);
  block[0] = 1;
  block[1] = 1;
  for (const Case& c : {Case{3, 7, 1, 1}, Case{8, 5, 8, 5}, Case{0, 6, 8, 5}, Case{2, 0, 2, 0}}) {
    Bytes status(kAnswerLength, 0);
    status[0] = CodeOf(DeviceEvent::Status);
    status[2] = c.rate;  // V323: report rate at byte 2, level at byte 3
    status[3] = c.level;
    b.dev->SendInput(b.dev->Model().reportId, status);
    b.rig.Settle(5);
    EXPECT_EQ(block[0], c.expectRate) << int(c.rate);
    EXPECT_EQ(block[1], c.expectLevel) << int(c.level);
  }
}

}  // namespace
}  // namespace velkor
