// The small pages of the function setup window: the hot key (mode 0), the
// mouse-button repeat (mode 1) and the keyboard-key repeat (mode 2).
#include "core/macro/macro_record.h"
#include "core/texts/text_tables.h"
#include "skin/skin_controls.h"
#include "ui/setup_texts.h"
#include "ui/setup_window.h"

namespace velkor::ui {

namespace T = setup_text;

namespace {

// Element names of the four modifier boxes. Index i matches kModifierCaptions[i] and
// hot_key_.modifiers[i].
const std::vector<std::string> kModifierBoxes = {"Ctrl", "Shift", "Alt", "Win+"};
constexpr const char16_t* kModifierCaptions[] = {u"Ctrl", u"Shift", u"Alt", u"Win"};
// Indexed by RepeatButton's value. The mouse button menu stores the same index as item data.
constexpr int kClickTexts[] = {T::kLeftClick, T::kRightClick, T::kMiddleClick};

QString Q(const WideText& text) { return QString::fromStdU16String(text); }

}  // namespace

// The hot key mode fills the "None" and modifier boxes and the single key field, then returns.
// Both repeat modes share the speed and times fields, taking their values from mouse_repeat_ or
// key_repeat_.
void SetupWindow::SetUpKeyPage(TSkin& page) {
  if (mode_ == SetupMode::HotKey) {
    page.SetCaption("None", TextById(T::kNone));
    for (std::size_t i = 0; i < kModifierBoxes.size(); ++i) {
      page.SetCaption(kModifierBoxes[i], kModifierCaptions[i]);
    }
    page.SetCheckButton("None", -1, false);
    for (const std::string& box : kModifierBoxes) page.SetCheckButton(box, -1, false);
    page.SetCaption("Caption Single Key", TextById(T::kSingleKey));
    ShowHotKeyBoxes(page);
    key_field_->setText(Q(hot_key_.key.name));
    AttachControl(&page, "Single Key", key_field_, true);
    return;
  }
  page.SetCaption("Button Caption", TextById(T::kButton));
  page.SetCaption("Speed Caption", TextById(T::kSpeed));
  page.SetCaption("Times Caption", TextById(T::kTimes));
  page.SetCaption("Speed Hint Caption", TextById(T::kSpeedHint));
  page.SetCaption("Times Hint Caption", TextById(T::kTimesHint));
  const bool mouse = mode_ == SetupMode::MouseBtnRepeat;
  const int speed = mouse ? mouse_repeat_.speed : key_repeat_.speed;
  const int times = mouse ? mouse_repeat_.times : key_repeat_.times;
  // The fields show what the record holds; a typed value is clamped.
  {
    // The blockers stop the text changes from emitting signals, so filling the fields is not seen
    // as an edit.
    const QSignalBlocker a(speed_edit_), b(repeat_edit_);
    speed_edit_->setText(QString::number(speed));
    repeat_edit_->setText(QString::number(times));
  }
  AttachControl(&page, "speed", speed_edit_, false);
  AttachControl(&page, "times", repeat_edit_, false);
  if (mouse) {
    // The mouse repeat shows the chosen click as the caption. The keyboard repeat puts the key
    // field in the "btn" slot instead, where FeedKey writes a captured key's name.
    page.SetCaption("btn", TextById(kClickTexts[static_cast<int>(mouse_repeat_.button)]));
  } else {
    key_field_->setText(Q(key_repeat_.key.name));
    AttachControl(&page, "btn", key_field_, true);
  }
}

void SetupWindow::ShowHotKeyBoxes(TSkin& page) {
  page.SetChecked("None", hot_key_.noModifier);
  for (std::size_t i = 0; i < kModifierBoxes.size(); ++i) {
    page.SetChecked(kModifierBoxes[i], hot_key_.modifiers[i]);
    // The modifier boxes are disabled while "None" is checked.
    page.SetEnabled(kModifierBoxes[i], !hot_key_.noModifier);
  }
}

// A box click changes both hot_key_ and the edited record. Focus then returns to the key field,
// because a key counts as captured only while that field has the focus.
void SetupWindow::KeyPageClick(TSkin& page, const std::string& name) {
  AssignmentRecord& edit = store_.editRecord();
  if (mode_ == SetupMode::HotKey) {
    if (name == "None") {
      ClickNoModifier(hot_key_, edit, page.IsChecked(name));
      ShowHotKeyBoxes(page);
    }
    for (std::size_t i = 0; i < kModifierBoxes.size(); ++i) {
      if (name == kModifierBoxes[i]) {
        ClickModifier(hot_key_, edit, static_cast<int>(i), page.IsChecked(name));
      }
    }
    key_field_->setFocus();
    return;
  }
  // Only the mouse repeat has a button menu. The picked index becomes the RepeatButton, and its
  // text becomes the caption.
  if (mode_ == SetupMode::MouseBtnRepeat && name == "btn") {
    SkinMenu menu(this);
    menu.setObjectName(QStringLiteral("TntPopupMenu"));
    for (int i = 0; i < 3; ++i) menu.addAction(Q(TextById(kClickTexts[i])))->setData(i);
    if (QAction* picked = Pick(menu, name, page)) {
      mouse_repeat_.button = static_cast<RepeatButton>(picked->data().toInt());
      page.SetCaption("btn", picked->text().toStdU16String());
    }
  }
}

// Speed and times are read for every mode but used only by the two repeat modes, which copy them
// into their record before building. The macro modes build nothing and return false.
bool SetupWindow::BuildKeyPageRecord() {
  AssignmentRecord& edit = store_.editRecord();
  const int speed = FieldNumber(speed_edit_->text().toStdU16String());
  const int times = FieldNumber(repeat_edit_->text().toStdU16String());
  switch (mode_) {
    case SetupMode::HotKey:
      return BuildHotKey(hot_key_, edit);
    case SetupMode::MouseBtnRepeat:
      mouse_repeat_.speed = speed;
      mouse_repeat_.times = times;
      return BuildMouseRepeat(mouse_repeat_, edit);
    case SetupMode::KeyboardRepeat:
      key_repeat_.speed = speed;
      key_repeat_.times = times;
      return BuildKeyRepeat(key_repeat_, edit);
    case SetupMode::MacroManagement:
    case SetupMode::MacroSelect:
      break;
  }
  return false;
}

}  // namespace velkor::ui
