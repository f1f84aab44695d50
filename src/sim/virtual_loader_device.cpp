/*
 * Builds the HID description of a simulated firmware loader and answers its feature reports. The
 * constructor derives the interface from the loader ids and kind. A short-report read is answered
 * here with the model's ids. Every other feature read, and every feature write, goes to the
 * attached LoaderProtocol and fails while none is attached.
 */
#include "sim/virtual_loader_device.h"

#include <utility>

namespace velkor::sim {

namespace {

HidInfo LoaderInfo(const ModelInfo& model, const LoaderIdentity& ids, LoaderKind kind,
                   std::string busLocation) {
  HidInfo info;
  info.vendorId = ids.loaderVendorId;
  info.productId = ids.loaderProductId;
  info.version = 0;
  info.product = u"Velkor loader";
  // This uses the kind as passed in, before the constructor folds values other than Kind4 into
  // Kind3 for kind_.
  info.usagePage = info.usage = LoaderUsage(kind);
  info.featureLength = kLoaderFeatureLength;
  info.featureIds = {kLoaderBlockReport, kLoaderShortReport};
  // The path joins the model code and the bus location, so two loaders of one model get distinct
  // paths only at distinct bus locations.
  info.path = "sim:loader:" + std::string(model.code) + ":" + busLocation;
  info.busLocation = std::move(busLocation);
  return info;
}

}  // namespace

VirtualLoaderDevice::VirtualLoaderDevice(const ModelInfo& model, LoaderIdentity ids,
                                         LoaderKind kind, std::string busLocation)
    : VirtualDevice(LoaderInfo(model, ids, kind, std::move(busLocation))),
      model_(&model),
      ids_(ids),
      kind_(kind == LoaderKind::Kind4 ? LoaderKind::Kind4 : LoaderKind::Kind3) {
  SetString(2, Info().product);
}

bool VirtualLoaderDevice::OnGetFeature(MutableByteView report) {
  if (report[0] == kLoaderShortReport) {
    // Which model this loader belongs to: product id, then vendor id.
    writeU16le(report, 1, ids_.modelProductId);
    writeU16le(report, 3, ids_.modelVendorId);
    // The read counts as answered only when the report is at least five bytes long: the id plus
    // the two 16-bit ids.
    return report.size() >= 5;
  }
  // Without a protocol, every other read fails.
  return protocol_ && protocol_->OnGetFeature(report);
}

bool VirtualLoaderDevice::OnSetFeature(ByteView report) {
  return protocol_ && protocol_->OnSetFeature(report);
}

}  // namespace velkor::sim
