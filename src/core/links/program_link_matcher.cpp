/*
 * Switches device profiles when a linked program starts. The window watcher runs only while the
 * matcher is active and some available model has an active program link. Each start it reports is
 * matched against the attached, enabled models. Matches are queued and applied in order from a
 * zero-delay timer. Both matching and switching are skipped while the program is busy or a modal
 * dialog is open.
 */
#include "core/links/program_link_matcher.h"

#include "core/device/profile_layout.h"
#include "core/registry/registry.h"
#include "core/ui_rules/busy_state.h"

namespace velkor {

namespace {
// Shorter executable paths cannot name a program.
constexpr std::size_t kMinimumPathLength = 2;
// Profile count as an int for the loops over profiles.
constexpr int kProfiles = static_cast<int>(kProfileCount);
}  // namespace

ProgramLinkMatcher::ProgramLinkMatcher(ModelRegistry& registry, Host& host, WindowWatcher& watcher,
                                       const BusyState& busy, const ModalDialogQuery& modal)
    : registry_(registry), host_(host), watcher_(watcher), busy_(busy), modal_(modal) {}

ProgramLinkMatcher::~ProgramLinkMatcher() {
  // The watcher is stopped only if it was started.
  if (watching_) watcher_.Stop();
  // Stops a pending drain, whose callback captures `this`.
  if (drain_timer_ != 0) host_.StopTimer(drain_timer_);
}

void ProgramLinkMatcher::SetActive(bool on) {
  // Each change re-evaluates whether to watch.
  active_ = on;
  UpdateWatch();
}

void ProgramLinkMatcher::LinksChanged() { UpdateWatch(); }

bool ProgramLinkMatcher::AnyLinkActive() const {
  for (int i = 0; i < registry_.ModelCount(); ++i) {
    TClassDevice* model = registry_.ModelAt(i);
    if (model == nullptr || !model->IsAvailable(true)) continue;
    for (int p = 0; p < kProfiles; ++p) {
      if (model->ProgramLinkActive(p)) return true;
    }
  }
  return false;
}

void ProgramLinkMatcher::UpdateWatch() {
  // Start and Stop are called only on a change of state, so the watcher is never started twice.
  const bool watch = active_ && AnyLinkActive();
  if (watch == watching_) return;
  watching_ = watch;
  if (watch) {
    watcher_.Start([this](const StartedProgram& program) { ProgramStarted(program); });
  } else {
    watcher_.Stop();
  }
}

// Checked both when a program starts and again at switch time.
bool ProgramLinkMatcher::Paused() const { return busy_.Busy() || modal_.ModalDialogOpen(); }

void ProgramLinkMatcher::ProgramStarted(const StartedProgram& program) {
  // Executable paths shorter than two characters are ignored.
  if (!watching_ || Paused() || program.executable.size() < kMinimumPathLength) return;
  for (int i = 0; i < registry_.ModelCount(); ++i) {
    TClassDevice* model = registry_.ModelAt(i);
    if (model == nullptr || !model->IsAttached() || !model->IsAvailable(true) || !model->Enabled) {
      continue;
    }
    for (int p = 0; p < kProfiles; ++p) {
      // Only the sign of ProfileForProgram's result is used. The first matching profile wins, so
      // each model queues at most one switch per program start.
      if (!model->ProgramLinkActive(p) || model->ProfileForProgram(p, program) < 0) continue;
      Queue(i, p);
      break;
    }
  }
}

void ProgramLinkMatcher::Queue(int modelIndex, int profile) {
  queued_.push_back({modelIndex, profile});
  // A timer id of 0 means no drain is pending, so one timer serves many queued switches.
  if (drain_timer_ == 0) {
    drain_timer_ = host_.StartTimer(0, false, [this] {
      // Cleared before draining, so a switch queued during the drain starts a new timer.
      drain_timer_ = 0;
      Drain();
    });
  }
}

void ProgramLinkMatcher::Drain() {
  // Applying waits for the device while events run, and with them a later
  // report's drain: that one leaves its switches to this loop, so the
  // switches run one after another, in order, never one inside another.
  if (draining_) return;
  draining_ = true;
  while (!queued_.empty()) {
    const Switch next = queued_.front();
    queued_.pop_front();
    SwitchProfile(next.model, next.profile);
  }
  draining_ = false;
}

bool ProgramLinkMatcher::SwitchProfile(int modelIndex, int profile) {
  TClassDevice* model = registry_.ModelAt(modelIndex);
  // Paused is checked again because the busy or modal state may have changed since the switch was
  // queued.
  if (model == nullptr || profile < 0 || profile >= kProfiles || Paused()) return false;
  // The order is select, apply, stamp the models, then notify `onSwitched` with the model and
  // profile.
  model->SelectProfile(profile);
  model->Apply(false);
  registry_.StampModels(modelIndex);
  if (onSwitched) onSwitched(modelIndex, profile);
  return true;
}

}  // namespace velkor
