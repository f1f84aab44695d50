// The rules the edit dialogs share: the launch and text editor and the
// profile manager each lay a name edit and a path edit over their skins.
// Enter stores what an edit holds (cut to the field's length), Escape
// brings the stored text back, and a press of the mouse anywhere else in
// the program while the dialog is in front acts on every visible edit the
// press missed: the left button as Enter, the right button as Escape. So
// clicking elsewhere keeps what was typed and right-clicking elsewhere
// throws it away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/util/text.h"

namespace velkor {

// Profile names hold 20 characters; paths and texts 520.
inline constexpr std::size_t kProfileNameLength = 20;
inline constexpr std::size_t kPathTextLength = 520;

enum class EditField : std::uint8_t { Name, Path };
enum class EditKey : std::uint8_t { Enter, Escape };
enum class PressButton : std::uint8_t { Left, Right, Other };

std::size_t FieldLength(EditField field);
// The first FieldLength(field) characters of `text`.
WideText CutToField(EditField field, std::u16string_view text);

// What a press of `button` outside an edit means to it: nothing for a
// hidden edit, a press on the edit itself or a button other than left and
// right.
std::optional<EditKey> OutsidePressKey(PressButton button, bool editVisible, bool underCursor);

// What a click on an element of the launch, text and profile dialogs asks
// for. "Profile1".."Profile5" and their partners "Profile1_1".."Profile5_1"
// show that profile (0..4 in `profile`).
enum class EditDialogAction : std::uint8_t {
  None,
  Browse,  // "browser"
  Ok,
  Cancel,  // "Cancel" and "Exit"
  Apply,   // "Profile Apply"
  Import,
  Export,
  ShowProfile,
};
struct EditDialogClick {
  EditDialogAction action = EditDialogAction::None;
  int profile = -1;
  bool operator==(const EditDialogClick&) const = default;
};
EditDialogClick EditDialogClickOf(std::string_view element);

// The launch and text editor's path edit over the text it opened on: what
// OK hands back is the stored text, so a click on "Ok" (which commits the
// edit first) returns what was typed, and a right click elsewhere before it
// returns what the button had.
class TextDialogState {
 public:
  explicit TextDialogState(std::u16string_view text);
  // Enter stores the edit's text, cut to 520 characters; Escape keeps the
  // stored text. The text the edit shows afterwards.
  WideText Key(EditKey key, std::u16string_view editText);
  const WideText& Text() const { return text_; }

 private:
  WideText text_;
};

}  // namespace velkor
