/*
 * Builds the assignment menu's QActions from the AssignmentMenu table and keeps them indexed by
 * item id for later caption and visibility updates. Each action carries its id as data plus a
 * marker property, and ItemOf reads both back. Construction ends by applying the visibility for no
 * model.
 */
#include "skin/assign_menu_builder.h"

#include <QString>

#include "core/texts/text_tables.h"

namespace velkor {

namespace {

// Marks our actions' data so a foreign action with an int never passes.
constexpr const char* kItemProperty = "velkorAssignItem";

QString Caption(const AssignMenuItem& item) {
  return QString::fromStdU16String(TextById(item.caption));
}

}  // namespace

AssignMenuBuilder::AssignMenuBuilder(SkinMenu& menu) {
  std::array<SkinMenu*, kAssignItemCount> submenus{};
  for (const AssignMenuItem& item : AssignmentMenu()) {
    // The table lists a submenu before its items.
    SkinMenu* owner = item.parent ? submenus[static_cast<std::size_t>(*item.parent)] : &menu;
    QAction* action = nullptr;
    // Items with a template become plain actions; the others become submenus.
    if (item.hasTemplate) {
      action = owner->addAction(Caption(item));
    } else {
      SkinMenu* sub = owner->AddSubmenu(Caption(item));
      submenus[static_cast<std::size_t>(item.id)] = sub;
      // Storing the submenu's own action lets visibility hide the whole submenu.
      action = sub->menuAction();
    }
    action->setData(static_cast<int>(item.id));
    // ItemOf requires this property, so an action from elsewhere with the same int data is
    // rejected.
    action->setProperty(kItemProperty, true);
    actions_[static_cast<std::size_t>(item.id)] = action;
  }
  Apply(MenuVisibility(nullptr));
}

std::optional<AssignItem> AssignMenuBuilder::ItemOf(const QAction* action) {
  if (!action || !action->property(kItemProperty).toBool()) return std::nullopt;
  bool ok = false;
  const int value = action->data().toInt(&ok);
  // Values outside the item range are rejected as well.
  if (!ok || value < 0 || value >= static_cast<int>(kAssignItemCount)) return std::nullopt;
  return static_cast<AssignItem>(value);
}

void AssignMenuBuilder::ApplyTexts() {
  for (const AssignMenuItem& item : AssignmentMenu()) {
    actions_[static_cast<std::size_t>(item.id)]->setText(Caption(item));
  }
}

void AssignMenuBuilder::Apply(const AssignMenuVisibility& visibility) {
  for (const AssignMenuItem& item : AssignmentMenu()) {
    actions_[static_cast<std::size_t>(item.id)]->setVisible(visibility.Shown(item.id));
  }
}

}  // namespace velkor
