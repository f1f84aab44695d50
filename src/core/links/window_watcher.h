// The seams of program-linked profiles: what tells the matcher that another
// program opened a window, and whether a modal dialog of ours is up. The
// desktop side (X11 client list and /proc, or a /proc watch) implements the
// watcher; the window answers the modal question; tests use fakes.
#pragma once

#include <functional>

#include "core/links/started_program.h"

namespace velkor {

class WindowWatcher {
 public:
  using Handler = std::function<void(const StartedProgram&)>;

  virtual ~WindowWatcher() = default;
  // Reports, on the event loop's thread, each top-level window that a
  // process other than this one opens from now on, until Stop. A second
  // Start replaces the handler.
  virtual void Start(Handler handler) = 0;
  virtual void Stop() = 0;
};

class ModalDialogQuery {
 public:
  virtual ~ModalDialogQuery() = default;
  virtual bool ModalDialogOpen() const = 0;
};

}  // namespace velkor
