// Plugs simulated devices of any model by code, with ids from an identity
// provider: what tests and the tools' "--simulate CODES" option use. By
// default the ids are the program's built-in device table, so simulated
// devices bind exactly as real ones would.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/device_ids.h"
#include "core/models/model_info.h"
#include "sim/device_memory.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_loader_device.h"
#include "sim/virtual_model_device.h"

namespace velkor::sim {

struct SimIdentity {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  // Loader of update kinds 3 and 4 (0 when the model has none).
  std::uint16_t loaderVendorId = 0;
  std::uint16_t loaderProductId = 0;
};

using IdentityProvider = std::function<std::optional<SimIdentity>(const ModelInfo&)>;

// A model's ids in a device table (loader ids for update kinds 3 and 4).
SimIdentity IdentityIn(const DeviceIds& ids, const ModelInfo& model);
// A provider over a device table (for instance one read from a file).
IdentityProvider IdentitiesFrom(DeviceIds ids);

class SimulatedSet {
 public:
  explicit SimulatedSet(VirtualController& controller);

  // Ids of the devices created from now on; a provider that has none for a
  // model makes that model unavailable.
  void SetIdentities(IdentityProvider provider) { identities_ = std::move(provider); }
  void SetFactory(FactoryProvider factory) { factory_ = std::move(factory); }

  // Builds the device of a model (code in any case) without plugging it;
  // nullptr for an unknown code. Each device gets its own bus port.
  std::shared_ptr<VirtualModelDevice> Create(std::string_view code);
  // Builds and plugs it.
  std::shared_ptr<VirtualModelDevice> Plug(std::string_view code);
  // Plugs the loader interface of a kind 3 or 4 model at `busLocation`
  // (a fresh port when empty); nullptr for other models.
  std::shared_ptr<VirtualLoaderDevice> PlugLoader(std::string_view code,
                                                  std::string busLocation = {});
  // Plugs every model of a list such as "Q420,V323 v650" ("all" = every
  // model). When a code is unknown nothing is plugged and the unknown
  // codes are returned; otherwise the result lists the models that could
  // not be plugged (no ids for them), empty when all were.
  std::vector<std::string> PlugCodes(std::string_view codes);

  // Devices plugged through this set, in plugging order.
  const std::vector<std::shared_ptr<VirtualDevice>>& Plugged() const { return plugged_; }

 private:
  std::optional<SimIdentity> IdentityOf(const ModelInfo& model) const;
  std::string NextPort();

  VirtualController& controller_;
  IdentityProvider identities_;
  FactoryProvider factory_;
  int next_port_ = 1;
  std::vector<std::shared_ptr<VirtualDevice>> plugged_;
};

}  // namespace velkor::sim
