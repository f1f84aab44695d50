// Applying a picked assignment-menu item to a button of a model's current
// profile, and the text the assignment page shows for a button. Items that
// need parameters open a dialog; the dialogs are interfaces so that the
// window supplies them and tests fake them.
#pragma once

#include <optional>
#include <string>

#include "core/assign/assignment_menu.h"
#include "core/macro/setup_modes.h"
#include "core/records/function_record.h"
#include "core/util/text.h"

namespace velkor {

class TClassDevice;

// What the program-path / text editor shows.
struct TextDialogRequest {
  std::string skinFile;  // "skin_lanuch_program.ini" or "skin_send_string.ini"
  WideText text;         // the button's current path or text
  WideText title;        // the menu item's caption
  WideText prompt;
  WideText note;
};

class TextEditDialog {
 public:
  virtual ~TextEditDialog() = default;
  // The entered text on OK; nullopt on cancel or when the dialog cannot
  // open.
  virtual std::optional<WideText> RunTextDialog(const TextDialogRequest& request) = 0;
};

// The function setup window: hot key, mouse and key repeat, the macro
// manager and the macro chooser.
class FunctionSetupWindow {
 public:
  virtual ~FunctionSetupWindow() = default;
  // Edits `record` (300 bytes, header included) in `mode`. True on OK with
  // the result in `record`; false on Cancel, with `record` as it was.
  virtual bool RunFunctionSetup(const std::string& skinFile, SetupMode mode,
                                AssignmentRecord& record) = 0;
};

struct AssignmentDialogs {
  TextEditDialog* text = nullptr;
  FunctionSetupWindow* setup = nullptr;
};

// The dialogs the program's windows supply to the device pages' assignment
// menus (none until a window registers them; without them the items that
// need a dialog change nothing).
AssignmentDialogs& ProgramAssignmentDialogs();

// Skin file and mode of the setup window for the items that open it;
// nullopt for the other items.
struct SetupRun {
  const char* skinFile;
  SetupMode mode;
};
std::optional<SetupRun> SetupRunOf(AssignItem item);

// Applies `item` to `button` of the model's current profile. True when the
// button's record changed:
// - launch / text: the editor opens on the button's path or text; on OK
//   with a non-empty text the first 520 characters are stored and the
//   button gets the item's template with its host slot in the first action
//   word. Cancel or an empty text change nothing.
// - hot key, repeats, macro manager and chooser: the setup window edits a
//   copy of the button's record (a repeat keeps no header), which starts
//   from the item's template when the button holds another function; OK
//   stores the copy.
// - any other item: the button's function becomes the item's template; the
//   header stays.
// False for a submenu, a missing model, a button the model does not have, or
// a needed dialog that is missing.
bool EditAssignment(TClassDevice* model, AssignItem item, int button,
                    const AssignmentDialogs& dialogs);

// The text the assignment page shows for a button of the current profile:
// a hot key, repeat or macro is named as the setup window names it, a launch
// by its program's file name, a text by the text itself (either by the
// menu caption while empty), anything else by its TextId. Empty when the
// model has no such button.
WideText AssignmentDisplayName(TClassDevice* model, int button);

}  // namespace velkor
