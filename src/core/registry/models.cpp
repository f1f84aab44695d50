/*
 * Builds one registry model from its model-table row: a keyboard model when the row has a keyboard
 * layout, a mouse model otherwise, then gives it the alternate USB id and, when the ids hold one
 * for its loader kind, the loader id.
 */
#include "core/registry/models.h"

#include "core/keyboard/keyboard_model.h"
#include "core/mouse/mouse_model.h"

namespace velkor {

std::unique_ptr<TClassDevice> CreateModel(int index, DeviceEnvironment& env, const DeviceIds& ids) {
  if (index < 0 || index >= kModelCount) return nullptr;
  const ModelInfo& info = AllModels()[static_cast<std::size_t>(index)];
  const ModelUsbIds& usb = ids.Of(info);
  std::unique_ptr<TClassDevice> model;
  if (info.keyboardLayout()) {
    model = std::make_unique<TKeyboardModel>(env, info, usb.id);
  } else {
    model = std::make_unique<TMouseModel>(env, info, usb.id);
  }
  model->SetAlternateId(usb.alternate);
  if (const FeatureLoaderIds* loader = ids.FeatureLoader(info.loaderKind())) {
    model->SetLoaderId(loader->id);
  }
  return model;
}

}  // namespace velkor
