// Faults injected into simulated devices, seen from the host side.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace velkor::sim {
namespace {

using testing::SimFixture;

class FaultTest : public SimFixture {
 protected:
  void SetUp() override {
    held = Attach("Q420", &device);
    ASSERT_NE(held, nullptr);
  }

  std::shared_ptr<VirtualModelDevice> device;
  HidDevice* held = nullptr;
};

TEST_F(FaultTest, DroppedAnswersNeverArrive) {
  device->DropAnswers(2);
  const std::uint64_t start = host.Now();
  EXPECT_FALSE(Exchange(*held, Command::Status));
  EXPECT_EQ(host.Now() - start, kTimeoutMs);  // the whole wait ran out
  EXPECT_FALSE(Exchange(*held, Command::BeginStore));
  EXPECT_TRUE(Exchange(*held, Command::Status));

  // By code: only memory reads go unanswered, and only twice.
  device->DropAnswersTo(Command::ReadMemory, 2);
  EXPECT_FALSE(Exchange(*held, Command::ReadMemory, 0, {}, 10));
  EXPECT_TRUE(Exchange(*held, Command::Status));
  EXPECT_FALSE(Exchange(*held, Command::ReadMemory, 0, {}, 10));
  EXPECT_TRUE(Exchange(*held, Command::ReadMemory, 0, {}, 10));
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(FaultTest, DelayedAnswerArrivesLate) {
  device->DelayAnswers(300);
  const std::uint64_t start = host.Now();
  ASSERT_TRUE(Exchange(*held, Command::Status));
  EXPECT_EQ(received.front().at - start, 301u);
  // Only the next answer was delayed.
  const std::uint64_t again = host.Now();
  ASSERT_TRUE(Exchange(*held, Command::Status));
  EXPECT_EQ(received.front().at - again, 1u);

  device->DelayAnswers(6000);
  EXPECT_FALSE(Exchange(*held, Command::Status));  // later than the host waits
}

TEST_F(FaultTest, CorruptedChecksumShowsInTheBlockAsRead) {
  struct Case {
    BlockKind kind;
    int index;
  };
  for (const Case c :
       {Case{BlockKind::Settings, 0}, Case{BlockKind::Colour, 0}, Case{BlockKind::Function, 3}}) {
    device->ResetToFactory();
    ASSERT_TRUE(device->CorruptChecksum(c.kind, c.index));
    const MemoryBlock block = *device->Memory().Block(c.kind, c.index);

    Bytes read;
    for (std::uint32_t at = 0; at < block.length; at += 59) {
      const auto n = static_cast<std::uint8_t>(std::min<std::uint32_t>(59, block.length - at));
      const std::optional<Bytes> answer = Exchange(
          *held, Command::ReadMemory, static_cast<std::uint16_t>(block.address + at), {}, n);
      ASSERT_TRUE(answer);
      read.insert(read.end(), answer->begin() + 4, answer->begin() + 4 + n);
    }
    EXPECT_FALSE(VerifyTrailingSum(read, device->Model().blockSeed));
    // Only that block.
    int broken = 0;
    for (const MemoryBlock& b : MemoryBlocks(device->Model()))
      broken += !device->Memory().BlockValid(b);
    EXPECT_EQ(broken, 1);
  }
  EXPECT_FALSE(device->CorruptChecksum(BlockKind::Function, 4));  // Q420 has four
}

TEST_F(FaultTest, RefusedFeatureFailsBothWays) {
  EXPECT_TRUE(GetFeature(*held, feature::kFastSettings, 274));
  device->RefuseFeature(feature::kFastSettings);
  device->RefuseFeature(feature::kLive);
  EXPECT_FALSE(GetFeature(*held, feature::kFastSettings, 274));
  EXPECT_FALSE(SetFeature(*held, feature::kLive, Bytes(378, 1)));
  EXPECT_FALSE(device->LiveShown());
  EXPECT_TRUE(GetFeature(*held, feature::kFastColours, 1514));  // others still work

  device->RefuseFeature(feature::kFastSettings, false);
  EXPECT_TRUE(GetFeature(*held, feature::kFastSettings, 274));
  // Ids the interface does not declare never work.
  EXPECT_FALSE(GetFeature(*held, 99, 8));
}

TEST_F(FaultTest, UnplugDuringAReportFailsItAndAnnouncesTheChange) {
  device->UnplugAtTransfer(2);
  changes = 0;
  received.clear();
  ASSERT_EQ(Write(*held, Command::Status),
            static_cast<int>(kReportLength));  // the first still goes out
  EXPECT_EQ(Write(*held, Command::BeginStore), -1);
  EXPECT_FALSE(held->PluggedIn());
  EXPECT_TRUE(held->CheckedOut());
  EXPECT_EQ(changes, 0);

  host.Advance(100);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(received.empty());  // the first answer was lost with the device
  EXPECT_FALSE(GetFeature(*held, feature::kLedGeometry, feature::kLedGeometryLength));
  hid.CheckIn(held);
  EXPECT_EQ(hid.HeldCount(), 0u);
}

// A lost answer is lost on the way back: the device did its part.
TEST_F(FaultTest, LostAnswerAtATransferLeavesTheDevicesSideDone) {
  const std::uint8_t byte[1] = {0x5A};
  device->LoseAnswerAtTransfer(2);
  ASSERT_TRUE(Exchange(*held, Command::BeginStore));
  EXPECT_FALSE(Exchange(*held, Command::WriteSettings, 1, byte));  // carried out, never answered
  EXPECT_EQ(device->Memory().Read(1, 1), Bytes{0x5A});
  EXPECT_TRUE(Exchange(*held, Command::EndStore));  // only that one

  device->LoseAnswerAtTransfer(1);
  EXPECT_FALSE(SetFeature(*held, feature::kLive, Bytes(378, 7)));  // taken, but the transfer fails
  EXPECT_TRUE(device->LiveShown());
  device->LoseAnswerAtTransfer(1);
  EXPECT_FALSE(GetFeature(*held, feature::kFastSettings, 274));
  EXPECT_TRUE(GetFeature(*held, feature::kFastSettings, 274));
}

TEST_F(FaultTest, UnplugDuringAFeatureTransfer) {
  device->UnplugAtTransfer(1);
  EXPECT_FALSE(GetFeature(*held, feature::kLedGeometry, feature::kLedGeometryLength));
  EXPECT_FALSE(held->PluggedIn());
  host.Advance(0);
  EXPECT_EQ(changes, 2);  // plug, unplug
}

}  // namespace
}  // namespace velkor::sim
