#include "core/update/loader_kind2.h"

#include <algorithm>

namespace velkor {

namespace {

IspRequest Request(std::uint8_t command, std::uint8_t b2 = 0, std::uint8_t b3 = 0,
                   std::uint8_t b4 = 0, ByteView data = {}) {
  IspRequest r{};
  r[1] = command;
  r[2] = b2;
  r[3] = b3;
  r[4] = b4;
  std::copy_n(data.begin(), std::min(data.size(), kIspReportSize - kIspDataAt),
              r.begin() + kIspDataAt);
  return r;
}

std::uint16_t Sum16(ByteView bytes) {
  std::uint32_t sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint16_t>(sum);
}

}  // namespace

bool FindIspDevice(const IspLoaderIds& ids, const std::string& location, HidDevice& candidate) {
  if (!candidate.PluggedIn()) return false;
  const HidInfo& c = candidate.Info();
  return c.vendorId == ids.id.vendorId && c.productId == ids.id.productId &&
         c.usagePage == kIspUsagePage && c.usage == kIspUsage && c.inputLength == kIspReportSize &&
         c.outputLength == kIspReportSize && !location.empty() && c.busLocation == location;
}

bool IspImageFitsArea(const ImageBuffer& image) {
  const std::size_t area = std::size_t{kIspAreaLast} - kIspAreaFirst + 1;
  const std::uint32_t blank_outside = (ImageBuffer::kSize - area) * ImageBuffer::kBlank;
  const std::uint16_t read_back =
      static_cast<std::uint16_t>(blank_outside + Sum16(image.Range(kIspAreaFirst, area)));
  return ImageSum(image) == read_back;
}

IspLoaderTransfer::IspLoaderTransfer(TransferContext& context)
    : LoaderTransfer(context),
      working_(context.image.View().begin(), context.image.View().end()),
      readback_(ImageBuffer::kSize, ImageBuffer::kBlank) {}

void IspLoaderTransfer::ReleaseLoader() {
  LoaderDevices& loaders = ctx_.loaders;
  loaders.searchingIsp = false;
  // An unplugged one is given back by the next scan.
  if (IsAttached(loaders.isp)) {
    ctx_.env.hid.CheckIn(loaders.isp);
    loaders.isp = nullptr;
  }
}

TransferOutcome IspLoaderTransfer::Run() {
  LoaderDevices& loaders = ctx_.loaders;
  TClassDevice& model = ctx_.model;
  Status(kTextDeviceInitial);
  // A programming device still held from before could be another device's.
  if (loaders.isp) {
    ctx_.env.hid.CheckIn(loaders.isp);
    loaders.isp = nullptr;
  }
  if (!IspImageFitsArea(ctx_.image)) return Finish(kTextInitialFailed);

  bind_count_ = model.BindCount;
  location_ = ModelLocation();
  if (model.IsAttached() && !location_.empty()) {
    // Kind 2 makes one attempt: switch, erase and write, read back.
    outcome_.attempts = 1;
    loaders.searchingIsp = true;
    loaders.ispLocation = location_;
    for (std::uint8_t index : ctx_.ids.isp.stringIndices) {
      if (model.IsAttached()) model.Device->IndexedString(index);
    }
    ctx_.env.host.WaitWithEvents([this] { return LoaderOpen() || Terminating(); }, kIspWaitMs);
  }
  loaders.searchingIsp = false;
  if (!LoaderOpen()) {
    ReleaseLoader();
    return Finish(kTextInitialFailed);
  }

  Status(kTextWriting);
  ctx_.hooks.ProgressStart(0, static_cast<int>(2 * ctx_.plan.size), 0);
  progress_bytes_ = 0;
  const bool written = EraseArea() && WriteArea();
  ctx_.hooks.ProgressDone();
  if (!written) {
    // Nothing can be sent without the loader, not even "leave".
    ReleaseLoader();
    return Finish(kTextWriteFailed);
  }

  Status(kTextVerifying);
  const std::uint16_t expected = Sum16(working_);
  const bool read = ReadArea();
  // The 16-bit sums must agree, and the bytes themselves too: errors that
  // cancel out in a sum must not pass for a good transfer.
  const std::size_t first = ctx_.plan.first;
  const std::size_t size = ctx_.plan.size;
  const bool same = read && Sum16(readback_) == expected &&
                    std::equal(readback_.begin() + first, readback_.begin() + first + size,
                               working_.begin() + first);
  if (!same) {
    Status(kTextVerifyFailed);
    if (LoaderOpen()) LeaveLoader();
    ReleaseLoader();
    return outcome_;
  }
  Status(kTextRebooting);
  const bool back = LeaveLoader();
  ReleaseLoader();
  return Finish(back ? kTextUpdateDone : kTextRestartFailed);
}

void IspLoaderTransfer::OnDeviceData(HidDevice& device, std::uint8_t, ByteView data) {
  if (Terminating() || &device != ctx_.loaders.isp || data.size() != kIspAnswerSize) return;
  std::copy(data.begin(), data.end(), answer_.begin());
  answered_ = true;
}

bool IspLoaderTransfer::Exchange(const IspRequest& request) {
  if (!LoaderOpen()) return false;
  HidDevice& isp = *ctx_.loaders.isp;
  answered_ = false;
  // The programming device was taken only with reports of a request's size.
  const bool written = isp.WriteOutput(request) == static_cast<int>(request.size());
  if (!written) return false;
  if (request[1] == kIspLeave) {
    outcome_.restartSent = true;
    ctx_.env.update.transferRunning = false;
  }
  ctx_.env.host.WaitWithEvents([this] { return answered_ || !LoaderOpen(); },
                               kLoaderAnswerTimeoutMs);
  return answered_;
}

bool IspLoaderTransfer::Control(std::uint8_t setting, std::uint16_t value) {
  std::array<std::uint8_t, 2> data{};
  writeU16le(data, 0, value);
  return Exchange(Request(kIspControl, setting, kIspControlByte3, kIspShortData, data));
}

void IspLoaderTransfer::CountProgress(std::uint32_t bytes) {
  progress_bytes_ += bytes;
  while (progress_bytes_ >= kProgressMark) {
    progress_bytes_ -= kProgressMark;
    ctx_.hooks.ProgressAdd(static_cast<int>(kProgressMark));
  }
}

bool IspLoaderTransfer::EraseArea() {
  const std::uint16_t enable = ctx_.ids.isp.writeEnable;
  for (std::uint16_t sector : ctx_.plan.eraseAddresses) {
    if (!LoaderOpen()) return false;
    Control(kIspWriteEnable, enable);
    Control(kIspParameter, kIspEraseParameter);
    Control(kIspAddress, static_cast<std::uint16_t>(sector - kIspAreaFirst));
    Exchange(Request(kIspErase));
    Control(kIspWriteEnable, 0);
    CountProgress(ctx_.plan.eraseUnit);
  }
  return LoaderOpen();
}

bool IspLoaderTransfer::WriteArea() {
  Control(kIspWriteEnable, ctx_.ids.isp.writeEnable);
  Control(kIspParameter, kIspProgramParameter);
  for (const TransferChunk& chunk : ctx_.plan.chunks) {
    if (!LoaderOpen()) return false;
    Control(kIspAddress, static_cast<std::uint16_t>(chunk.address - kIspAreaFirst));
    Exchange(Request(kIspControl, kIspProgram, kIspControlByte3, kIspPieceData,
                     ByteView(working_).subspan(chunk.address, chunk.length)));
    CountProgress(chunk.length);
  }
  Control(kIspWriteEnable, 0);
  return LoaderOpen();
}

bool IspLoaderTransfer::ReadArea() {
  UpdateHooks& hooks = ctx_.hooks;
  hooks.ProgressStart(0, static_cast<int>(ctx_.plan.size), 0);
  progress_bytes_ = 0;
  bool ok = true;
  for (const TransferChunk& chunk : ctx_.plan.chunks) {
    if (!Exchange(Request(kIspRead, static_cast<std::uint8_t>(chunk.address & 0xFF),
                          static_cast<std::uint8_t>(chunk.address >> 8), kIspPieceData))) {
      ok = false;
      break;
    }
    std::copy_n(answer_.begin() + kIspAnswerDataAt, chunk.length,
                readback_.begin() + chunk.address);
    CountProgress(chunk.length);
  }
  hooks.ProgressDone();
  return ok;
}

bool IspLoaderTransfer::LeaveLoader() {
  Exchange(Request(kIspLeave));
  return WaitForReturn([this] { return !LoaderOpen() || Terminating(); }, location_, bind_count_,
                       kIspWaitMs);
}

}  // namespace velkor
