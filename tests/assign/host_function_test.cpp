// Launch and text functions carried out on the computer when a device
// reports their button, by the host-key event or by raw input.
#include "core/desktop_actions/host_function.h"

#include <gtest/gtest.h>

#include <memory>

#include "assign_fakes.h"
#include "core/assign/edit_assignment.h"
#include "support/sim_rig.h"

namespace velkor {
namespace {

// Raw-input reports (id 6) carry the host-key event's code as their command.
constexpr std::uint8_t kHostKey = CodeOf(DeviceEvent::HostKey);

class HostFunctionTest : public testing::Test {
 protected:
  HostFunctionTest() {
    functions.Initialised = true;
    functions.Connect(rig.Env());
  }

  // A 7-byte raw-input report: id, vendor, product, command, code.
  static Bytes Report(std::uint8_t id, UsbIdPair ids, std::uint8_t command, std::uint8_t code) {
    return {id,
            static_cast<std::uint8_t>(ids.vendorId & 0xFF),
            static_cast<std::uint8_t>(ids.vendorId >> 8),
            static_cast<std::uint8_t>(ids.productId & 0xFF),
            static_cast<std::uint8_t>(ids.productId >> 8),
            command,
            code};
  }
  void SendRaw(const Bytes& data, int count, int size = 7) {
    functions.RawInputData({mouseIds, count, size, data});
  }

