#include "core/update/loader_kind1.h"

#include <algorithm>

namespace velkor {

namespace {
constexpr std::size_t kChecksumAt = kBootPacketSize - 1;
constexpr std::uint16_t kCalibrationAddress = 0x8000;
}  // namespace

bool FindBootInterface(const TClassDevice& model, const BootInterfaceIds& ids,
                       HidDevice& candidate) {
  if (!model.IsAttached() || !candidate.PluggedIn()) return false;
  const HidInfo& own = model.Device->Info();
  const HidInfo& c = candidate.Info();
  // The bus location tells two devices of one model apart; without one the
  // boot interface could belong to another device.
  return c.vendorId == own.vendorId && c.productId == own.productId &&
         c.usagePage == ids.usagePage && c.usage == ids.usage &&
         c.inputLength == kBootReportLength && c.outputLength == kBootReportLength &&
         !own.busLocation.empty() && c.busLocation == own.busLocation &&
         c.HasReport(HidReportType::Input, kBootReportId) &&
         c.HasReport(HidReportType::Output, kBootReportId);
}

BootPacket MakeBootRequest(std::uint8_t command, std::uint16_t address, ByteView data) {
  BootPacket packet{};
  packet[1] = command;
  writeU16le(packet, 3, address);
  const std::size_t n = std::min(data.size(), kBootDataSize);
  packet[5] = static_cast<std::uint8_t>(n);
  std::copy_n(data.begin(), n, packet.begin() + 6);
  return packet;
}

BootLoaderTransfer::BootLoaderTransfer(TransferContext& context)
    : AttemptTransfer(context),
      working_(context.image.View().begin(), context.image.View().end()),
      echo_(ImageBuffer::kSize, ImageBuffer::kBlank),
      readback_(ImageBuffer::kSize, ImageBuffer::kBlank) {}

bool BootLoaderTransfer::InterfaceOpen() const { return IsAttached(Boot()); }

TransferOutcome BootLoaderTransfer::Run() {
  LoaderDevices& loaders = ctx_.loaders;
  HidController& hid = ctx_.env.hid;
  // Whatever boot interface is still held from before may belong to another
  // device: give it back and look for this device's own.
  if (loaders.boot) {
    hid.CheckIn(loaders.boot);
    loaders.boot = nullptr;
  }
  const BootInterfaceIds& ids = ctx_.ids.boot;
  TClassDevice& model = ctx_.model;
  loaders.boot = hid.CheckOut([&](HidDevice& c) { return FindBootInterface(model, ids, c); });
  if (!loaders.boot) return Finish(kTextInitialFailed);
  location_ = loaders.boot->Info().busLocation;

  const TransferOutcome outcome = RunAttempts();
  if (IsAttached(loaders.boot)) {
    hid.CheckIn(loaders.boot);
    loaders.boot = nullptr;
  }
  return outcome;
}

int BootLoaderTransfer::Exchange(BootPacket request) {
  if (!InterfaceOpen()) return -1;
  answer_ = AnswerState::None;
  expected_address_ = *readU16le(request, 3);
  expected_length_ = request[5];
  const std::uint8_t command = request[1];
  const bool restart = command == kLoaderRestart;
  if (restart) request[2] = kRestartMagic;
  request[0] = kBootReportId;
  request[kChecksumAt] = LoaderChecksum(ByteView(request).first(kChecksumAt));

  const bool written = Boot()->WriteOutput(request) == static_cast<int>(request.size());
  if (!written) answer_ = AnswerState::Bad;
  if (restart) {
    // Nothing answers a restart: the device is already on its way.
    if (!written) return -1;
    outcome_.restartSent = true;
    ctx_.env.update.transferRunning = false;
    return 0;
  }
  if (written) {
    BootPacket padding = request;
    padding[1] = kLoaderPadding;
    for (int i = 0; i < pad_count_ && InterfaceOpen(); ++i) Boot()->WriteOutput(padding);
  }
  const bool answered = ctx_.env.host.WaitWithEvents(
      [this] { return answer_ != AnswerState::None || !InterfaceOpen(); }, kLoaderAnswerTimeoutMs);
  if (!answered || !InterfaceOpen() || answer_ != AnswerState::Good) return -1;
  return answer_command_ == command ? answer_status_ : -1;
}

void BootLoaderTransfer::OnDeviceData(HidDevice& device, std::uint8_t reportId, ByteView data) {
  if (Terminating() || reportId != kBootReportId || data.size() != kBootPacketSize - 1 ||
      &device != Boot()) {
    return;
  }
  // `data` is the packet without its id: packet byte k is data[k - 1].
  answer_command_ = data[0];
  answer_status_ = data[1];
  const std::uint16_t address = *readU16le(data, 2);
  const std::uint8_t length = data[4];
  if (length <= kBootDataSize && std::size_t{address} + length <= ImageBuffer::kSize) {
    const ByteView bytes = data.subspan(5, length);
    Bytes* target = nullptr;
    if (answer_command_ == kLoaderWrite) target = &echo_;
    if (answer_command_ == kLoaderRead && !calibrating_) target = &readback_;
    if (target) std::copy(bytes.begin(), bytes.end(), target->begin() + address);
  }
  const std::uint8_t sum =
      static_cast<std::uint8_t>(kBootReportId + LoaderChecksum(data.first(kChecksumAt - 1)));
  const bool good =
      sum == data[kChecksumAt - 1] && address == expected_address_ && length == expected_length_;
  answer_ = good ? AnswerState::Good : AnswerState::Bad;
}

bool BootLoaderTransfer::SendUnlock() {
  std::array<std::uint8_t, kUnlockReportSize> report{};
  report[0] = kBootReportId;
  if (!InterfaceOpen()) return false;
  // A loader that refuses the opening report needs no unlocking.
  if (!Boot()->SetFeature(report)) return true;
  const UnlockCode& code = ctx_.ids.boot.unlock;
  for (std::size_t r = 0; r < kUnlockReports; ++r) {
    std::copy_n(code.begin() + static_cast<std::ptrdiff_t>(r * kUnlockReportBytes),
                kUnlockReportBytes, report.begin() + 1);
    if (!InterfaceOpen() || !Boot()->SetFeature(report)) return false;
  }
  return true;
}

int BootLoaderTransfer::Initialise() {
  if (!InterfaceOpen() || !SendUnlock()) return kLoaderInitFailed;
  pad_count_ = 0;
  calibrating_ = true;
  const int status = Exchange(MakeBootRequest(kLoaderInitialise, 0));
  if (status == kLoaderOk) Calibrate();
  calibrating_ = false;
  return status;
}

void BootLoaderTransfer::Calibrate() {
  // Times ten one-byte reads with each padding count and keeps the fastest
  // count that got all ten through (the first on a tie; none: no padding).
  const std::uint8_t zero = 0;
  int best = 0;
  std::optional<std::uint32_t> best_time;
  for (int count = 0; count <= kMaxPadCount && InterfaceOpen(); ++count) {
    pad_count_ = count;
    const std::uint32_t start = ctx_.env.host.TickCount();
    bool all = true;
    for (int i = 0; i < kCalibrationReads && all; ++i) {
      all = Exchange(MakeBootRequest(kLoaderRead, kCalibrationAddress, ByteView(&zero, 1))) ==
            kLoaderOk;
    }
    if (!all) continue;
    const std::uint32_t elapsed = ctx_.env.host.TickCount() - start;
    if (!best_time || elapsed < *best_time) {
      best = count;
      best_time = elapsed;
    }
  }
  pad_count_ = best;
  outcome_.padCount = best;
}

bool BootLoaderTransfer::Erase() {
  for (std::uint16_t address : ctx_.plan.eraseAddresses) {
    if (Exchange(MakeBootRequest(kLoaderErase, address)) != kLoaderOk) return false;
  }
  return true;
}

bool BootLoaderTransfer::Write() { return Walk(true); }

bool BootLoaderTransfer::Verify() { return Walk(false); }

bool BootLoaderTransfer::Walk(bool write) {
  UpdateHooks& hooks = ctx_.hooks;
  hooks.ProgressStart(0, static_cast<int>(ctx_.plan.size), 0);
  ProgressMarks marks(hooks);
  Bytes& answers = write ? echo_ : readback_;
  bool ok = true;
  std::uint32_t done = 0;
  for (const TransferChunk& chunk : ctx_.plan.chunks) {
    const auto at = working_.begin() + chunk.address;
    const ByteView expected(&*at, chunk.length);
    // Bytes an earlier answer left here must not pass for this one's.
    const auto slot = answers.begin() + chunk.address;
    std::transform(expected.begin(), expected.end(), slot,
                   [](std::uint8_t b) { return static_cast<std::uint8_t>(~b); });
    const int result =
        Exchange(MakeBootRequest(write ? kLoaderWrite : kLoaderRead, chunk.address, expected));
    const bool same = std::equal(expected.begin(), expected.end(), slot);
    if (result != kLoaderOk || !same) {
      ok = false;
      // A verify walk goes on past data that differ, to the end of the area.
      if (write || (result != kLoaderOk && result != kLoaderMismatch)) break;
    }
    done += chunk.length;
    marks.Done(done);
  }
  hooks.ProgressDone();
  return ok;
}

bool BootLoaderTransfer::Restart() {
  const std::int32_t bind_count = ctx_.model.BindCount;
  bool sent = false;
  for (int i = 0; i < kRestartTries && !sent; ++i) {
    ProcessMessages();
    Pause(kRestartPauseMs);
    sent = Exchange(MakeBootRequest(kLoaderRestart, 0)) >= 0;
    if (!sent && (Terminating() || !InterfaceOpen())) break;
  }
  if (!sent) return false;
  return WaitForReturn([this] { return !InterfaceOpen(); }, location_, bind_count,
                       kKind1ReturnWaitMs);
}

}  // namespace velkor
