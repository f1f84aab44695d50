// Program-linked profiles: when another program opens a window, every model
// that is attached, read and runs supported firmware switches to the first
// of its profiles whose active link names that program, applies it and
// stamps the device. The switch runs from the event loop after the
// watcher's report has returned, and nothing switches while the window is
// busy (BusyUi) or one of our modal dialogs is open: a profile applied
// under a setup dialog would pull its settings away from under it.
#pragma once

#include <deque>
#include <functional>

#include "core/hid/host.h"
#include "core/links/window_watcher.h"

namespace velkor {

class BusyState;
class ModelRegistry;

class ProgramLinkMatcher {
 public:
  ProgramLinkMatcher(ModelRegistry& registry, Host& host, WindowWatcher& watcher,
                     const BusyState& busy, const ModalDialogQuery& modal);
  ~ProgramLinkMatcher();
  ProgramLinkMatcher(const ProgramLinkMatcher&) = delete;
  ProgramLinkMatcher& operator=(const ProgramLinkMatcher&) = delete;

  // Watch while some model is available (the hot-plug scan's wish) and
  // one of its profiles has an active link: the watcher runs only then, so
  // a desktop without windows to list scans nothing while no link is on.
  void SetActive(bool on);
  // A profile's link was switched, or profiles were loaded or imported.
  void LinksChanged();
  bool Active() const { return active_; }
  bool Watching() const { return watching_; }

  // The watcher's report: queues the switch of every model linked to it.
  void ProgramStarted(const StartedProgram& program);

  // One queued switch: selects the model's profile, applies it and stamps
  // the model. False (nothing done) for a model or profile out of range, or
  // while paused.
  bool SwitchProfile(int modelIndex, int profile);

  // After a switch, so the window can show the new profile.
  std::function<void(int modelIndex, int profile)> onSwitched;

 private:
  struct Switch {
    int model = 0;
    int profile = 0;
  };

  bool Paused() const;
  bool AnyLinkActive() const;
  void UpdateWatch();
  void Queue(int modelIndex, int profile);
  void Drain();

  ModelRegistry& registry_;
  Host& host_;
  WindowWatcher& watcher_;
  const BusyState& busy_;
  const ModalDialogQuery& modal_;
  bool active_ = false;
  bool watching_ = false;
  std::deque<Switch> queued_;
  Host::TimerId drain_timer_ = 0;
  bool draining_ = false;
};

}  // namespace velkor
