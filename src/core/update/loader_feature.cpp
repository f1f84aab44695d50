#include "core/update/loader_feature.h"

#include <algorithm>

namespace velkor {

BlockPacket MakeBlockRequest(std::uint8_t command, std::uint16_t address, ByteView data) {
  BlockPacket packet{};
  packet[1] = command;
  writeU16le(packet, 3, address);
  const std::size_t n = std::min(data.size(), kBlockDataSize);
  packet[5] = static_cast<std::uint8_t>(n);
  std::copy_n(data.begin(), n, packet.begin() + 6);
  return packet;
}

FeatureLoaderTransfer::FeatureLoaderTransfer(TransferContext& context)
    : AttemptTransfer(context),
      block_id_(context.model.UpdateBlockReportId()),
      short_id_(context.model.UpdateShortReportId()),
      bind_count_(context.model.BindCount) {}

bool FeatureLoaderTransfer::InterfaceOpen() const {
  // A new binding may be another device of the same model: the transfer
  // talks only to the one it started with.
  return ctx_.model.IsAttached() && ctx_.model.BindCount == bind_count_;
}

TransferOutcome FeatureLoaderTransfer::Run() {
  const bool usable = InterfaceOpen() && block_id_ != 0 && short_id_ != 0 &&
                      ctx_.ids.FeatureLoader(ctx_.plan.kind) != nullptr &&
                      ctx_.model.Device->Info().featureLength >= kMinBlockFeatureLength;
  if (!usable) return Finish(kTextInitialFailed);
  return RunAttempts();
}

int FeatureLoaderTransfer::Exchange(BlockPacket request) {
  if (!InterfaceOpen()) return -1;
  const std::uint8_t command = request[1];
  const bool restart = command == kLoaderRestart;
  if (restart) request[2] = kRestartMagic;
  request[0] = block_id_;
  request[kBlockChecksumAt] = LoaderChecksum(ByteView(request).first(kBlockChecksumAt));

  bool sent = false;
  for (int i = 0; i < kBlockTries && !sent; ++i) {
    ProcessMessages();
    if (Terminating() || !InterfaceOpen()) return -1;
    sent = ctx_.model.Device->SetFeature(request);
    if (!sent) Pause(1);
  }
  if (!sent) return -1;
  if (restart) {
    outcome_.restartSent = true;
    ctx_.env.update.transferRunning = false;
    return 0;
  }

  const std::uint16_t address = *readU16le(request, 3);
  const std::uint8_t length = request[5];
  for (int i = 0; i < kBlockTries; ++i) {
    ProcessMessages();
    if (Terminating() || !InterfaceOpen()) return -1;
    BlockPacket answer{};
    answer[0] = block_id_;
    // An untouched buffer must never pass for the answer.
    answer[1] = static_cast<std::uint8_t>(~command);
    if (ctx_.model.Device->GetFeature(answer) && answer[0] == block_id_ && answer[1] == command) {
      if (answer[kBlockChecksumAt] != LoaderChecksum(ByteView(answer).first(kBlockChecksumAt)) ||
          *readU16le(answer, 3) != address || answer[5] != length) {
        return -1;
      }
      if (command == kLoaderRead && length <= kBlockDataSize &&
          std::size_t{address} + length <= ImageBuffer::kSize) {
        const ByteView expected = ctx_.image.Range(address, length);
        if (!std::equal(expected.begin(), expected.end(), answer.begin() + 6))
          return kLoaderMismatch;
      }
      return answer[2];
    }
    Pause(1);
  }
  return -1;
}

int FeatureLoaderTransfer::Initialise() {
  if (!InterfaceOpen()) return kLoaderInitFailed;
  std::array<std::uint8_t, 1 + kUnlockReportBytes> report{};
  report[0] = short_id_;
  // A loader that refuses the opening report needs no unlocking.
  if (ctx_.model.Device->SetFeature(report)) {
    const UnlockCode& code = ctx_.ids.FeatureLoader(ctx_.plan.kind)->unlock;
    for (std::size_t r = 0; r < kUnlockReports; ++r) {
      std::copy_n(code.begin() + static_cast<std::ptrdiff_t>(r * kUnlockReportBytes),
                  kUnlockReportBytes, report.begin() + 1);
      if (!InterfaceOpen() || !ctx_.model.Device->SetFeature(report)) return kLoaderInitFailed;
    }
  }
  return Exchange(MakeBlockRequest(kLoaderInitialise, 0));
}

bool FeatureLoaderTransfer::Erase() {
  return Exchange(MakeBlockRequest(kLoaderErase, ctx_.plan.first, ctx_.plan.eraseData)) ==
         kLoaderOk;
}

bool FeatureLoaderTransfer::Write() { return Walk(kLoaderWrite); }

bool FeatureLoaderTransfer::Verify() { return Walk(kLoaderRead); }

bool FeatureLoaderTransfer::Walk(std::uint8_t command) {
  UpdateHooks& hooks = ctx_.hooks;
  hooks.ProgressStart(0, static_cast<int>(ctx_.plan.size), 0);
  ProgressMarks marks(hooks);
  bool ok = true;
  std::uint32_t done = 0;
  for (const TransferChunk& chunk : ctx_.plan.chunks) {
    if (Exchange(MakeBlockRequest(command, chunk.address,
                                  ctx_.image.Range(chunk.address, chunk.length))) != kLoaderOk) {
      ok = false;
      break;
    }
    done += chunk.length;
    marks.Done(done);
  }
  hooks.ProgressDone();
  return ok;
}

bool FeatureLoaderTransfer::Restart() {
  const std::string location = ModelLocation();
  bool sent = false;
  for (int i = 0; i < kRestartTries && !sent; ++i) {
    ProcessMessages();
    Pause(kRestartPauseMs);
    sent = Exchange(MakeBlockRequest(kLoaderRestart, 0)) >= 0;
    if (!sent && (Terminating() || !InterfaceOpen())) break;
  }
  if (!sent) return false;
  return WaitForReturn([] { return true; }, location, bind_count_, kFeatureReturnWaitMs);
}

}  // namespace velkor
