// Qt for the skin tests: one application object on the offscreen platform,
// synthetic mouse events, and pixel reads of what a widget shows.
#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>

#include "skin/skin_types.h"
#include "support/scoped_env.h"

namespace velkor::test {

inline QApplication& App() {
  static QApplication* app = [] {
    // Qt reads the platform once, when the application object is made.
    ScopedEnv env;
    if (!std::getenv("QT_QPA_PLATFORM")) env.Set("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_skin";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Sends a mouse event at widget point (x, y); `down` is whether the left
// button is held after the event.
inline void SendMouse(QWidget* w, QEvent::Type type, int x, int y, bool down) {
  const QPointF local(x, y);
  const QPointF global = w->mapToGlobal(QPoint(x, y));
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent ev(type, local, global, button, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}
inline void MouseMove(QWidget* w, int x, int y, bool down = false) {
  SendMouse(w, QEvent::MouseMove, x, y, down);
}
inline void MouseClick(QWidget* w, int x, int y) {
  SendMouse(w, QEvent::MouseButtonPress, x, y, true);
  SendMouse(w, QEvent::MouseButtonRelease, x, y, false);
}

// What the widget shows, as 0x00BBGGRR at (x, y).
inline SkinColour Shown(const QImage& shot, int x, int y) {
  const QRgb c = shot.pixel(x, y);
  return static_cast<SkinColour>(qRed(c)) | (static_cast<SkinColour>(qGreen(c)) << 8) |
         (static_cast<SkinColour>(qBlue(c)) << 16);
}
inline QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace velkor::test
