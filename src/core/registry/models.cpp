#include "core/registry/models.h"

namespace velkor {

namespace {
const ModelInfo& Row(const char* code) { return *FindModel(code); }
}  // namespace

#define VELKOR_MODEL_CTOR(CODE, BASE) \
  TClassDevice##CODE::TClassDevice##CODE(DeviceEnvironment& env, UsbIdPair id) \
      : BASE(env, Row(#CODE), id) {}

VELKOR_MODEL_CTOR(Q310, TKeyboardModel)
VELKOR_MODEL_CTOR(Q420, TKeyboardModel)
VELKOR_MODEL_CTOR(Q422, TKeyboardModel)
VELKOR_MODEL_CTOR(Q421, TKeyboardModel)
VELKOR_MODEL_CTOR(Q530, TKeyboardModel)
VELKOR_MODEL_CTOR(Q642, TKeyboardModel)
VELKOR_MODEL_CTOR(Q640, TKeyboardModel)
VELKOR_MODEL_CTOR(Q641, TKeyboardModel)
VELKOR_MODEL_CTOR(Q750, TKeyboardModel)
VELKOR_MODEL_CTOR(Q751, TKeyboardModel)
VELKOR_MODEL_CTOR(V100, TMouseModel)
VELKOR_MODEL_CTOR(V210, TMouseModel)
VELKOR_MODEL_CTOR(V320, TMouseModel)
VELKOR_MODEL_CTOR(V321, TMouseModel)
VELKOR_MODEL_CTOR(V322, TMouseModel)
VELKOR_MODEL_CTOR(V323, TMouseModel)
VELKOR_MODEL_CTOR(V430, TMouseModel)
VELKOR_MODEL_CTOR(V540, TMouseModel)
VELKOR_MODEL_CTOR(V650, TMouseModel)

#undef VELKOR_MODEL_CTOR

std::unique_ptr<TClassDevice> CreateModel(int index, DeviceEnvironment& env, const DeviceIds& ids) {
  using Factory = std::unique_ptr<TClassDevice> (*)(DeviceEnvironment&, UsbIdPair);
#define VELKOR_FACTORY(CODE) \
  [](DeviceEnvironment& e, UsbIdPair id) -> std::unique_ptr<TClassDevice> { \
    return std::make_unique<TClassDevice##CODE>(e, id);                     \
  }
  static const Factory kFactories[kModelCount] = {
      VELKOR_FACTORY(Q310), VELKOR_FACTORY(Q420), VELKOR_FACTORY(Q422), VELKOR_FACTORY(Q421),
      VELKOR_FACTORY(Q530), VELKOR_FACTORY(Q642), VELKOR_FACTORY(Q640), VELKOR_FACTORY(Q641),
      VELKOR_FACTORY(Q750), VELKOR_FACTORY(Q751), VELKOR_FACTORY(V100), VELKOR_FACTORY(V210),
      VELKOR_FACTORY(V320), VELKOR_FACTORY(V321), VELKOR_FACTORY(V322), VELKOR_FACTORY(V323),
      VELKOR_FACTORY(V430), VELKOR_FACTORY(V540), VELKOR_FACTORY(V650),
  };
#undef VELKOR_FACTORY
  if (index < 0 || index >= kModelCount) return nullptr;
  const ModelInfo& info = AllModels()[static_cast<std::size_t>(index)];
  const ModelUsbIds& usb = ids.Of(info);
  auto model = kFactories[index](env, usb.id);
  model->SetAlternateId(usb.alternate);
  if (const FeatureLoaderIds* loader = ids.FeatureLoader(info.loaderKind())) {
    model->SetLoaderId(loader->id);
  }
  return model;
}

}  // namespace velkor
