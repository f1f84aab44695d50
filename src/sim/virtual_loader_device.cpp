#include "sim/virtual_loader_device.h"

#include <utility>

namespace velkor::sim {

namespace {

HidInfo LoaderInfo(const ModelInfo& model, const LoaderIdentity& ids, int kind,
                   std::string busLocation) {
  HidInfo info;
  info.vendorId = ids.loaderVendorId;
  info.productId = ids.loaderProductId;
  info.version = 0;
  info.product = u"Velkor loader";
  info.usagePage = info.usage = kind == 4 ? kLoaderUsageKind4 : kLoaderUsageKind3;
  info.featureLength = kLoaderFeatureLength;
  info.featureIds = {kLoaderBlockReportId, kLoaderShortReportId};
  info.path = "sim:loader:" + std::string(model.code) + ":" + busLocation;
  info.busLocation = std::move(busLocation);
  return info;
}

}  // namespace

VirtualLoaderDevice::VirtualLoaderDevice(const ModelInfo& model, LoaderIdentity ids, int kind,
                                         std::string busLocation)
    : VirtualDevice(LoaderInfo(model, ids, kind, std::move(busLocation))),
      model_(&model),
      ids_(ids),
      kind_(kind == 4 ? 4 : 3) {
  SetString(2, Info().product);
}

bool VirtualLoaderDevice::OnGetFeature(MutableByteView report) {
  if (report[0] == kLoaderShortReportId) {
    // Which model this loader belongs to: product id, then vendor id.
    writeU16le(report, 1, ids_.modelProductId);
    writeU16le(report, 3, ids_.modelVendorId);
    return report.size() >= 5;
  }
  return protocol_ && protocol_->OnGetFeature(report);
}

bool VirtualLoaderDevice::OnSetFeature(ByteView report) {
  return protocol_ && protocol_->OnSetFeature(report);
}

}  // namespace velkor::sim
