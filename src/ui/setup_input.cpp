// Keys and mouse buttons while the function setup window runs: Qt's
// events become the recorder's, with the native scan code turned into the
// core's key code through the evdev table.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/util/keys.h"
#include "platform/desktop/linux_scan_codes.h"
#include "skin/skin_window.h"
#include "ui/setup_window.h"

namespace velkor::ui {

namespace {

// An X key code (as Qt reports it natively) as a key code of the tables;
// 0 for a key the tables do not know.
KeyCode KeyCodeOfNativeScanCode(quint32 native) {
  if (native < kXKeycodeOffset) return 0;
  const std::optional<ScanCode> scan = ScanCodeOfEvdevKey(native - kXKeycodeOffset);
  if (!scan) return 0;
  return KeyCodeOfScanCode(scan->scan, scan->extended ? kScanExtended : 0);
}

std::uint8_t MaskOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 0x01;
    case Qt::RightButton:
      return 0x02;
    case Qt::MiddleButton:
      return 0x04;
    case Qt::BackButton:
      return 0x08;
    case Qt::ForwardButton:
      return 0x10;
    default:
      return 0;
  }
}

// Whether a visible, enabled element of `skin` lies under (x, y).
bool OnElement(const TSkin& skin, int x, int y) {
  for (const auto& b : skin.Buttons()) {
    if (b->Visible && b->Enabled && b->Area.Rect.contains(x, y)) return true;
  }
  return false;
}

}  // namespace

bool SetupWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!running_) return false;
  switch (event->type()) {
    case QEvent::ApplicationDeactivate:
      // Our own keyboard grab takes the focus from our windows and gives it
      // back: while it is held, that is no change of the active program
      // (taking it as one would drop the grab, and the grab would come
      // back, with every key).
      if (GrabbingGlobally()) return false;
      editor_.recorder().ApplicationDeactivated();
      SyncGlobalInput();
      return false;
    case QEvent::ApplicationActivate:
      if (GrabbingGlobally()) return false;
      editor_.recorder().ApplicationActivated();
      SyncGlobalInput();
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto& key = static_cast<QKeyEvent&>(*event);
      if (event->type() == QEvent::KeyPress) OwnInput();
      if (event->type() == QEvent::KeyPress && key.key() == Qt::Key_Escape) {
        if (watched == rename_edit_ && rename_edit_->isVisible()) {
          CommitRename(false);
          return true;
        }
        if (watched == delay_edit_ && delay_edit_->isVisible()) {
          EndDelayEditor(false);
          return true;
        }
      }
      bool swallow = false;
      HandleKey(key, swallow);
      return swallow;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      auto& mouse = static_cast<QMouseEvent&>(*event);
      if (event->type() == QEvent::MouseButtonPress) OwnInput();
      if (event->type() == QEvent::MouseButtonPress && rename_edit_->isVisible() &&
          watched != rename_edit_) {
        CommitRename(mouse.button() == Qt::LeftButton);
      }
      HandleMouse(watched, mouse);
      return false;
    }
    default:
      return false;
  }
}

bool SetupWindow::WindowActive() const {
  return isActiveWindow() || QApplication::activeModalWidget() == this;
}

ClickPlace SetupWindow::PlaceAt(QObject* widget, QPoint local) const {
  if (!WindowActive()) return ClickPlace::Elsewhere;
  if (widget == this) return ClickPlace::Page;
  if (auto* image = qobject_cast<SkinImage*>(widget); image && image->window() == this) {
    const TSkin* skin = image->Skin();
    return skin && OnElement(*skin, local.x(), local.y()) ? ClickPlace::Element : ClickPlace::Page;
  }
  return ClickPlace::Elsewhere;
}

bool SetupWindow::FeedKey(KeyEvent k) {
  k.windowActive = WindowActive();
  k.captureField = key_field_->isVisible() && focusWidget() == key_field_;
  const bool wasRecording = editor_.recording();
  const KeyOutcome out = editor_.OnKey(k);
  if (out.captured) {
    key_field_->setText(QString::fromStdU16String(out.captured->name));
    hot_key_.key = *out.captured;
    key_repeat_.key = *out.captured;
  }
  if (out.stopped) {
    RecordingChanged();
  } else if (wasRecording) {
    ShowActions();
    ShowEnableStates();
  }
  return out.swallow;
}

void SetupWindow::FeedMouse(const MouseEvent& event) {
  const MouseOutcome out = editor_.OnMouse(event);
  if (out.stopped) {
    RecordingChanged();
  } else if (out.recorded) {
    ShowActions();
    ShowEnableStates();
  }
}

