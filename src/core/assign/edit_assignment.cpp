#include "core/assign/edit_assignment.h"

#include "core/assign/host_slot_text.h"
#include "core/device/device.h"
#include "core/texts/text_tables.h"

namespace velkor {

namespace {

constexpr int kCurrentProfile = -1;

// Texts of the path / text editor.
constexpr int kLaunchPromptText = 169;
constexpr int kStringPromptText = 170;
constexpr int kBackgroundNoteText = 178;

constexpr std::uint8_t kHostSlotMask = 0x3F;

std::optional<AssignmentRecord> ReadRecord(MutableByteView bytes) {
  return AssignmentRecord::Decode(bytes);
}

bool EditHostSlot(TClassDevice& model, AssignItem item, int button, TextEditDialog* dialog) {
  const bool launch = item == AssignItem::AssignLaunch;
  MutableByteView record_bytes = model.ButtonFunction(button, kCurrentProfile);
  const HostSlotBuffer host = launch ? model.ButtonLaunchPath(button, kCurrentProfile)
                                     : model.ButtonText(button, kCurrentProfile);
  const MutableByteView buffer = host.text;
  auto record = ReadRecord(record_bytes);
  if (!record || buffer.empty() || !dialog) return false;

  TextDialogRequest request;
  request.skinFile = launch ? "skin_lanuch_program.ini" : "skin_send_string.ini";
  request.text = SlotText(buffer);
  request.title = TextById(MenuItem(item).caption);
  request.prompt = TextById(launch ? kLaunchPromptText : kStringPromptText);
  request.note = TextById(kBackgroundNoteText);
  const std::optional<WideText> entered = dialog->RunTextDialog(request);
  if (!entered || entered->empty()) return false;

  StoreSlotText(buffer, *entered);
  record->Function = *TemplateOf(item);
  record->Function.Actions[0] |= static_cast<std::uint16_t>(host.slot) & kHostSlotMask;
  return record->Encode(record_bytes);
}

bool EditInSetupWindow(TClassDevice& model, AssignItem item, int button, const SetupRun& run,
                       FunctionSetupWindow* window) {
  if (!window) return false;
  MutableByteView record_bytes = model.ButtonFunction(button, kCurrentProfile);
  const auto current = ReadRecord(record_bytes);
  AssignmentRecord working;
  if (current) {
    // A repeat has no use for a header; a hot key or macro keeps its own
    // (modifier choice, macro name and playback options).
    if (run.mode == SetupMode::MouseBtnRepeat || run.mode == SetupMode::KeyboardRepeat) {
      working.Function = current->Function;
    } else {
      working = *current;
    }
  }
  const FunctionRecord& templ = *TemplateOf(item);
  if (working.Function.TextId != templ.TextId) working.Function = templ;
  if (!window->RunFunctionSetup(run.skinFile, run.mode, working)) return false;
  return current && working.Encode(record_bytes);
}

}  // namespace

std::optional<SetupRun> SetupRunOf(AssignItem item) {
  switch (item) {
    case AssignItem::HotKey:
      return SetupRun{"skin_shortcut.ini", SetupMode::HotKey};
    case AssignItem::MouseBtnRepeat:
      return SetupRun{"skin_fire_button.ini", SetupMode::MouseBtnRepeat};
    case AssignItem::KeyboardRepeat:
      return SetupRun{"skin_fire_keyboard.ini", SetupMode::KeyboardRepeat};
    case AssignItem::MacroManagement:
      return SetupRun{"skin_macro_manager.ini", SetupMode::MacroManagement};
    case AssignItem::MacroSelect:
      return SetupRun{"skin_select_macro.ini", SetupMode::MacroSelect};
    default:
      return std::nullopt;
  }
}

AssignmentDialogs& ProgramAssignmentDialogs() {
  static AssignmentDialogs dialogs;
  return dialogs;
}

bool EditAssignment(TClassDevice* model, AssignItem item, int button,
                    const AssignmentDialogs& dialogs) {
  const FunctionRecord* templ = TemplateOf(item);
  if (!model || !templ) return false;
  if (item == AssignItem::AssignLaunch || item == AssignItem::AssignString) {
    return EditHostSlot(*model, item, button, dialogs.text);
  }
  if (const auto run = SetupRunOf(item)) {
    return EditInSetupWindow(*model, item, button, *run, dialogs.setup);
  }
  MutableByteView record_bytes = model->ButtonFunction(button, kCurrentProfile);
  return record_bytes.size() >= record_layout::kAssignmentRecordSize &&
         templ->Encode(record_bytes.subspan(record_layout::kMacroHeaderSize));
}

WideText AssignmentDisplayName(TClassDevice* model, int button) {
  if (!model) return {};
  const auto record = ReadRecord(model->ButtonFunction(button, kCurrentProfile));
  if (!record) return {};
  switch (record->Function.Kind & 0x0F) {
    case 2:
      return MacroDisplayName(SetupMode::MouseBtnRepeat, *record);
    case 3:
      return MacroDisplayName(SetupMode::HotKey, *record);
    case 4:
      return MacroDisplayName(SetupMode::KeyboardRepeat, *record);
    case 8:
      return MacroDisplayName(SetupMode::MacroSelect, *record);
    default:
      break;
  }
  const int text_id = record->Function.TextId;
  const AssignMenuItem& launch = MenuItem(AssignItem::AssignLaunch);
  const AssignMenuItem& string = MenuItem(AssignItem::AssignString);
  if (text_id == launch.templ.TextId) {
    const WideText name =
        FileNamePart(SlotText(model->ButtonLaunchPath(button, kCurrentProfile).text));
    return name.empty() ? TextById(launch.caption) : name;
  }
  if (text_id == string.templ.TextId) {
    const WideText text = SlotText(model->ButtonText(button, kCurrentProfile).text);
    return text.empty() ? TextById(string.caption) : text;
  }
  return TextById(text_id);
}

}  // namespace velkor
