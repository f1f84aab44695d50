// The macro manager's action list: its menu, the in-place delay editor.
#include <QScrollBar>

#include "core/texts/text_tables.h"
#include "ui/setup_texts.h"
#include "ui/setup_window.h"

namespace velkor::ui {

namespace T = setup_text;

namespace {

constexpr int kMouseItems = static_cast<int>(ActionMenuItem::Mouse);

// The mouse submenus in menu order: caption text and button mask.
struct MouseChoice {
  int textId;
  std::uint8_t mask;
};
constexpr MouseChoice kMouseChoices[] = {{T::kMouseLeft, 0x01},
                                         {T::kMouseLeft + 1, 0x02},
                                         {T::kMouseLeft + 2, 0x04},
                                         {T::kMouseLeft + 3, 0x10},
                                         {T::kMouseLeft + 4, 0x08}};

QString Q(const WideText& text) { return QString::fromStdU16String(text); }

int Tag(ActionMenuItem item) { return static_cast<int>(item); }

}  // namespace

void SetupWindow::OpenActionMenu(int row) {
  ActionList& list = editor_.list();
  // Nothing opens while recording or for a row outside the list.
  if (editor_.recording() || row < 0 || row >= list.size()) return;
  // The row is selected alone before MenuItems is read, so the visible items reflect that row.
  list.SelectOnly(row);
  ShowActions();
  ShowEnableStates();
  const ActionMenuItems items = list.MenuItems();
  SkinMenu menu(this);
  menu.setObjectName(QStringLiteral("TntPopupMenuMacroEdit"));
  // Each item carries its tag as data and is hidden, not removed, when the list does not offer it.
  const auto add = [&](QMenu& into, int textId, int tag, bool visible) {
    QAction* a = into.addAction(Q(TextById(textId)));
    a->setData(tag);
    a->setVisible(visible);
  };
  add(menu, T::kRecordBefore, Tag(ActionMenuItem::RecordBefore), items.insert);
  add(menu, T::kRecordAfter, Tag(ActionMenuItem::RecordAfter), items.insert);
  add(menu, T::kInsertDelayBefore, Tag(ActionMenuItem::DelayBefore), items.insert);
  add(menu, T::kInsertDelayAfter, Tag(ActionMenuItem::DelayAfter), items.insert);
  SkinMenu* mouse = menu.AddSubmenu(Q(TextById(T::kInsertMouse)));
  mouse->menuAction()->setVisible(items.insert);
  for (const MouseChoice& choice : kMouseChoices) {
    SkinMenu* button = mouse->AddSubmenu(Q(TextById(choice.textId)));
    const int edits[] = {T::kMouseDown, T::kMouseUp, T::kMouseClick};
    // Tags are encoded as kMouseItems + mask * 10 + edit index. For example, mask 0x04 with the
    // third edit (index 2) gives kMouseItems + 42. RunActionMenuItem splits this back into 42 / 10
    // = 4 and 42 % 10 = 2.
    for (int e = 0; e < 3; ++e) add(*button, edits[e], kMouseItems + choice.mask * 10 + e, true);
  }
  add(menu, T::kEditDelay, Tag(ActionMenuItem::EditDelay), items.editDelay);
  add(menu, T::kDelete, Tag(ActionMenuItem::Delete), items.remove);
  const QRect cell = action_view_->visualItemRect(action_view_->item(row));
  // The menu is placed as a 1×1 rectangle at the row's bottom-left corner, in global coordinates.
  const QRect place(action_view_->viewport()->mapToGlobal(cell.bottomLeft()), QSize(1, 1));
  // With no pickMenu set, nothing is picked. Submenu entries carry no data, so they run nothing.
  QAction* picked = pickMenu ? pickMenu(menu, place) : nullptr;
  if (picked && picked->data().isValid()) RunActionMenuItem(picked->data().toInt());
}

void SetupWindow::RunActionMenuItem(int tag) {
  ActionList& list = editor_.list();
  // Every tag is refused while recording, including tags that reach this method without going
  // through the menu.
  if (editor_.recording()) return;
  const int current = list.current();
  const auto item = static_cast<ActionMenuItem>(tag);
  // Any tag at or above the Mouse value is read as a mouse code. The mask is the tens part and the
  // edit is the units part, so the edit index must stay below 10.
  if (tag >= kMouseItems) {
    const int code = tag - kMouseItems;
    if (list.InsertMouse(static_cast<std::uint8_t>(code / 10), static_cast<MouseEdit>(code % 10)))
      StoreAfterEdit();
    return;
  }
  switch (item) {
    case ActionMenuItem::RecordBefore:
    case ActionMenuItem::RecordAfter: {
      // Recording position: -1 when no valid line is current. Otherwise, for current 3, "before"
      // gives 3 and "after" gives 4.
      int pos = -1;
      if (current >= 0 && current < list.size()) {
        pos = item == ActionMenuItem::RecordBefore ? current : current + 1;
      }
      ToggleRecording(pos);
      break;
    }
    case ActionMenuItem::DelayBefore:
    case ActionMenuItem::DelayAfter: {
      // Checked again here, so a delay is not inserted when the list does not offer insertion.
      if (!list.MenuItems().insert) return;
      const int line =
          list.InsertDelay(item == ActionMenuItem::DelayBefore ? Place::Before : Place::After);
      if (line < 0) return;
      StoreAfterEdit();
      // The new delay line opens straight into the editor, so its value can be typed at once.
      StartDelayEditor(line);
      break;
    }
    case ActionMenuItem::EditDelay:
      // OpenDelayEditor decides whether the current line can be edited; if not, nothing happens.
      StartDelayEditor(current);
      break;
    case ActionMenuItem::Delete:
      if (list.RemoveSelected()) StoreAfterEdit();
      break;
    case ActionMenuItem::Mouse:
      break;
  }
}

void SetupWindow::DoubleClickActionLine(int row) {
  if (editor_.recording()) return;
  StartDelayEditor(row);
}

void SetupWindow::StartDelayEditor(int row) {
  ActionList& list = editor_.list();
  if (!list.OpenDelayEditor(row)) return;
  QListWidgetItem* item = action_view_->item(row);
  if (!item) return;
  action_view_->scrollToItem(item);
  const QRect cell = action_view_->KeyCell(row);
  // The editor is reparented to the window, so the key cell is mapped from viewport coordinates to
  // window coordinates to lay the editor over it.
  delay_edit_->setParent(this);
  delay_edit_->setGeometry(
      QRect(action_view_->viewport()->mapTo(this, cell.topLeft()), cell.size()));
  delay_edit_->setText(item->text());
  delay_edit_->show();
  delay_edit_->raise();
  delay_edit_->setFocus();
  // The whole text is selected, so typing replaces the old value.
  delay_edit_->selectAll();
  ShowEnableStates();
}

void SetupWindow::EndDelayEditor(bool commit) {
  ActionList& list = editor_.list();
  // Returns at once when no line is being edited.
  if (list.delayEditorLine() < 0) return;
  // The scroll position is kept, so the view returns there after ShowActions shows the list again.
  const int top = action_view_->verticalScrollBar()->value();
  if (commit) {
    list.CommitDelayEditor(delay_edit_->text().toStdU16String());
    // Only a commit stores the actions; a cancel just drops the edit.
    editor_.StoreActions(false);
  } else {
    list.CancelDelayEditor();
  }
  delay_edit_->hide();
  ShowActions();
  ShowEnableStates();
  action_view_->verticalScrollBar()->setValue(top);
}

}  // namespace velkor::ui