  test::SimRig rig;
  test::FakeLauncher launcher;
  test::FakeTyper typer;
  HostFunctions functions{*rig.registry, rig.host, launcher, typer, RawInputSourceOf(rig.ids)};
  // The one model that takes host keys as raw input.
  TClassDevice& mouse = rig.Model("V323");
  const UsbIdPair mouseIds = rig.ids.Of(mouse.Model()).id;
  const int mouseIndex = mouse.Model().index;
};

TEST_F(HostFunctionTest, RunsTheActiveProfilesPathOrText) {
  mouse.ActiveProfile = 2;
  mouse.CurrentProfile = 0;
  test::PutWide(test::LaunchBuffer(mouse, 5, 2), u"/usr/bin/steam");
  test::PutWide(test::LaunchBuffer(mouse, 5, 0), u"/wrong/profile");
  test::PutWide(test::TextBuffer(mouse, 6, 2), u"hello");
  EXPECT_TRUE(functions.RunHostFunction(mouseIndex, 0x85));
  EXPECT_TRUE(functions.RunHostFunction(mouseIndex, 0xC6));
  EXPECT_EQ(launcher.launched, std::vector<WideText>{u"/usr/bin/steam"});
  EXPECT_EQ(typer.typed, std::vector<WideText>{u"hello"});
}

TEST_F(HostFunctionTest, IgnoredCodes) {
  test::PutWide(test::LaunchBuffer(mouse, 1, mouse.ActiveProfile), u"/usr/bin/xterm");
  test::PutWide(test::TextBuffer(mouse, 1, mouse.ActiveProfile), u"typed");
  struct Case {
    int index;
    std::uint8_t code;
  };
  const Case cases[] = {
      {mouseIndex, 0x01},  // bit 7 clear
      {mouseIndex, 0x41},
      {mouseIndex, 0xF0},  // the device's own functions
      {mouseIndex, 0xF1},
      {mouseIndex, 0xF2},
      {mouseIndex, 0xF3},
      {-1, 0x81},
      {rig.registry->ModelCount(), 0x81},
      {mouseIndex, 0x83},  // empty launch path
      {mouseIndex, 0xC3},  // empty text
      {mouseIndex, 0xBF},  // a slot the model does not have
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_FALSE(functions.RunHostFunction(c.index, c.code));
  }
  EXPECT_TRUE(launcher.launched.empty());
  EXPECT_TRUE(typer.typed.empty());
}

TEST_F(HostFunctionTest, RawInputPacketRunsEveryReportLater) {
  test::PutWide(test::LaunchBuffer(mouse, 1, mouse.ActiveProfile), u"/usr/bin/xterm");
  test::PutWide(test::TextBuffer(mouse, 2, mouse.ActiveProfile), u"gl hf");
  Bytes packet = Report(6, mouseIds, kHostKey, 0x81);
  const Bytes second = Report(6, mouseIds, kHostKey, 0xC2);
  packet.insert(packet.end(), second.begin(), second.end());
  SendRaw(packet, 2);
  // Carried out from the event loop, after the input handler returned.
  EXPECT_TRUE(launcher.launched.empty());
  EXPECT_EQ(functions.Pending(), 2u);
  rig.Settle(1);
  EXPECT_EQ(launcher.launched, std::vector<WideText>{u"/usr/bin/xterm"});
  EXPECT_EQ(typer.typed, std::vector<WideText>{u"gl hf"});
}

TEST_F(HostFunctionTest, RawInputThatIsNotAHostKey) {
  test::PutWide(test::LaunchBuffer(mouse, 1, mouse.ActiveProfile), u"/usr/bin/xterm");
  const Bytes good = Report(6, mouseIds, kHostKey, 0x81);
  UsbIdPair other = mouseIds;
  other.productId ^= 1;
  struct Case {
    const char* what;
    RawInputPacket packet;
  };
  const Bytes bit7_clear = Report(6, mouseIds, kHostKey, 0x01);
  const Bytes wrong_id = Report(5, mouseIds, kHostKey, 0x81);
  const Bytes wrong_command = Report(6, mouseIds, kHostKey + 1, 0x81);
  const Bytes zero_vendor = Report(6, {0, mouseIds.productId}, kHostKey, 0x81);
  const Bytes zero_product = Report(6, {mouseIds.vendorId, 0}, kHostKey, 0x81);
  const Bytes other_model = Report(6, other, kHostKey, 0x81);
  Bytes long_report = good;
  long_report.push_back(0);
  const Case cases[] = {
      {"bit 7 clear", {mouseIds, 1, 7, bit7_clear}},
      {"report id", {mouseIds, 1, 7, wrong_id}},
      {"command byte", {mouseIds, 1, 7, wrong_command}},
      {"vendor 0", {mouseIds, 1, 7, zero_vendor}},
      {"product 0", {mouseIds, 1, 7, zero_product}},
      {"ids no model has", {mouseIds, 1, 7, other_model}},
      {"from another interface", {other, 1, 7, good}},
      {"no reports", {mouseIds, 0, 7, good}},
      {"report size 8", {mouseIds, 1, 8, long_report}},
      {"data short of the count", {mouseIds, 2, 7, good}},
      {"no data", {mouseIds, 1, 7, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    functions.RawInputData(c.packet);
    rig.Settle(1);
  }
  // The short packet still carries one whole report.
  EXPECT_EQ(launcher.launched.size(), 1u);
  launcher.launched.clear();

  functions.Initialised = false;
  SendRaw(good, 1);
  functions.Initialised = true;
  rig.host.SetTerminating(true);
  SendRaw(good, 1);
  rig.host.SetTerminating(false);
  rig.Settle(1);
  EXPECT_TRUE(launcher.launched.empty());
}

TEST_F(HostFunctionTest, PendingCodesDieWithTheirRunner) {
  test::PutWide(test::LaunchBuffer(mouse, 1, mouse.ActiveProfile), u"/usr/bin/xterm");
  {
    HostFunctions other(*rig.registry, rig.host, launcher, typer);
    EXPECT_TRUE(other.PostHostFunction(0x81, mouse));
  }
  rig.Settle(5);
  EXPECT_TRUE(launcher.launched.empty());
}

// The whole way: a profile assigns "Launch Program" to a button, the
// keyboard stores it, the button is pressed and the device reports it.
TEST_F(HostFunctionTest, DeviceEventLaunchesTheAssignedProgram) {
  auto device = rig.set.Plug("Q420");
  rig.Settle(200);
  TClassDevice& keyboard = rig.Model("Q420");
  ASSERT_TRUE(keyboard.IsAttached());
  test::FakeTextDialog dialog;
  dialog.answer = u"/opt/games/run.sh";
  ASSERT_TRUE(EditAssignment(&keyboard, AssignItem::AssignLaunch, 2, {&dialog, nullptr}));
  keyboard.Apply(true);
  rig.Settle(200);

  // What the device now runs for that button is the launch word of slot 2.
  const ModelInfo& info = keyboard.Model();
  const Bytes stored = device->Memory().Read(info.functionAddress + 2u * info.functionSize, 6);
  const std::uint16_t word = static_cast<std::uint16_t>(stored[4] | (stored[5] << 8));
  EXPECT_EQ(word, 0x3082);

  device->SendHostKeyEvent(static_cast<std::uint8_t>(word & 0xFF));
  rig.Settle(20);
  EXPECT_EQ(launcher.launched, std::vector<WideText>{u"/opt/games/run.sh"});
  EXPECT_TRUE(typer.typed.empty());
}

}  // namespace
}  // namespace velkor
