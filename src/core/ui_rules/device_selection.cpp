/*
 * Keeps registry.CurrentIndex on a model that is available with its settings read. SelectDevice
 * alone checks and writes the index, and stepping, picking and the menu either go through it or
 * read it.
 */
#include "core/ui_rules/device_selection.h"

#include "core/registry/registry.h"

namespace velkor {

namespace {

Selection Step(ModelRegistry& registry, int step) {
  const int count = registry.ModelCount();
  for (int n = 1; n <= count; ++n) {
    // The double modulo keeps the index in 0..count-1 for a negative step: with count 4, current
    // 0, step -1 and n 1, ((-1 % 4) + 4) % 4 = 3. Since n reaches count, the current model is
    // tried last.
    const int index = ((registry.CurrentIndex + step * n) % count + count) % count;
    const Selection s = SelectDevice(registry, index, false);
    if (s.selected) return s;
  }
  return {};
}

}  // namespace

Selection SelectDevice(ModelRegistry& registry, int index, bool force) {
  if (index < 0 || index >= registry.ModelCount() || !registry.IsAvailableAt(true, index)) {
    return {};
  }
  // Forcing reports a change even for the same index, which DiscardAllEdits uses to rebuild the
  // pages.
  const bool changed = force || index != registry.CurrentIndex;
  registry.CurrentIndex = index;
  return {true, changed};
}

Selection NextDevice(ModelRegistry& registry) { return Step(registry, 1); }
Selection PrevDevice(ModelRegistry& registry) { return Step(registry, -1); }

int SelectableCount(const ModelRegistry& registry) {
  int n = 0;
  for (int i = 0; i < registry.ModelCount(); ++i) n += registry.IsAvailableAt(true, i) ? 1 : 0;
  return n;
}

std::vector<DeviceMenuItem> DeviceMenu(const ModelRegistry& registry) {
  std::vector<DeviceMenuItem> items;
  for (int i = 0; i < registry.ModelCount(); ++i) {
    if (!registry.IsAvailableAt(false, i)) continue;
    items.push_back(
        {i, EscapeMenuText(registry.ModelAt(i)->GetDisplayName()), i == registry.CurrentIndex});
  }
  return items;
}

Selection PickDevice(ModelRegistry& registry, int index) {
  const Selection s = SelectDevice(registry, index, false);
  return s.selected ? s : NextDevice(registry);
}

}  // namespace velkor
