/*
 * Pure rules the edit dialogs consult: field lengths and cutting, how a press outside an edit maps
 * to Enter or Escape, and which action a clicked element name asks for. TextDialogState keeps the
 * committed path text; Key replaces it only on Enter and returns what the edit should show.
 */
#include "core/ui_rules/edit_dialog_rules.h"

#include <array>
#include <string>

namespace velkor {

std::size_t FieldLength(EditField field) {
  return field == EditField::Name ? kProfileNameLength : kPathTextLength;
}

WideText CutToField(EditField field, std::u16string_view text) {
  // substr clamps to the text's size, so shorter text comes back whole.
  return WideText(text.substr(0, FieldLength(field)));
}

std::optional<EditKey> OutsidePressKey(PressButton button, bool editVisible, bool underCursor) {
  if (!editVisible || underCursor) return std::nullopt;
  switch (button) {
    case PressButton::Left:
      return EditKey::Enter;
    case PressButton::Right:
      return EditKey::Escape;
    case PressButton::Other:
      break;
  }
  return std::nullopt;
}

EditDialogClick EditDialogClickOf(std::string_view element) {
  using A = EditDialogAction;
  struct Named {
    std::string_view name;
    A action;
  };
  static constexpr std::array<Named, 7> kNamed = {{{"browser", A::Browse},
                                                   {"Ok", A::Ok},
                                                   {"Cancel", A::Cancel},
                                                   {"Exit", A::Cancel},
                                                   {"Profile Apply", A::Apply},
                                                   {"Import", A::Import},
                                                   {"Export", A::Export}}};
  for (const Named& n : kNamed) {
    if (element == n.name) return {n.action, -1};
  }
  // Matching is exact: "Profile1" and "Profile1_1" give profile 0, while "Profile6" or any
  // unlisted name falls through to action None with profile -1.
  for (int i = 0; i < 5; ++i) {
    const std::string row = "Profile" + std::to_string(i + 1);
    if (element == row || element == row + "_1") return {A::ShowProfile, i};
  }
  return {};
}

TextDialogState::TextDialogState(std::u16string_view text)
    : text_(CutToField(EditField::Path, text)) {}

WideText TextDialogState::Key(EditKey key, std::u16string_view editText) {
  if (key == EditKey::Enter) text_ = CutToField(EditField::Path, editText);
  return text_;
}

}  // namespace velkor
