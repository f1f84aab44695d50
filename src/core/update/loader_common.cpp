#include "core/update/loader_common.h"

namespace velkor {

std::uint8_t LoaderChecksum(ByteView bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

void ProgressMarks::Done(std::uint32_t done) {
  if (done < next_) return;
  hooks_.ProgressSet(static_cast<int>(done));
  next_ = (done / kProgressMark + 1) * kProgressMark;
}

LoaderTransfer::LoaderTransfer(TransferContext& context) : ctx_(context) {
  outcome_.kind = context.plan.kind;
}

void LoaderTransfer::Status(int textId) {
  outcome_.finalText = textId;
  ctx_.hooks.StatusText(textId);
}

TransferOutcome LoaderTransfer::Finish(int textId) {
  Status(textId);
  outcome_.succeeded = textId == kTextUpdateDone;
  return outcome_;
}

void LoaderTransfer::ProcessMessages() {
  ctx_.env.host.WaitWithEvents([] { return false; }, 0);
}

void LoaderTransfer::Pause(std::uint32_t ms) { ctx_.env.host.WaitWithMessages(ms); }

std::string LoaderTransfer::ModelLocation() const {
  return ctx_.model.IsAttached() ? ctx_.model.Device->Info().busLocation : std::string();
}

bool LoaderTransfer::WaitForReturn(const std::function<bool()>& loaderGone,
                                   const std::string& location, std::int32_t bindCount,
                                   std::uint32_t waitMs) {
  TClassDevice& model = ctx_.model;
  Host& host = ctx_.env.host;
  // A restarting device drops off the bus first. Until its old binding has
  // ended, an open interface is still the device before the restart.
  const bool gone = host.WaitWithEvents(
      [&] { return loaderGone() && (!model.IsAttached() || model.BindCount != bindCount); },
      waitMs);
  if (!gone || Terminating()) return false;
  // Back means bound anew at the same place: a second device of the same
  // model elsewhere on the bus is not the one that was updated.
  return host.WaitWithEvents(
      [&] {
        return model.IsAttached() && model.BindCount != bindCount && !location.empty() &&
               model.Device->Info().busLocation == location;
      },
      waitMs);
}

TransferOutcome AttemptTransfer::RunAttempts() {
  bool initialised = false;
  bool ok = false;
  for (int attempt = 1; attempt <= kMaxAttempts && !ok; ++attempt) {
    outcome_.attempts = attempt;
    if (!initialised) {
      Status(kTextDeviceInitial);
      initialised = Initialise() == kLoaderOk;
      if (!initialised) Status(kTextInitialFailed);
    }
    if (initialised) {
      Status(kTextWriting);
      if (!Erase() || !Write()) {
        Status(kTextWriteFailed);
      } else {
        Status(kTextVerifying);
        ok = Verify();
        if (!ok) Status(kTextVerifyFailed);
      }
    }
    if (!ok && (Terminating() || !InterfaceOpen())) break;
  }
  if (!ok) return outcome_;
  Status(kTextRebooting);
  return Finish(Restart() ? kTextUpdateDone : kTextRestartFailed);
}

}  // namespace velkor