void SetupWindow::HandleKey(QKeyEvent& event, bool& swallow) {
  if (!editor_.recorder().keyboardHooked()) return;
  KeyEvent k;
  k.code = KeyCodeOfNativeScanCode(event.nativeScanCode());
  k.down = event.type() == QEvent::KeyPress;
  const std::optional<ScanCode> scan =
      event.nativeScanCode() >= kXKeycodeOffset
          ? ScanCodeOfEvdevKey(event.nativeScanCode() - kXKeycodeOffset)
          : std::nullopt;
  k.extended = scan && scan->extended;
  k.timeMs = static_cast<std::uint32_t>(event.timestamp());
  swallow = FeedKey(k);
}

void SetupWindow::HandleMouse(QObject* watched, QMouseEvent& event) {
  if (!editor_.recorder().mouseHooked()) return;
  MouseEvent m;
  m.button = MaskOf(event.button());
  if (m.button == 0) return;
  m.down = event.type() == QEvent::MouseButtonPress;
  m.timeMs = static_cast<std::uint32_t>(event.timestamp());
  m.place = PlaceAt(watched, event.position().toPoint());
  FeedMouse(m);
}

void SetupWindow::OwnInput() {
  // Qt hands our window only what reached it: the user is here. A click
  // may also move the focus to or from the key field, and while our grab
  // holds the keyboard Qt takes the window as inactive and tells no focus
  // change.
  keyboard_grab_.OwnInput();
  SyncGlobalInputSoon();
}

bool SetupWindow::GrabbingGlobally() const {
  return global_ && global_->Capturing() && global_->Grabbing();
}

GrabFacts SetupWindow::GrabFactsNow() const {
  GrabFacts f;
  f.open = running_;
  f.keyboardCaptured = editor_.recorder().keyboardHooked();
  f.recording = editor_.recording();
  f.captureField = key_field_->isVisible() && focusWidget() == key_field_;
  // Not WindowActive(): a modal window is the active modal widget even
  // behind another program's window.
  f.windowActive = isActiveWindow();
  return f;
}

void SetupWindow::SyncGlobalInputSoon() {
  if (sync_queued_) return;
  sync_queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        sync_queued_ = false;
        SyncGlobalInput();
      },
      Qt::QueuedConnection);
}

void SetupWindow::GlobalButtonPressed(std::uint64_t window) {
  // Our windows are native only at the top (popups included); the window
  // manager's frames lie around them, not inside.
  const bool onOurWindows = window != 0 && QWidget::find(static_cast<WId>(window)) != nullptr;
  if (!keyboard_grab_.ButtonPressed(onOurWindows, GrabbingGlobally())) return;
  // Leaving for another program: as when the program loses the focus,
  // with the grab that hid that from us released.
  editor_.recorder().ApplicationDeactivated();
  SyncGlobalInput();
}

void SetupWindow::SyncGlobalInput() {
  if (!global_) return;
  const MacroRecorder& recorder = editor_.recorder();
  const bool wanted = running_ && (recorder.keyboardHooked() || recorder.mouseHooked());
  if (!wanted) {
    global_->Stop();
    return;
  }
  const bool grab = keyboard_grab_.Wanted(GrabFactsNow(), GrabbingGlobally());
  if (global_->Capturing() && grab == global_grab_) return;
  global_grab_ = grab;
  const auto onKey = [this](const GlobalKey& key) {
    if (!running_ || !editor_.recorder().keyboardHooked()) return;
    KeyEvent k;
    k.code = KeyCodeOfScanCode(key.scan, key.extended ? kScanExtended : 0);
    k.down = key.down;
    k.extended = key.extended;
    k.injected = key.injected;
    k.timeMs = key.timeMs;
    FeedKey(k);
    SyncGlobalInput();
  };
  const auto onButton = [this](const GlobalButton& button) {
    if (!running_) return;
    if (button.down) GlobalButtonPressed(button.window);
    if (!running_ || !editor_.recorder().mouseHooked()) return;
    MouseEvent m;
    m.button = button.mask;
    m.down = button.down;
    m.timeMs = button.timeMs;
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    m.place = under ? PlaceAt(under, under->mapFromGlobal(QCursor::pos())) : ClickPlace::Elsewhere;
    FeedMouse(m);
    SyncGlobalInput();
  };
  // Running already: new handlers, and the grab taken or released.
  global_->Start(onKey, onButton, grab);
}

}  // namespace velkor::ui
