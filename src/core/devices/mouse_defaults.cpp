#include "core/devices/model_defaults.h"

namespace velkor {

// The mice's factory settings.
void FillMouseDefaults(const ModelInfo&, MutableByteView, int) {}

}  // namespace velkor
