// The macro manager's action list: one row per action line, drawn in the
// skin's four columns (line number, device picture, action picture, key
// text) over the page picture of the list's first row, several lines
// selectable at once.
#pragma once

#include <QImage>
#include <array>
#include <string>

#include "core/macro/action_list.h"
#include "skin/skin.h"
#include "skin/skin_list.h"

namespace velkor::ui {

// A column's left edge (relative to the list) and width; width 0: not drawn.
struct ActionColumn {
  int left = 0;
  int width = 0;
};

class MacroActionView : public SkinList {
  Q_OBJECT

 public:
  explicit MacroActionView(QWidget* parent = nullptr, Host* host = nullptr);

  // Column geometry and row height from the skin's column elements, the
  // pictures from the skin folder.
  void SetUp(const TSkin& skin, const std::string& skinFolder);
  // Refills the rows from `list` (texts, selection, current line).
  void ShowLines(const ActionList& list);
  // Where the "KEY" column of `row` lies, in viewport coordinates.
  QRect KeyCell(int row) const;

 protected:
  void PaintLineContent(QPainter& painter, const QRect& line, const QModelIndex& index,
                        const QStyleOptionViewItem& option) const override;

 private:
  std::array<ActionColumn, 4> columns_{};  // number, device, action, key
  std::array<QImage, kMacroListPictureFiles.size()> pictures_;
};

}  // namespace velkor::ui
