// The function setup window: one modal skinned window that edits a
// button's assignment record in one of five modes - the hot key, the
// mouse-button and keyboard-key repeats, the macro manager and the macro
// chooser. The macro pages sit over the core's MacroEditor (macro list,
// action list, recording, the insert page); the small pages over the setup
// modes' page records. While the window runs, key and mouse events reach
// the recorder from Qt: the native scan code goes through the evdev table
// to the core's key code, and keys taken by a recording or by the key
// field go no further.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/assign/edit_assignment.h"
#include "core/macro/keyboard_grab.h"
#include "core/macro/macro_editor.h"
#include "skin/center_edit.h"
#include "skin/skin_dialog.h"
#include "skin/skin_list.h"
#include "skin/skin_menu.h"
#include "ui/macro_action_view.h"
#include "ui/setup_global_input.h"

namespace velkor::ui {

// The action-list menu's items (also the tags of its actions).
enum class ActionMenuItem : int {
  RecordBefore = 1,
  RecordAfter,
  DelayBefore,
  DelayAfter,
  EditDelay,
  Delete,
  Mouse = 100,  // + mask * 10 + MouseEdit
};

class SetupWindow : public SkinDialog, public FunctionSetupWindow, public MacroStoreListener {
  Q_OBJECT

 public:
  SetupWindow(MacroStore& store, QWidget* mainWindow, const std::string& skinFolder, Host* host);
  ~SetupWindow() override;

  // FunctionSetupWindow: true on OK, with the record copied back.
  bool RunFunctionSetup(const std::string& skinFile, SetupMode mode,
                        AssignmentRecord& record) override;
  // The modal result (kDialogOk or kDialogCancel).
  int RunSetup(const std::string& skinFile, SetupMode mode, AssignmentRecord& record);
  bool Running() const { return running_; }
  // Takes the X session's keys and buttons while recording or catching a
  // key (besides those Qt hands the window), holding the keyboard while
  // recording and while the key field has the focus.
  void UseGlobalInput(FdWatch& loop) { global_ = std::make_unique<GlobalInput>(loop); }

  // ---- Seams (tests replace them) ----
  // A skinned message: answers 1 for OK.
  std::function<int(const std::string& skinFile, const WideText& text)> message;
  // The ".macro" file to import (save = false) or export to; empty: none.
  std::function<QString(bool save)> chooseMacroFile;
  // Opens a menu for a place on the screen and answers the picked action.
  std::function<QAction*(SkinMenu& menu, const QRect& place)> pickMenu;
  // Once the window is shown (tests act from here).
  std::function<void(SetupWindow&)> onShown;

  // ---- State ----
  MacroEditor& Editor() { return editor_; }
  TSkin* MainPage() const { return Skin(); }
  TSkin* InsertPage() const { return insert_page_.get(); }
  SkinList& MacroListView() { return *macro_list_; }
  MacroActionView& ActionView() { return *action_view_; }
  QLineEdit& NameField() { return *name_edit_; }
  QLineEdit& RenameField() { return *rename_edit_; }
  QLineEdit& KeyField() { return *key_field_; }
  QLineEdit& DelayEditor() { return *delay_edit_; }
  TCenterEdit& RepeatField() { return *repeat_edit_; }
  TCenterEdit& FixedDelayField() { return *fixed_delay_edit_; }
  TCenterEdit& SpeedField() { return *speed_edit_; }
  TCenterEdit& InsertDelayField() { return *insert_delay_edit_; }

  // ---- What the user does with the lists ----
  void ClickMacroLine(int row);
  void DoubleClickMacroLine(int row);
  void DoubleClickActionLine(int row);
  // The action-list menu for `row` (selected alone first).
  void OpenActionMenu(int row);
  void RunActionMenuItem(int tag);

  // MacroStoreListener.
  void MacroListChanged() override;
  void RefreshMacroLists(bool fromAdoption) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Frame.
  void Prepare(TSkin& page, const std::string& skinFile);
  void Click(TSkin& skin, TSkinButton& button);
  // What "Ok" does once the skin closed with it: false turns it into
  // Cancel.
  bool Ok();
  int Message(const std::string& skinFile, int textId);
  QAction* Pick(SkinMenu& menu, const std::string& element, TSkin& skin);
  QRect ElementOnScreen(TSkin& skin, const std::string& element) const;

