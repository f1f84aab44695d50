// Which model the main window shows: selecting one (only a model whose
// settings are read), stepping to the next or previous one with
// wrap-around, and the device menu of the available models.
#pragma once

#include <vector>

#include "core/util/text.h"

namespace velkor {

class ModelRegistry;

struct Selection {
  // False: refused, nothing changed.
  bool selected = false;
  // Another model (or a forced selection): build the page tabs again and
  // show the model's current page. Either way the profile menu and the
  // device captions are refreshed.
  bool modelChanged = false;
};

// Selects model `index` when it is available with its settings read.
Selection SelectDevice(ModelRegistry& registry, int index, bool force);
// The first selectable model after (before) the current one, wrapping
// around; the current model itself comes last.
Selection NextDevice(ModelRegistry& registry);
Selection PrevDevice(ModelRegistry& registry);

// Models available with their settings read: more than one enables the
// device switch elements.
int SelectableCount(const ModelRegistry& registry);

struct DeviceMenuItem {
  int index = 0;     // the model's registry index (the item's tag)
  WideText caption;  // its display name, escaped for a menu
  bool current = false;
};
// One item per available model, in registry order.
std::vector<DeviceMenuItem> DeviceMenu(const ModelRegistry& registry);
// A picked item: that model, or the next one when it can no longer be
// selected.
Selection PickDevice(ModelRegistry& registry, int index);

}  // namespace velkor
