// The command protocol of the simulated model devices, as the device code
// sees it: answers in virtual time, memory transfers, storing and live
// previews, events.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace velkor::sim {
namespace {

using testing::SimFixture;

// Empty on purpose: each test gets a fresh virtual host, controller and simulated set from
// SimFixture, so no device or received report carries over between tests.
class ModelDeviceTest : public SimFixture {};

TEST_F(ModelDeviceTest, AnswerArrivesOneReportLaterInsideTheWait) {
  struct Case {
    std::uint32_t latency;
    std::uint64_t answerAfter;
  };
  // Latency 1 puts the answer one virtual tick after the write, and latency 0 puts it at the same
  // tick; in both cases it must not be recorded during WriteOutput itself.
  for (const Case c : {Case{1, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.latency);
    std::shared_ptr<VirtualModelDevice> device;
    HidDevice* held = Attach("Q420", &device);
    ASSERT_NE(held, nullptr);
    device->SetLatency(c.latency);
    // Attach may already have recorded reports; clearing makes front() the first report recorded
    // after this write.
    received.clear();

    // Received.at is host.Now() at delivery, so subtracting the time taken before the write gives
    // the answer's virtual delay.
    const std::uint64_t sent = host.Now();
    ASSERT_EQ(Write(*held, Command::Status), static_cast<int>(kReportLength));
    EXPECT_TRUE(received.empty()) << "answered inside the write";
    ASSERT_TRUE(WaitFor(Command::Status));
    EXPECT_EQ(received.front().at - sent, c.answerAfter);
    EXPECT_EQ(received.front().reportId, device->Model().reportId);
    EXPECT_EQ(received.front().data.size(), kAnswerLength);

    // A feature transfer blocks for the same time.
    const std::uint64_t before = host.Now();
    ASSERT_TRUE(GetFeature(*held, feature::kLedGeometry, feature::kLedGeometryLength));
    // A feature transfer does not queue a report: it advances the clock by the latency within the
    // call.
    EXPECT_EQ(host.Now() - before, c.latency);
    // Detach also clears received, so the next case starts with an empty log.
    Detach(held, *device);
  }
}

TEST_F(ModelDeviceTest, MemoryReadComesIn59BytePieces) {
  std::shared_ptr<VirtualModelDevice> device;
  HidDevice* held = Attach("Q420", &device);
  ASSERT_NE(held, nullptr);
  // Recognisable contents in the settings block.
  for (std::uint32_t i = 0; i < 274; ++i)
    device->Memory().Write(i, Bytes{static_cast<std::uint8_t>(i * 7)});

  Bytes read;
  int exchanges = 0;
  // Addresses run 0, 59, 118, 177, 236; the last piece asks for 274 - 236 = 38 bytes, which gives
  // five exchanges.
  for (std::uint16_t address = 0; address < 274; ++exchanges) {
    const auto want = static_cast<std::uint8_t>(std::min(274 - address, 59));
    const std::optional<Bytes> answer = Exchange(*held, Command::ReadMemory, address, {}, want);
    ASSERT_TRUE(answer);
    // Answer layout: byte 0 is the command code, bytes 1-2 echo the address little-endian, byte 3
    // is the count, and data starts at byte 4.
    EXPECT_EQ(readU16le(*answer, 1), address);
    ASSERT_EQ((*answer)[3], want);
    read.insert(read.end(), answer->begin() + 4, answer->begin() + 4 + want);
    address = static_cast<std::uint16_t>(address + want);
  }
  EXPECT_EQ(exchanges, 5);  // 4 x 59 + 38
  EXPECT_EQ(read, device->Memory().Read(0, 274));

  // More than 59 asked: 59 given.
  const std::optional<Bytes> big = Exchange(*held, Command::ReadMemory, 0, {}, 200);
  ASSERT_TRUE(big);
  EXPECT_EQ((*big)[3], 59);
}

TEST_F(ModelDeviceTest, StoredWritesReadBackAndCountCommits) {
  std::shared_ptr<VirtualModelDevice> device;
  HidDevice* held = Attach("V540", &device);
  ASSERT_NE(held, nullptr);
  // The block's address and length come from the model, so the same code works for any model's
  // settings size.
  const MemoryBlock settings = device->Model().settingsBlock;
  Bytes block(settings.length, 0x11);
  // Seals the block with a trailing sum over the model's seed; BlockValid at the end checks that
  // sum.
  StoreTrailingSum(block, device->Model().blockSeed);

  // BeginStore opens the frame; WriteSettings sent between it and EndStore are not counted by
  // UnframedWrites.
  ASSERT_TRUE(Exchange(*held, Command::BeginStore));
  for (std::size_t at = 0; at < block.size(); at += 59) {
    const std::size_t n = std::min<std::size_t>(59, block.size() - at);
    ASSERT_TRUE(Exchange(*held, Command::WriteSettings,
                         static_cast<std::uint16_t>(settings.address + at),
                         ByteView(block).subspan(at, n)));
  }
  EXPECT_TRUE(device->Storing());
  ASSERT_TRUE(Exchange(*held, Command::EndStore));
  EXPECT_FALSE(device->Storing());
  // One BeginStore/EndStore pair counts as one commit, however many pieces it carried.
  EXPECT_EQ(device->Commits(), 1u);
  EXPECT_EQ(device->UnframedWrites(), 0u);

  const std::optional<Bytes> back = Exchange(*held, Command::ReadMemory, settings.address, {}, 59);
  ASSERT_TRUE(back);
  // The comparison takes settings.length bytes from a single 59-byte read, so it needs the
  // settings block to fit in one piece.
  EXPECT_EQ(Bytes(back->begin() + 4, back->begin() + 4 + settings.length), block);
  EXPECT_TRUE(device->Memory().BlockValid(settings));

  // A write outside 2 .. 7 still lands, but is noticed.
  ASSERT_TRUE(Exchange(*held, Command::WriteSettings, settings.address, Bytes{1}));
  EXPECT_EQ(device->UnframedWrites(), 1u);
}

TEST_F(ModelDeviceTest, PagesOfErasingMiceMustBeErasedBeforeTheyAreWritten) {
  struct Case {
    const char* code;
    bool erase;
    bool intact;
  };
  // V430 erased stays intact, V430 unerased does not, and V320 stays intact without an erase.
  for (const Case c :
       {Case{"V430", true, true}, Case{"V430", false, false}, Case{"V320", false, true}}) {
    SCOPED_TRACE(std::string(c.code) + (c.erase ? " erased" : " not erased"));
    std::shared_ptr<VirtualModelDevice> device;
    HidDevice* held = Attach(c.code, &device);
    ASSERT_NE(held, nullptr);
    // Dereferenced without a check: every model used here must have a second function page.
    const MemoryBlock page = *device->Memory().Block(BlockKind::Function, 1);
    Bytes data(page.length, 0xA5);
    StoreTrailingSum(data, device->Model().blockSeed);

    ASSERT_TRUE(Exchange(*held, Command::BeginStore));
    if (c.erase) {
      ASSERT_TRUE(Exchange(*held, Command::ErasePage, page.address));
      // ErasePage leaves the whole page at 0xFF before any write lands.
      EXPECT_EQ(device->Memory().Read(page.address, page.length), Bytes(page.length, 0xFF));
    }
    for (std::size_t at = 0; at < data.size(); at += 59) {
      const std::size_t n = std::min<std::size_t>(59, data.size() - at);
      ASSERT_TRUE(Exchange(*held, Command::WriteFunction,
                           static_cast<std::uint16_t>(page.address + at),
                           ByteView(data).subspan(at, n)));
    }
    ASSERT_TRUE(Exchange(*held, Command::EndStore));
    // Both the raw bytes and the sealed sum must agree with the case, so a partly right page still
    // fails.
    EXPECT_EQ(device->Memory().Read(page.address, page.length) == data, c.intact);
    EXPECT_EQ(device->Memory().BlockValid(page), c.intact);
    Detach(held, *device);
  }
}

TEST_F(ModelDeviceTest, StatusCarriesTheModelsCurrentValues) {
  {
    std::shared_ptr<VirtualModelDevice> q420;
    HidDevice* held = Attach("Q420", &q420);
    ASSERT_NE(held, nullptr);
    // Bytes 1..56 make each position recognisable: status byte i+1 must carry memory byte i.
    Bytes head(56);
    for (std::size_t i = 0; i < head.size(); ++i) head[i] = static_cast<std::uint8_t>(i + 1);
    q420->Memory().Write(0, head);
    const std::optional<Bytes> status = Exchange(*held, Command::Status);
    ASSERT_TRUE(status);
    EXPECT_EQ(Bytes(status->begin() + 1, status->begin() + 57), head);
    // Byte 57 lies past the 56 copied memory bytes and stays zero.
    EXPECT_EQ((*status)[57], 0);
  }
  {
    std::shared_ptr<VirtualModelDevice> v323;
    HidDevice* held = Attach("V323", &v323);
    ASSERT_NE(held, nullptr);
    v323->Memory().Write(0, Bytes{8, 4});  // report-rate code, DPI level
    const std::optional<Bytes> status = Exchange(*held, Command::Status);
    ASSERT_TRUE(status);
    // V323 places memory bytes 0 and 1 at status bytes 2 and 3, one position later than Q420 does.
    EXPECT_EQ((*status)[2], 8);
    EXPECT_EQ((*status)[3], 4);

    // A model layer that knows better replaces the content.
    v323->SetStatusBuilder(
        [](const VirtualModelDevice&, MutableByteView answer) { answer[5] = 0x77; });
    // Clearing first makes the Answer lookup find the event that follows, not an earlier status
    // report.
    received.clear();
    v323->SendStatusEvent();
    ASSERT_TRUE(WaitFor(DeviceEvent::Status));
    EXPECT_EQ((*Answer(DeviceEvent::Status))[5], 0x77);
  }
}

TEST_F(ModelDeviceTest, LivePreviewChangesWhatIsShownUntilDropped) {
  std::shared_ptr<VirtualModelDevice> device;
  HidDevice* held = Attach("Q420", &device);
  ASSERT_NE(held, nullptr);
  // Snapshot of the stored settings, compared after the preview to prove nothing was written to
  // memory.
  const Bytes stored = device->Memory().Read(0, 274);

  ASSERT_TRUE(Exchange(*held, Command::LiveBegin));
  // Writes 0x42 to settings byte 1 of the shown copy only, because a live preview is open.
  ASSERT_TRUE(Exchange(*held, Command::WriteSettings, 0, Bytes{1, 0x42}));
  ASSERT_TRUE(Exchange(*held, Command::LiveEnd, 0, Bytes{0, 0}));
  EXPECT_EQ(device->Memory().Read(0, 274), stored);  // nothing stored
  EXPECT_EQ(device->ShownSettings()[1], 0x42);
  // Status byte 2 mirrors shown byte 1, since Q420 status carries settings byte i at byte i+1.
  EXPECT_EQ((*Exchange(*held, Command::Status))[2], 0x42);

  ASSERT_TRUE(Exchange(*held, Command::LiveDrop));
  EXPECT_FALSE(device->LiveShown());
  EXPECT_EQ(device->ShownSettings(), stored);
  // Writes inside LiveBegin/LiveEnd are framed, so none count as unframed.
  EXPECT_EQ(device->UnframedWrites(), 0u);
}

TEST_F(ModelDeviceTest, LedColoursFollowTheLiveCustomLayer) {
  std::shared_ptr<VirtualModelDevice> device;
  HidDevice* held = Attach("Q420", &device);
  ASSERT_NE(held, nullptr);
  // Lighting on, slot 2 current, slot 2 shows the custom layer.
  device->Memory().Write(3, Bytes{1, 2, 0, 0, 8, 0});

  const std::optional<Bytes> geometry =
      GetFeature(*held, feature::kLedGeometry, feature::kLedGeometryLength);
  ASSERT_TRUE(geometry);
  // Geometry bytes 2 and 3 give rows and columns; the colour layer must hold three bytes for each
  // of their LEDs.
  const std::size_t rows = (*geometry)[2], columns = (*geometry)[3], leds = rows * columns;
  ASSERT_EQ(leds * 3, device->Model().colourLayer);

  // The W key (third key of the Tab row) has an LED.
  const std::optional<Bytes> map = GetFeature(*held, feature::kLedMap, feature::kLedMapLength);
  ASSERT_TRUE(map);
  // Map entries are 1-based, and zero means the key has no LED.
  const std::uint8_t w = (*map)[16 + 21 + 2];
  ASSERT_NE(w, 0);
  // An entry minus one packs the row in the low three bits and the column above them; for example,
  // 26 gives 25, which is row 1, column 3.
  const std::size_t row = (w - 1) & 7, column = (w - 1) >> 3;
  const std::size_t led = row * columns + column;

  // The layer is planar: all red bytes, then all green bytes, then all blue bytes, each plane
  // being leds long.
  Bytes layer(device->Model().colourLayer, 0);
  layer[led] = 10;             // red
  layer[leds + led] = 20;      // green
  layer[2 * leds + led] = 30;  // blue
  // Slot 2 is the current slot written to memory above, so its live layer is what the LEDs show.
  ASSERT_TRUE(SetFeature(*held, feature::LiveLayer(2), layer));
  // The acknowledgement reads 1 once and then 0, so reading it clears it.
  EXPECT_EQ(GetFeature(*held, feature::kLayerAck, 1), Bytes{1});
  EXPECT_EQ(GetFeature(*held, feature::kLayerAck, 1), Bytes{0});

  const std::optional<Bytes> colours =
      GetFeature(*held, feature::kLedColours, leds * 3 + feature::kIndicatorColourBytes);
  ASSERT_TRUE(colours);
  EXPECT_EQ((*colours)[led], 10);
  EXPECT_EQ((*colours)[leds + led], 20);
  EXPECT_EQ((*colours)[2 * leds + led], 30);
  // The next LED in the red plane stays 0, so only the chosen LED took the colour.
  EXPECT_EQ((*colours)[led + 1], 0);
}

TEST_F(ModelDeviceTest, FactoryResetRestoresTheProvidersContents) {
  const ModelInfo& model = *FindModel("Q421");
  // The provider fills the image with 0x03 and seals it, so every block is valid before any
  // change.
  set.SetFactory([](const ModelInfo& m) {
    Bytes image(MemoryImageSize(m), 0x03);
    SealMemoryImage(m, image);
    return image;
  });
  std::shared_ptr<VirtualModelDevice> device;
  HidDevice* held = Attach(model.code, &device);
  ASSERT_NE(held, nullptr);
  const Bytes factory = device->Memory().Image();
  EXPECT_EQ(factory[0], 0x03);
  EXPECT_TRUE(device->Memory().AllBlocksValid());

  // Overwriting part of the function area breaks that block; the reset must bring back the
  // provider's whole image.
  device->Memory().Write(model.functionAddress, Bytes(10, 0));
  ASSERT_TRUE(Exchange(*held, Command::FactoryReset));
  EXPECT_EQ(device->Memory().Image(), factory);
}

TEST_F(ModelDeviceTest, CalibrationReportsProgressThenItsResult) {
  for (const std::uint8_t result : {kCalibrationSucceeded, kCalibrationFailed}) {
    SCOPED_TRACE(result);
    std::shared_ptr<VirtualModelDevice> device;
    HidDevice* held = Attach("V323", &device);
    ASSERT_NE(held, nullptr);
    // Three progress steps 10 ms apart, then the result.
    device->SetCalibrationPlan({.steps = 3, .intervalMs = 10, .result = result});

    ASSERT_TRUE(Exchange(*held, Command::EnterCalibration));
    EXPECT_TRUE(device->Calibrating());
    ASSERT_TRUE(Exchange(*held, Command::StartCalibration));
    // Exchange cleared received before the command, so index 0 is the StartCalibration answer and
    // indexes 1..4 are the four calibration events.
    host.WaitWithEvents([&] { return received.size() == 5; }, 1000);
    std::vector<std::uint8_t> states;
    for (std::size_t i = 1; i < received.size(); ++i) {
      EXPECT_EQ(received[i].data[0], CodeOf(DeviceEvent::Calibration));
      states.push_back(received[i].data[1]);
    }
    EXPECT_EQ(states, (std::vector<std::uint8_t>{1, 1, 1, result}));
    ASSERT_TRUE(Exchange(*held, Command::LeaveCalibration));
    EXPECT_FALSE(device->Calibrating());
    Detach(held, *device);
  }
}

TEST_F(ModelDeviceTest, DeviceEventsReachTheHost) {
  std::shared_ptr<VirtualModelDevice> device;
  HidDevice* held = Attach("Q420", &device);
  ASSERT_NE(held, nullptr);

  device->SendHostKeyEvent(0x21);
  ASSERT_TRUE(WaitFor(DeviceEvent::HostKey));
  EXPECT_EQ((*Answer(DeviceEvent::HostKey))[1], 0x21);

  const MemoryBlock settings = device->Model().settingsBlock;
  // Changing settings from the device side reseals the block, which keeps BlockValid true.
  device->ChangeSettingsOnDevice(4, Bytes{3});
  ASSERT_TRUE(WaitFor(DeviceEvent::SettingsChanged));
  EXPECT_EQ(device->Memory().Read(4, 1), Bytes{3});
  EXPECT_TRUE(device->Memory().BlockValid(settings));
}

TEST_F(ModelDeviceTest, HostStampIsKept) {
  std::shared_ptr<VirtualModelDevice> device;
  HidDevice* held = Attach("V430", &device);
  ASSERT_NE(held, nullptr);
  // The stamp is read little-endian: 78 56 34 12 becomes 0x12345678.
  ASSERT_TRUE(SetFeature(*held, device->Model().hostStampId, Bytes{0x78, 0x56, 0x34, 0x12}));
  EXPECT_EQ(device->HostStamp(), 0x12345678u);
}

TEST_F(ModelDeviceTest, TransportBReadsAndWritesThrough256BytePieces) {
  std::shared_ptr<VirtualModelDevice> device;
  HidDevice* held = Attach("V323", &device);
  ASSERT_NE(held, nullptr);
  // With two busy polls, the memory acknowledgement reads zero twice before turning nonzero, so
  // poll() returns 2.
  device->SetMemoryBusyPolls(2);
  const MemoryBlock page = *device->Memory().Block(BlockKind::Function, 3);

  // Counts the zero acknowledgements before the first nonzero one and gives up after 500, or
  // sooner if a request fails.
  const auto poll = [&] {
    int polls = 0;
    for (; polls < 500; ++polls) {
      const std::optional<Bytes> ack = GetFeature(*held, feature::kMemoryAck, 1);
      if (ack && (*ack)[0] != 0) break;
    }
    return polls;
  };

  // Write the second half of a page.
  Bytes data(256);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(255 - i);
  const auto address = static_cast<std::uint16_t>(page.address + 256);
  // Request layout: address, then length, both little-endian, followed by the data.
  Bytes write(4 + 256, 0);
  writeU16le(write, 0, address);
  writeU16le(write, 2, 256);
  std::copy(data.begin(), data.end(), write.begin() + 4);
  ASSERT_TRUE(Exchange(*held, Command::BeginStore));
  ASSERT_TRUE(SetFeature(*held, feature::kMemoryData, write));
  EXPECT_EQ(poll(), 2);
  ASSERT_TRUE(Exchange(*held, Command::EndStore));
  EXPECT_EQ(device->Memory().Read(address, 256), data);

  // Read it back, fewer bytes than a full piece.
  Bytes request(4);
  writeU16le(request, 0, address);
  writeU16le(request, 2, 100);
  ASSERT_TRUE(SetFeature(*held, feature::kMemoryRequest, request));
  EXPECT_EQ(poll(), 2);
  // Asks for a full 260-byte piece (4 header bytes plus 256 data bytes), but only the 100
  // requested bytes after the header are checked.
  const std::optional<Bytes> reply = GetFeature(*held, feature::kMemoryData, 260);
  ASSERT_TRUE(reply);
  EXPECT_EQ(readU16le(*reply, 0), address);
  EXPECT_EQ(readU16le(*reply, 2), 100);
  EXPECT_EQ(Bytes(reply->begin() + 4, reply->begin() + 104),
            Bytes(data.begin(), data.begin() + 100));
  EXPECT_EQ(device->UnframedWrites(), 0u);
}

}  // namespace
}  // namespace velkor::sim
