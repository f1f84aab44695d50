// The assignment menu as a skinned popup menu: built once from the core's
// menu table (items in table order, submenus as skinned submenus, captions
// from the current text list), then shown for a model with the items that
// model offers.
#pragma once

#include <QAction>
#include <array>
#include <optional>

#include "core/assign/assignment_menu.h"
#include "skin/skin_menu.h"

namespace velkor {

class AssignMenuBuilder {
 public:
  // Fills `menu`, which must outlive the builder, with every item.
  explicit AssignMenuBuilder(SkinMenu& menu);

  QAction* Action(AssignItem id) const { return actions_[static_cast<std::size_t>(id)]; }
  // The item an action of this menu stands for (its data); nullopt for
  // any other action.
  static std::optional<AssignItem> ItemOf(const QAction* action);

  // Captions again, after the language changed.
  void ApplyTexts();
  // Each time the menu opens: the items the model offers (design
  // visibility without a model).
  void ShowFor(const TClassDevice* model) { Apply(MenuVisibility(model)); }
  void Apply(const AssignMenuVisibility& visibility);

 private:
  std::array<QAction*, kAssignItemCount> actions_{};
};

}  // namespace velkor
