// The nineteen model classes. Each is its family's behaviour over its row of
// the model table (and, for the mice, its tables in mouse_layout.cpp: the
// status positions of V323 and V430 included); the few models that behave
// differently override only that.
#pragma once

#include <memory>

#include "core/models/device_ids.h"
#include "core/keyboard/keyboard_model.h"
#include "core/mouse/mouse_model.h"

namespace velkor {

#define VELKOR_MODEL_CLASS(CODE, BASE)                                         \
  class TClassDevice##CODE : public BASE {                                     \
   public:                                                                     \
    TClassDevice##CODE(DeviceEnvironment& env, UsbIdPair id);                  \
  };

VELKOR_MODEL_CLASS(Q310, TKeyboardModel)
VELKOR_MODEL_CLASS(Q420, TKeyboardModel)
VELKOR_MODEL_CLASS(Q422, TKeyboardModel)
VELKOR_MODEL_CLASS(Q421, TKeyboardModel)
VELKOR_MODEL_CLASS(Q530, TKeyboardModel)
VELKOR_MODEL_CLASS(Q642, TKeyboardModel)
VELKOR_MODEL_CLASS(Q640, TKeyboardModel)
VELKOR_MODEL_CLASS(Q641, TKeyboardModel)
VELKOR_MODEL_CLASS(Q750, TKeyboardModel)
VELKOR_MODEL_CLASS(Q751, TKeyboardModel)
VELKOR_MODEL_CLASS(V100, TMouseModel)
VELKOR_MODEL_CLASS(V210, TMouseModel)
VELKOR_MODEL_CLASS(V320, TMouseModel)
VELKOR_MODEL_CLASS(V321, TMouseModel)
VELKOR_MODEL_CLASS(V322, TMouseModel)
VELKOR_MODEL_CLASS(V323, TMouseModel)
VELKOR_MODEL_CLASS(V430, TMouseModel)
VELKOR_MODEL_CLASS(V540, TMouseModel)
VELKOR_MODEL_CLASS(V650, TMouseModel)

#undef VELKOR_MODEL_CLASS

// Creates the model at a registry index with its ids (alternate and loader
// identities included); nullptr for an index outside the table.
std::unique_ptr<TClassDevice> CreateModel(int index, DeviceEnvironment& env, const DeviceIds& ids);

}  // namespace velkor
