// Every model's simulated interface shows what the models bind to, the
// loader identities of update kinds 3 and 4, and the simulated set.
#include <gtest/gtest.h>

#include "core/models/device_ids.h"
#include "core/update/loader_common.h"
#include "sim_fixture.h"

namespace velkor::sim {
namespace {

using testing::SimFixture;

// Uses the fixture's simulated set, controller, Attach and Exchange unchanged.
class IdentityTest : public SimFixture {};

TEST_F(IdentityTest, EveryModelBindsWithItsIdsAndSoundMemory) {
  for (const ModelInfo& model : AllModels()) {
    SCOPED_TRACE(std::string(model.code));
    std::shared_ptr<VirtualModelDevice> device;
    HidDevice* held = Attach(model.code, &device);
    // Attach checks the device out with the model's own match, so null means that match turned the
    // simulated interface down.
    ASSERT_NE(held, nullptr) << "the model's own match refuses it";
    const HidInfo& info = held->Info();
    const ModelUsbIds& ids = BuiltinDeviceIds().Of(model);
    EXPECT_EQ(info.vendorId, ids.id.vendorId);
    EXPECT_EQ(info.productId, ids.id.productId);
    // The simulated firmware version lies within the range the model accepts.
    EXPECT_GE(info.version, model.minFirmware);
    EXPECT_LE(info.version, model.maxFirmware);
    EXPECT_FALSE(info.busLocation.empty());
    // String index 2 read from the device equals the product name in its info.
    EXPECT_EQ(held->IndexedString(2), info.product);
    EXPECT_TRUE(device->Memory().AllBlocksValid());

    // Every feature the protocol reads with this model fits the interface.
    if (model.isKeyboard()) {
      EXPECT_TRUE(GetFeature(*held, feature::kFastSettings, model.settingsBlock.length));
    } else {
      EXPECT_TRUE(SetFeature(*held, feature::kLive, Bytes(model.settingsBlock.length, 0)));
    }
    // A stamp id of zero means the model has none, so nothing is checked then.
    if (model.hostStampId != 0) {
      EXPECT_TRUE(info.HasReport(HidReportType::Feature, model.hostStampId));
    }
    // The memory request feature is declared exactly for transport B, and LED geometry exactly for
    // keyboards with a colour block.
    EXPECT_EQ(info.HasReport(HidReportType::Feature, feature::kMemoryRequest),
              model.transport == Transport::B);
    EXPECT_EQ(info.HasReport(HidReportType::Feature, feature::kLedGeometry),
              model.isKeyboard() && model.colourBlock.length != 0);
    if (UsesFeatureLoader(model.loaderKind())) {
      EXPECT_GE(info.featureLength, kLoaderFeatureLength);
    }

    // And answers commands.
    EXPECT_TRUE(Exchange(*held, Command::Status));
    // Each model is detached before the next is attached.
    Detach(held, *device);
  }
}

TEST_F(IdentityTest, LoaderNamesTheModelItBelongsTo) {
  int loaders = 0;
  for (const ModelInfo& model : AllModels()) {
    const bool hasLoader = UsesFeatureLoader(model.loaderKind());
    std::shared_ptr<VirtualLoaderDevice> loader = set.PlugLoader(model.code);
    // PlugLoader gives a loader exactly for models whose loader kind uses the feature loader.
    ASSERT_EQ(loader != nullptr, hasLoader) << model.code;
    if (!loader) continue;
    ++loaders;
    SCOPED_TRACE(std::string(model.code));
    const HidInfo& info = loader->Info();
    const FeatureLoaderIds& ids = *BuiltinDeviceIds().FeatureLoader(model.loaderKind());
    EXPECT_EQ(info.vendorId, ids.id.vendorId);
    EXPECT_EQ(info.productId, ids.id.productId);
    const std::uint16_t usage = LoaderUsage(model.loaderKind());
    // Usage page and usage both equal the loader kind's usage.
    EXPECT_EQ(info.usagePage, usage);
    EXPECT_EQ(info.usage, usage);
    EXPECT_EQ(info.featureLength, kLoaderFeatureLength);
    EXPECT_TRUE(info.HasReport(HidReportType::Feature, kLoaderBlockReport));

    // Through an open interface, as the host reads it.
    HidDevice* held = hid.CheckOut([&](HidDevice& d) { return &d == loader.get(); });
    ASSERT_EQ(held, loader.get());
    Bytes report = {kLoaderShortReport, 0, 0, 0, 0};
    ASSERT_TRUE(held->GetFeature(report));
    const ModelUsbIds& own = BuiltinDeviceIds().Of(model);
    // After the read, the first byte must hold 6 and bytes 1 to 4 the model's own product and
    // vendor ids, little-endian.
    EXPECT_EQ(report[0], 6);
    EXPECT_EQ(readU16le(report, 1), own.id.productId);
    EXPECT_EQ(readU16le(report, 3), own.id.vendorId);

    // Without a flash programmer behind it, loader packets are refused.
    Bytes packet(kLoaderFeatureLength, 0);
    packet[0] = kLoaderBlockReport;
    // With no loader protocol set, block packets are refused.
    EXPECT_FALSE(held->SetFeature(packet));
    hid.CheckIn(held);
    // Unplugging each loader keeps the controller to one loader per iteration.
    hid.Unplug(*loader);
  }
  // Four models have a feature loader.
  EXPECT_EQ(loaders, 4);
}

TEST_F(IdentityTest, LoaderProtocolHookSeesTheTraffic) {
  // Records each set report as given, report id included, and answers every get with
  // kLoaderInitialise in byte 1.
  struct Recorder : LoaderProtocol {
    bool OnSetFeature(ByteView report) override {
      last.assign(report.begin(), report.end());
      return true;
    }
    bool OnGetFeature(MutableByteView report) override {
      report[1] = kLoaderInitialise;
      return true;
    }
    Bytes last;
  };
  auto recorder = std::make_shared<Recorder>();
  std::shared_ptr<VirtualLoaderDevice> loader = set.PlugLoader("V430");
  ASSERT_TRUE(loader);
  loader->SetLoaderProtocol(recorder);
  HidDevice* held = hid.CheckOut([&](HidDevice& d) { return &d == loader.get(); });
  ASSERT_EQ(held, loader.get());
  Bytes packet(kLoaderFeatureLength, 0);
  packet[0] = kLoaderBlockReport;
  packet[1] = kLoaderInitialise;
  EXPECT_TRUE(held->SetFeature(packet));
  // The packet reaches the protocol whole, its report id byte included.
  EXPECT_EQ(recorder->last, packet);
  Bytes answer(kLoaderFeatureLength, 0);
  answer[0] = kLoaderBlockReport;
  EXPECT_TRUE(held->GetFeature(answer));
  EXPECT_EQ(answer[1], kLoaderInitialise);
}

TEST_F(IdentityTest, SimulatedSetPlugsListsOfCodes) {
  // Codes are taken in any case and split by commas or spaces; the unknown ones come back, and
  // with any unknown, nothing is plugged.
  EXPECT_EQ(set.PlugCodes("q420, V323 X999"), (std::vector<std::string>{"X999"}));
  EXPECT_TRUE(hid.Devices().empty());  // nothing when a code is unknown

  EXPECT_TRUE(set.PlugCodes("q420,V323").empty());
  ASSERT_EQ(hid.Devices().size(), 2u);
  // Each plugged device gets its own bus location.
  EXPECT_NE(hid.Devices()[0]->Info().busLocation, hid.Devices()[1]->Info().busLocation);
  hid.UnplugAll();

  EXPECT_TRUE(set.PlugCodes("all").empty());
  EXPECT_EQ(hid.Devices().size(), AllModels().size());

  // A provider without ids for a model makes it unavailable.
  set.SetIdentities([](const ModelInfo& m) -> std::optional<SimIdentity> {
    if (m.code == "Q420") return std::nullopt;
    return SimIdentity{0x1111, 0x2222, 0, 0};
  });
  EXPECT_EQ(set.Create("Q420"), nullptr);
  EXPECT_EQ(set.Create("q310")->Info().productId, 0x2222);
}

}  // namespace
}  // namespace velkor::sim
