/*
 * Builds simulated model and loader devices by model code and plugs them into the controller,
 * keeping them in plugging order. Each device gets ids from the configured provider, or from the
 * built-in table when none is set, and a fresh port from the set's own counter. PlugCodes splits a
 * code list, expands "all", and checks every code before it plugs any.
 */
#include "sim/simulated_set.h"

#include <cctype>

#include "core/util/text.h"

namespace velkor::sim {

namespace {

std::vector<std::string> SplitCodes(std::string_view codes) {
  std::vector<std::string> out;
  std::string current;
  for (char c : codes) {
    // Commas, semicolons and any whitespace all separate codes, and runs of them make no empty
    // codes: "A, ;B" gives A and B.
    if (c == ',' || c == ';' || std::isspace(static_cast<unsigned char>(c))) {
      if (!current.empty()) out.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

}  // namespace

SimIdentity IdentityIn(const DeviceIds& ids, const ModelInfo& model) {
  SimIdentity out;
  const ModelUsbIds& own = ids.Of(model);
  out.vendorId = own.id.vendorId;
  out.productId = own.id.productId;
  // Loader ids stay 0 when the table has no feature loader entry for the model's loader kind.
  if (const FeatureLoaderIds* loader = ids.FeatureLoader(model.loaderKind())) {
    out.loaderVendorId = loader->id.vendorId;
    out.loaderProductId = loader->id.productId;
  }
  return out;
}

IdentityProvider IdentitiesFrom(DeviceIds ids) {
  return [ids = std::move(ids)](const ModelInfo& model) -> std::optional<SimIdentity> {
    return IdentityIn(ids, model);
  };
}

SimulatedSet::SimulatedSet(VirtualController& controller) : controller_(controller) {}

std::optional<SimIdentity> SimulatedSet::IdentityOf(const ModelInfo& model) const {
  // A provider, once set, is used alone; returning nothing from it makes the model unavailable.
  if (identities_) return identities_(model);
  return IdentityIn(BuiltinDeviceIds(), model);
}

// Ports are "1-1", "1-2" and so on, per set. A number is used up even when the controller then
// refuses the device.
std::string SimulatedSet::NextPort() { return "1-" + std::to_string(next_port_++); }

std::shared_ptr<VirtualModelDevice> SimulatedSet::Create(std::string_view code) {
  const ModelInfo* model = FindModel(code);
  if (!model) return nullptr;
  const std::optional<SimIdentity> ids = IdentityOf(*model);
  if (!ids) return nullptr;
  return std::make_shared<VirtualModelDevice>(*model, ids->vendorId, ids->productId,
                                              model->imageVersion, factory_, NextPort());
}

std::shared_ptr<VirtualModelDevice> SimulatedSet::Plug(std::string_view code) {
  std::shared_ptr<VirtualModelDevice> device = Create(code);
  // A device the controller refuses is not kept in plugged_.
  if (!device || !controller_.Plug(device)) return nullptr;
  plugged_.push_back(device);
  return device;
}

std::shared_ptr<VirtualLoaderDevice> SimulatedSet::PlugLoader(std::string_view code,
                                                              std::string busLocation) {
  const ModelInfo* model = FindModel(code);
  if (!model || !UsesFeatureLoader(model->loaderKind())) return nullptr;
  const std::optional<SimIdentity> ids = IdentityOf(*model);
  if (!ids) return nullptr;
  // An empty location takes the next port; a given one is used as is.
  if (busLocation.empty()) busLocation = NextPort();
  auto loader = std::make_shared<VirtualLoaderDevice>(
      *model,
      LoaderIdentity{ids->loaderVendorId, ids->loaderProductId, ids->vendorId, ids->productId},
      model->loaderKind(), std::move(busLocation));
  if (!controller_.Plug(loader)) return nullptr;
  plugged_.push_back(loader);
  return loader;
}

std::vector<std::string> SimulatedSet::PlugCodes(std::string_view codes) {
  std::vector<std::string> wanted;
  for (std::string& code : SplitCodes(codes)) {
    // "all" matches in any case. Listed next to a code, it plugs that model a second time.
    if (EqualsNoCase(code, "all")) {
      for (const ModelInfo& model : AllModels()) wanted.emplace_back(model.code);
    } else {
      wanted.push_back(std::move(code));
    }
  }
  std::vector<std::string> unknown;
  for (const std::string& code : wanted) {
    if (!FindModel(code)) unknown.push_back(code);
  }
  // Nothing has been plugged when any code is unknown.
  if (!unknown.empty()) return unknown;
  std::vector<std::string> failed;  // models the identity provider has no ids for
  for (const std::string& code : wanted) {
    if (!Plug(code)) failed.push_back(code);
  }
  return failed;
}

}  // namespace velkor::sim
