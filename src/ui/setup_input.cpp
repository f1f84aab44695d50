// Keys and mouse buttons while the function setup window runs: Qt's
// events become the recorder's, with the native scan code turned into the
// core's key code through the evdev table.
#include <QApplication>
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
      editor_.recorder().ApplicationDeactivated();
      return false;
    case QEvent::ApplicationActivate:
      editor_.recorder().ApplicationActivated();
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto& key = static_cast<QKeyEvent&>(*event);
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
      HandleKey(watched, key, swallow);
      return swallow;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      auto& mouse = static_cast<QMouseEvent&>(*event);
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

void SetupWindow::HandleKey(QObject* /*watched*/, QKeyEvent& event, bool& swallow) {
  MacroRecorder& recorder = editor_.recorder();
  if (!recorder.keyboardHooked()) return;
  KeyEvent k;
  k.code = KeyCodeOfNativeScanCode(event.nativeScanCode());
  k.down = event.type() == QEvent::KeyPress;
  const std::optional<ScanCode> scan =
      event.nativeScanCode() >= kXKeycodeOffset
          ? ScanCodeOfEvdevKey(event.nativeScanCode() - kXKeycodeOffset)
          : std::nullopt;
  k.extended = scan && scan->extended;
  k.timeMs = static_cast<std::uint32_t>(event.timestamp());
  k.windowActive = isActiveWindow() || QApplication::activeModalWidget() == this;
  k.captureField = key_field_->isVisible() && focusWidget() == key_field_;
  const bool wasRecording = editor_.recording();
  const KeyOutcome out = editor_.OnKey(k);
  swallow = out.swallow;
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
}

void SetupWindow::HandleMouse(QObject* watched, QMouseEvent& event) {
  MacroRecorder& recorder = editor_.recorder();
  if (!recorder.mouseHooked()) return;
  MouseEvent m;
  m.button = MaskOf(event.button());
  if (m.button == 0) return;
  m.down = event.type() == QEvent::MouseButtonPress;
  m.timeMs = static_cast<std::uint32_t>(event.timestamp());
  const bool active = isActiveWindow() || QApplication::activeModalWidget() == this;
  m.place = ClickPlace::Elsewhere;
  if (active && watched == this) {
    m.place = ClickPlace::Page;
  } else if (auto* image = qobject_cast<SkinImage*>(watched); active && image) {
    const QPoint at = event.position().toPoint();
    const TSkin* skin = image->Skin();
    m.place = skin && OnElement(*skin, at.x(), at.y()) ? ClickPlace::Element : ClickPlace::Page;
  }
  const MouseOutcome out = editor_.OnMouse(m);
  if (out.stopped) {
    RecordingChanged();
  } else if (out.recorded) {
    ShowActions();
    ShowEnableStates();
  }
}

}  // namespace velkor::ui
