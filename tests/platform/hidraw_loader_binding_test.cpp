// A device waiting in its firmware loader, bound over the hidraw controller
// on a fake sysfs tree: the models' match reads feature report 6 before the
// interface is checked out, which only works when the controller opens the
// node for the match.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/layer/device_layer.h"
#include "core/models/device_ids.h"
#include "core/registry/registry.h"
#include "core/util/text.h"
#include "platform/fake_hidraw_backend.h"
#include "platform/fake_sysfs.h"
#include "platform/hidraw/hidraw_controller.h"
#include "platform/loop/plain_host.h"
#include "support/temp_dir.h"

namespace velkor {
namespace {

// Vendor page 0xFExx, usage 0xFExx: feature id 5 (134 data bytes, the
// loader packet) and feature id 6 (4 data bytes, the model it belongs to).
Bytes LoaderDescriptor(std::uint8_t usageLow) {
  return {0x06, usageLow, 0xFE, 0x0A, usageLow, 0xFE, 0xA1, 0x01, 0x15, 0x00, 0x26,
          0xFF, 0x00,     0x75, 0x08, 0x85,     0x05, 0x09, 0x01, 0x96, 0x86, 0x00,
          0xB1, 0x02,     0x85, 0x06, 0x09,     0x02, 0x95, 0x04, 0xB1, 0x02, 0xC0};
}

constexpr const char* kLoaderNode = "/dev/hidraw2";
constexpr const char* kLoaderHid = "pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/0003:3A1D:B003.0003";

struct LoaderCase {
  const char* name;
  LoaderKind kind;         // the loader's kind: its ids and usage
  const char* namedModel;  // the model feature report 6 names
  const char* boundModel;  // nullptr: no model takes it
};

void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.name; }

class HidrawLoaderBinding : public ::testing::TestWithParam<LoaderCase> {
 protected:
  // The Velkor keyboard of the other tests, and a loader at bus 1, port 4.
  void AddLoader(const DeviceIds& ids, LoaderKind kind) {
    test::AddVelkorKeyboard(fs_);
    const UsbIdPair& id = ids.FeatureLoader(kind)->id;
    const std::string vid = FormatText("%04x", id.vendorId);
    const std::string pid = FormatText("%04x", id.productId);
    fs_.AddUsbDevice("usb1/1-4", vid, pid, "0000", 1, "4", 7, "Velkor loader");
    fs_.AddHidraw("hidraw2", kLoaderHid, FormatText("0003:%08X:%08X", id.vendorId, id.productId),
                  "Velkor loader", LoaderDescriptor(kind == LoaderKind::Kind4 ? 0x09 : 0x08));
  }

  test::FakeSysfs fs_;
  std::shared_ptr<test::FakeWorld> world_ = std::make_shared<test::FakeWorld>();
};

TEST_P(HidrawLoaderBinding, LoaderNamingAModelOfItsKindBindsWithVersionZero) {
  const LoaderCase& c = GetParam();
  const DeviceIds ids = BuiltinDeviceIds();
  AddLoader(ids, c.kind);
  const ModelUsbIds& named = ids.Of(*FindModel(c.namedModel));
  world_->features[{kLoaderNode, kLoaderShortReport}] = {
      kLoaderShortReport, static_cast<std::uint8_t>(named.id.productId),
      static_cast<std::uint8_t>(named.id.productId >> 8),
      static_cast<std::uint8_t>(named.id.vendorId),
      static_cast<std::uint8_t>(named.id.vendorId >> 8)};

  HidrawControllerOptions options;
  options.sysRoot = fs_.root();
  options.hotPlug = false;
  options.backend = std::make_unique<test::FakeBackend>(world_);
  options.readSliceMs = 5;
  HidrawController hid(std::move(options));
  PlainHost host;
  test::TempDir config;
  DeviceLayerOptions layerOptions;
  layerOptions.configFolder = config.path() + "/";
  layerOptions.ids = ids;
  const std::unique_ptr<DeviceLayer> layer =
      DeviceLayer::Create(host, hid, std::move(layerOptions), nullptr);
  ASSERT_NE(layer, nullptr);
  layer->Start();
  ModelRegistry& registry = layer->Registry();

  // The match did read the loader's report 6, over a node it had opened.
  EXPECT_GT(world_->featureGets[kLoaderNode], 0);
  for (int i = 0; i < registry.ModelCount(); ++i) {
    TClassDevice& model = *registry.ModelAt(i);
    const bool expected = c.boundModel && model.Model().code == c.boundModel;
    EXPECT_EQ(model.IsAttached(), expected) << model.Model().code;
    if (!expected || !model.IsAttached()) continue;
    EXPECT_EQ(model.Device->Info().path, kLoaderNode);
    EXPECT_EQ(model.DeviceVersion, 0);
    EXPECT_EQ(model.Enabled, 0);
  }
  // A node opened only for a match is closed again; the one taken stays
  // open (no reader: the loader has no input reports).
  EXPECT_EQ(world_->OpenHandles(kLoaderNode), c.boundModel ? 1 : 0);
  EXPECT_EQ(world_->OpenHandles("/dev/hidraw0"), 0);
  EXPECT_EQ(world_->OpenHandles("/dev/hidraw1"), 0);
}

std::string CaseName(const ::testing::TestParamInfo<LoaderCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Loaders, HidrawLoaderBinding,
    ::testing::Values(LoaderCase{"Kind3NamesV430", LoaderKind::Kind3, "V430", "V430"},
                      LoaderCase{"Kind3NamesV540", LoaderKind::Kind3, "V540", "V540"},
                      LoaderCase{"Kind4NamesV323", LoaderKind::Kind4, "V323", "V323"},
                      // V323 updates through the kind 4 loader only.
                      LoaderCase{"Kind3NamesV323", LoaderKind::Kind3, "V323", nullptr}),
    CaseName);

}  // namespace
}  // namespace velkor