  // Macro pages (modes 3 and 4).
  void SetUpMacroPage(TSkin& page);
  void SetUpChooserPage(TSkin& page);
  void MacroClick(TSkin& page, const std::string& name);
  void ShowAll();
  void ShowMacroList();
  void ShowOptions();
  void ShowActions();
  void ShowEnableStates();
  void SelectAndShow(int index);
  void ChooseMacro(TSkin& page, const std::string& element);
  void NewMacro();
  void DeleteMacro();
  void CopyMacro();
  void ImportMacro();
  void ExportMacro();
  void ToggleRecording(int insertPos);
  void RecordingChanged();
  void StartRename(int row);
  void CommitRename(bool enter);
  void NameEdited();
  void NumberEdited(TCenterEdit* edit, SetupNumberField field);
  void StoreAfterEdit();
  void StartDelayEditor(int row);
  void EndDelayEditor(bool commit);

  // Insert page.
  void OpenInsertPage(InsertMode mode);
  void CloseInsertPage(bool ok);
  void InsertClick(TSkin& page, const std::string& name);
  void ShowInsertPage();

  // Small modes (0 to 2).
  void SetUpKeyPage(TSkin& page);
  void KeyPageClick(TSkin& page, const std::string& name);
  void ShowHotKeyBoxes(TSkin& page);
  bool BuildKeyPageRecord();

  // Input.
  void HandleKey(QKeyEvent& event, bool& swallow);
  void HandleMouse(QObject* watched, QMouseEvent& event);
  bool WindowActive() const;
  // Where a click on `widget` at `local` lands.
  ClickPlace PlaceAt(QObject* widget, QPoint local) const;
  // The recorder's outcomes shown.
  bool FeedKey(KeyEvent event);
  void FeedMouse(const MouseEvent& event);
  // The session capture follows the recorder's captures and the grab
  // rules; "Soon": once Qt has finished with the event at hand (a click
  // moves the focus after the press).
  void SyncGlobalInput();
  void SyncGlobalInputSoon();
  GrabFacts GrabFactsNow() const;
  // A button press the session capture saw: one outside our windows
  // while the keyboard is held ends the grab as the program's deactivation.
  void GlobalButtonPressed(std::uint64_t window);
  // A key or click Qt handed the window.
  void OwnInput();
  // The global capture holds the keyboard.
  bool GrabbingGlobally() const;

  MacroStore& store_;
  MacroEditor editor_;
  std::string skin_folder_;
  Host* host_;
  SetupMode mode_ = SetupMode::MacroManagement;
  bool running_ = false;
  bool shown_ = false;
  bool pending_refresh_ = false;
  int rename_row_ = -1;

  SkinList* macro_list_ = nullptr;
  MacroActionView* action_view_ = nullptr;
  QLineEdit* name_edit_ = nullptr;
  QLineEdit* rename_edit_ = nullptr;
  QLineEdit* delay_edit_ = nullptr;
  QLineEdit* key_field_ = nullptr;
  TCenterEdit* repeat_edit_ = nullptr;
  TCenterEdit* fixed_delay_edit_ = nullptr;
  TCenterEdit* speed_edit_ = nullptr;
  TCenterEdit* insert_fixed_edit_ = nullptr;
  TCenterEdit* insert_delay_edit_ = nullptr;
  std::unique_ptr<TSkin> insert_page_;
  std::unique_ptr<GlobalInput> global_;
  bool global_grab_ = false;  // asked for (it may have been refused)
  KeyboardGrab keyboard_grab_;
  QMetaObject::Connection focus_watch_;
  bool sync_queued_ = false;
  std::vector<std::unique_ptr<TSkin>> retired_pages_;

  HotKeyPage hot_key_;
  MouseRepeatPage mouse_repeat_;
  KeyRepeatPage key_repeat_;
};

}  // namespace velkor::ui
