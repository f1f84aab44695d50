// The interface a kind 3 or kind 4 device shows while it waits in its
// firmware loader: the loader's own ids, the kind's LoaderUsage as usage
// page and usage, the loader's block and short feature reports
// (kLoaderFeatureLength), and a short-report read that names the model the
// loader belongs to, so the program binds it to that model.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/models/model_info.h"
#include "sim/loader_protocol.h"
#include "sim/virtual_device.h"

namespace velkor::sim {

struct LoaderIdentity {
  std::uint16_t loaderVendorId = 0;
  std::uint16_t loaderProductId = 0;
  // Ids of the model the loader answers for.
  std::uint16_t modelVendorId = 0;
  std::uint16_t modelProductId = 0;
};

class VirtualLoaderDevice : public VirtualDevice {
 public:
  // `kind` 3 or 4 (anything else is taken as 3).
  VirtualLoaderDevice(const ModelInfo& model, LoaderIdentity ids, LoaderKind kind,
                      std::string busLocation = "1-1");

  const ModelInfo& Model() const { return *model_; }
  LoaderKind Kind() const { return kind_; }
  const LoaderIdentity& Ids() const { return ids_; }

  // The flash programmer behind the loader reports (see LoaderProtocol).
  void SetLoaderProtocol(std::shared_ptr<LoaderProtocol> protocol) {
    protocol_ = std::move(protocol);
  }

 protected:
  bool OnGetFeature(MutableByteView report) override;
  bool OnSetFeature(ByteView report) override;

 private:
  const ModelInfo* model_;
  LoaderIdentity ids_;
  LoaderKind kind_;
  std::shared_ptr<LoaderProtocol> protocol_;
};

}  // namespace velkor::sim
