// The macro manager's insert page: laid over the playback options, it
// records into the middle of the list or inserts a delay there.
#include <QScrollBar>

#include "core/macro/macro_record.h"
#include "core/skins/skin_contract_dialogs.h"
#include "core/texts/text_tables.h"
#include "skin/message_box.h"
#include "skin/skin_controls.h"
#include "skin/skin_window.h"
#include "ui/setup_page_style.h"
#include "ui/setup_texts.h"
#include "ui/setup_window.h"

namespace velkor::ui {

namespace T = setup_text;
namespace M = macro_layout;

namespace {

// Indexed by the integer value of InsertMode, both for the page's mode caption and for the mode
// menu, so the four entries must follow that enum's order.
constexpr int kInsertModeText[] = {T::kRecordBefore, T::kRecordAfter, T::kInsertDelayBefore,
                                   T::kInsertDelayAfter};
// Object names of the four mode menu actions, in the same order as kInsertModeText.
constexpr const char* kInsertModeNames[] = {"InsertRecordBefore", "InsertRecordAfter",
                                            "InsertDelayBefore", "InsertDelayAfter"};
constexpr int kDefaultInsertDelayMs = ActionList::kNewDelayMs;

bool DelayMode(InsertMode mode) {
  return mode == InsertMode::DelayBefore || mode == InsertMode::DelayAfter;
}

}  // namespace

// Nothing happens without a main skin or while recording. A first opening, or a switch between a
// record mode and a delay mode, loads the other page file. Switching between the two modes of one
// kind keeps the loaded page and only changes the mode and its caption.
void SetupWindow::OpenInsertPage(InsertMode mode) {
  TSkin* main = Skin();
  if (!main || editor_.recording()) return;
  const bool wasOpen = editor_.insertPageOpen();
  const bool reload =
      !insert_page_ || !wasOpen || DelayMode(mode) != DelayMode(editor_.insertMode());
  if (reload) {
    if (insert_page_) {
      // The old page is hidden and parked, not destroyed, because this call may be running inside
      // that page's own click handler.
      if (SkinImage* old = ImageOf(*insert_page_)) old->hide();
      // Its own click may be what brought us here: it goes with the run.
      retired_pages_.push_back(std::move(insert_page_));
    }
    insert_page_ =
        LoadPage(std::string(DelayMode(mode) ? kSkinMacroInsertDelayFile : kSkinMacroInsertFile));
  }
  // If the page file failed to load, the main page's insert toggle is unchecked so it does not
  // claim an open page.
  if (!insert_page_) {
    main->SetChecked("Macro_Item_Insert", false);
    return;
  }
  if (reload) {
    // The page's "Ok" and "Cancel" end the page, not the window.
    insert_page_->SetOnClick([this](TSkin* skin, TSkinButton* button) {
      if (skin && button) InsertClick(*skin, button->Name);
    });
  }
  // An open page only changes mode. A first opening also hands the editor the action list's scroll
  // position; on cancel, CloseInsertPage restores whatever CancelInsertPage returns.
  if (wasOpen) {
    editor_.SetInsertMode(mode);
  } else {
    editor_.OpenInsertPage(mode, action_view_->verticalScrollBar()->value());
  }
  TSkin& page = *insert_page_;
  SkinImage* image = ImageOf(page);
  const TSkinButton* place = main->FindButton("Page Insert Option");
  SkinImage* mainImage = ImageOf(*main);
  // The page sits over the main page's "Page Insert Option" area, offset from the main image's
  // position. If any of the three is missing, the page is neither moved nor shown here.
  if (image && place && mainImage) {
    image->move(mainImage->pos() + QPoint(place->Area.Rect.left, place->Area.Rect.top));
    image->show();
    image->raise();
  }
  main->SetCaption("Caption Insert Option", TextById(T::kInsert));
  // The main page's playback fields would show through under the page; CloseInsertPage attaches
  // them again.
  repeat_edit_->hide();
  fixed_delay_edit_->hide();
  if (reload) {
    page.SetCaption("Ok", TextById(T::kSave));
    page.SetCaption("Cancel", TextById(T::kCancel));
    page.SetCaption("Insert_Delay", TextById(T::kInsertDelayButton));
    page.SetCaption("Caption Delay On", TextById(T::kDelayOn));
    page.SetCaption("Caption Delay Off", TextById(T::kDelayOff));
    page.SetCaption("Caption Delay Fixed", TextById(T::kDelayFixed));
    page.SetCaption("Caption Edit Delay", u"ms");
    // The three delay choices get group number 1, the same group the main page uses for its delay
    // radios.
    page.SetCheckButton(
        std::vector<std::string>{"BUTTON_Delay_ON", "BUTTON_Delay_OFF", "BUTTON_Delay_ON_FIXED"},
        1);
    page.SetCheckButton("BUTTON_Start_Record", -1, false);
    // Both pages share the "Edit_Fixed_Delay" slot. The delay page puts the delay to insert there,
    // starting from ActionList::kNewDelayMs. The record page puts the fixed delay for the inserted
    // recording there.
    if (DelayMode(mode)) {
      insert_fixed_edit_->hide();
      insert_delay_edit_->setText(QString::number(kDefaultInsertDelayMs));
      AttachControl(&page, "Edit_Fixed_Delay", insert_delay_edit_, false);
    } else {
      insert_delay_edit_->hide();
      insert_fixed_edit_->setText(QString::number(editor_.insertFixedDelayMs));
      AttachControl(&page, "Edit_Fixed_Delay", insert_fixed_edit_, false);
    }
  }
  // Set on every call, since a switch within one kind keeps the page but changes the mode.
  page.SetCaption("Insert Mode Select", TextById(kInsertModeText[static_cast<int>(mode)]));
  if (reload) {
    StyleSetupPage(page, DelayMode(mode) ? kSkinMacroInsertDelayFile : kSkinMacroInsertFile);
  }
  ShowInsertPage();
  ShowEnableStates();
}

void SetupWindow::ShowInsertPage() {
  // Runs only while both the page exists and the editor has it open.
  if (!insert_page_ || !editor_.insertPageOpen()) return;
  TSkin& page = *insert_page_;
  const bool recording = editor_.recording();
  // The delay page's "Ok" is what inserts; the record page's waits for a
  // recording.
  page.SetEnabled("Ok", DelayMode(editor_.insertMode()) || editor_.InsertPageOkEnabled());
  page.SetEnabled("Insert Mode Select", !recording);
  page.SetEnabled("BUTTON_Start_Record", recording || editor_.InsertPageRecordEnabled());
  page.SetCaption("BUTTON_Start_Record", TextById(recording ? T::kStop : T::kStart));
  page.SetChecked("BUTTON_Start_Record", recording);
  // Fixed wins over the record-delays bit: flags holding only kUseFixedDelay still check "Fixed",
  // and "Off" needs both bits clear.
  const std::uint8_t flags = editor_.insertFlags;
  const bool delays = (flags & M::kRecordDelays) != 0;
  const bool fixed = (flags & M::kUseFixedDelay) != 0;
  page.SetChecked("BUTTON_Delay_ON", delays && !fixed);
  page.SetChecked("BUTTON_Delay_OFF", !delays && !fixed);
  page.SetChecked("BUTTON_Delay_ON_FIXED", fixed);
}

void SetupWindow::CloseInsertPage(bool ok) {
  // On Ok the current scroll position is kept. The typed delay is clamped as an InsertDelay field
  // for the current mode before the editor uses it.
  int top = action_view_->verticalScrollBar()->value();
  if (editor_.insertPageOpen()) {
    if (ok) {
      editor_.InsertPageOk(ClampedFieldValue(SetupNumberField::InsertDelay, mode_,
                                             insert_delay_edit_->text().toStdU16String()));
    } else {
      top = editor_.CancelInsertPage();
    }
  }
  if (insert_page_) {
    if (SkinImage* image = ImageOf(*insert_page_)) image->hide();
  }
  insert_fixed_edit_->hide();
  insert_delay_edit_->hide();
  // Reattaching the main page's own fields to their slots brings back the playback options the
  // page covered.
  if (TSkin* main = Skin()) {
    main->SetCaption("Caption Insert Option", TextById(T::kPlaybackOption));
    AttachControl(main, "Edit_Times", repeat_edit_, false);
    AttachControl(main, "Edit_Fixed_Delay", fixed_delay_edit_, false);
  }
  ShowAll();
  // Set after ShowAll, which refills the action view.
  action_view_->verticalScrollBar()->setValue(top);
}

void SetupWindow::InsertClick(TSkin& page, const std::string& name) {
  // A reference, so the radio clicks below change the editor's insert flags directly.
  std::uint8_t& flags = editor_.insertFlags;
  if (name == "Ok") {
    CloseInsertPage(true);
  } else if (name == "Cancel" || name == "Exit") {
    CloseInsertPage(false);
  } else if (name == "BUTTON_Start_Record") {
    // RecordingChanged runs even when the toggle was refused, so the page and window always
    // reflect the editor's state.
    if (editor_.ToggleInsertRecording() == RecordToggle::NeedsMacro) {
      Message(kMessageHintSkin, T::kNeedsMacro);
    }
    RecordingChanged();
  } else if (name == "BUTTON_Delay_ON") {
    // Each radio writes both bits. On sets delays and clears fixed, Off clears both, and Fixed
    // sets both.
    flags = static_cast<std::uint8_t>((flags | M::kRecordDelays) & ~M::kUseFixedDelay);
    ShowInsertPage();
  } else if (name == "BUTTON_Delay_OFF") {
    flags = static_cast<std::uint8_t>(flags & ~(M::kRecordDelays | M::kUseFixedDelay));
    ShowInsertPage();
  } else if (name == "BUTTON_Delay_ON_FIXED") {
    flags = static_cast<std::uint8_t>(flags | M::kRecordDelays | M::kUseFixedDelay);
    ShowInsertPage();
  } else if (name == "Insert Mode Select" && !editor_.recording()) {
    SkinMenu menu(this);
    menu.setObjectName(QStringLiteral("TntPopupMenuMacroInsert"));
    for (int i = 0; i < 4; ++i) {
      QAction* a = menu.addAction(QString::fromStdU16String(TextById(kInsertModeText[i])));
      a->setObjectName(QString::fromLatin1(kInsertModeNames[i]));
      a->setData(i);
      a->setCheckable(true);
      a->setChecked(i == static_cast<int>(editor_.insertMode()));
    }
    if (QAction* picked = Pick(menu, name, page)) {
      OpenInsertPage(static_cast<InsertMode>(picked->data().toInt()));
    }
  }
}

}  // namespace velkor::ui
