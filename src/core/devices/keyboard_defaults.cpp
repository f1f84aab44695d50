#include "core/devices/model_defaults.h"

namespace velkor {

// The keyboards' factory settings.
void FillKeyboardDefaults(const ModelInfo&, MutableByteView, int) {}

}  // namespace velkor
