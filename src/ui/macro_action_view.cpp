/*
 * Draws the macro manager's action list as a skinned list widget. SetUp must run before any
 * painting: it reads the column offsets and the row height from the skin's column elements, loads
 * the list pictures with their corner colour made clear, and lays the first row's page picture
 * under every row. ShowLines rebuilds the rows from an ActionList and stores each line's kind in
 * an item role. PaintLineContent reads that role back to draw the line number, the device and
 * action pictures and the key text into the four columns. The refill blocks the widget's signals
 * and keeps the scroll position.
 */
#include "ui/macro_action_view.h"

#include <QPainter>
#include <QScrollBar>

#include "skin/list_lines.h"

namespace velkor::ui {

namespace {

constexpr const char* kListArea = "BUTTON_List_key_sequence_ex";
constexpr std::array<const char*, 4> kColumnElements = {
    "BUTTON_List_key_sequence_ex_No", "BUTTON_List_key_sequence_ex_Device",
    "BUTTON_List_key_sequence_ex_Action", "BUTTON_List_key_sequence_ex_Key"};
// The item role that carries the line's LineKind as an int; ShowLines writes it and
// PaintLineContent casts it back.
constexpr int kKindRole = Qt::UserRole + 1;
// Gap in pixels between the key column's left edge and its text; the text cell is narrowed by the
// same amount.
constexpr int kTextInset = 4;

// A list picture with its corner colour clear, so a selected line's wash
// shows around the symbol.
QImage KeyedPicture(const std::string& path) {
  QImage picture(QString::fromStdString(path));
  if (picture.isNull()) return picture;
  picture = picture.convertToFormat(QImage::Format_ARGB32);
  // The key is the top-left pixel, and every pixel of exactly that colour anywhere in the picture
  // turns fully transparent, not only those at the edge. A picture that fails to load comes back
  // null, and painting skips null pictures.
  const QRgb key = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return picture;
}

}  // namespace

MacroActionView::MacroActionView(QWidget* parent, Host* host) : SkinList(parent, host) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setObjectName(QStringLiteral("TntListBoxMacroData"));
}

void MacroActionView::SetUp(const TSkin& skin, const std::string& skinFolder) {
  const TSkinButton* area = skin.FindButton(kListArea);
  // Column lefts are made relative to the list area. Example: list at x=20 and the key element at
  // x=180 give a left of 160. Without the area element they stay in skin coordinates.
  const int listLeft = area ? area->Area.Rect.left : 0;
  for (std::size_t i = 0; i < kColumnElements.size(); ++i) {
    const TSkinButton* b = skin.FindButton(kColumnElements[i]);
    columns_[i] =
        b ? ActionColumn{b->Area.Rect.left - listLeft, b->Area.Rect.width()} : ActionColumn{};
  }
  const TSkinButton* key = skin.FindButton(kColumnElements[3]);
  // Row height comes from the key column element; a missing element gives 0, which falls back to
  // kDefaultItemHeight.
  const int rowHeight = key ? key->Area.Rect.height() : 0;
  SetItemHeight(rowHeight < 1 ? kDefaultItemHeight : rowHeight);
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    pictures_[i] = KeyedPicture(skinFolder + std::string(kMacroListPictureFiles[i]));
  }
  if (area) {
    // Every row lies on the picture of the list's first row.
    PixelRect firstRow = area->Area.Rect;
    firstRow.bottom = firstRow.top + ItemHeight();
    SetBackground(skin.Composite(), firstRow);
  }
}

void MacroActionView::ShowLines(const ActionList& list) {
  const QSignalBlocker block(this);
  // The scroll position is read before clear() and restored afterwards, so refilling the rows does
  // not jump the view back to the top.
  const int top = verticalScrollBar() ? verticalScrollBar()->value() : 0;
  clear();
  for (int i = 0; i < list.size(); ++i) {
    const ActionLine& line = list.lines()[static_cast<std::size_t>(i)];
    auto* item = new QListWidgetItem(QString::fromStdU16String(LineText(line)), this);
    item->setData(kKindRole, static_cast<int>(line.kind));
    item->setSelected(list.IsSelected(i));
  }
  // NoUpdate moves only the current row, leaving the selection copied from the list untouched; an
  // out-of-range current (such as -1 on an empty list) sets none.
  if (list.current() >= 0 && list.current() < count()) {
    setCurrentRow(list.current(), QItemSelectionModel::NoUpdate);
  }
  if (verticalScrollBar()) verticalScrollBar()->setValue(top);
}

QRect MacroActionView::KeyCell(int row) const {
  const QRect line = visualRect(model()->index(row, 0));
  const ActionColumn& key = columns_[3];
  // The column's list-relative left is used directly as the viewport x; a key column of width 0
  // falls back to the whole row's width.
  return {key.left, line.top(), key.width > 0 ? key.width : line.width(), line.height()};
}

void MacroActionView::PaintLineContent(QPainter& painter, const QRect& line,
                                       const QModelIndex& index,
                                       const QStyleOptionViewItem& option) const {
  const auto kind = static_cast<LineKind>(index.data(kKindRole).toInt());
  painter.save();
  painter.setClipRect(line);
  painter.setPen(palette().color(QPalette::Text));
  painter.setFont(option.font);
  const ActionColumn& number = columns_[0];
  if (number.width > 0) {
    // Line numbers are shown 1-based, centred in the number column.
    painter.drawText(QRect(line.left() + number.left, line.top(), number.width, line.height()),
                     Qt::AlignCenter, QString::number(index.row() + 1));
  }
  const auto drawPicture = [&](const ActionColumn& column, MacroListPicture which) {
    const QImage& picture = pictures_[static_cast<std::size_t>(which)];
    if (column.width <= 0 || picture.isNull()) return;
    // A picture is drawn only if it fits the column and the row, never scaled or cut. Centring
    // example: a 40-pixel column and a 16-pixel picture give an offset of 12.
    if (column.width < picture.width() || line.height() < picture.height()) return;
    const int x = line.left() + column.left + (column.width - picture.width()) / 2;
    const int y = line.top() + (line.height() - picture.height()) / 2;
    painter.drawImage(x, y, picture);
  };
  drawPicture(columns_[1], DevicePicture(kind));
  drawPicture(columns_[2], ActionPicture(kind));
  const ActionColumn& key = columns_[3];
  if (key.width > 0) {
    const QRect cell(line.left() + key.left + kTextInset, line.top(), key.width - kTextInset,
                     line.height());
    // The key text is elided at the right to fit the inset cell, and drawn on one line.
    const QString text =
        painter.fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, cell.width());
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
  painter.restore();
}

}  // namespace velkor::ui
