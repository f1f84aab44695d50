/*
 * Turns raw HID reports into requests for the shared loader engine, and turns the engine's replies
 * back into reports, for all three update interfaces. The kind 1 boot interface parses output
 * reports and sends input answers. A lag fault can hold one answer back until enough further
 * reports arrive or a timer fires. The kind 2 programming device keeps enable, parameter and
 * offset state across reports and programs or erases the shared flash itself. The kind 3 and 4
 * programmer parses block feature sets and keeps the answer for the next feature get. Unplug and
 * restart outcomes go through the FirmwareSide callbacks, and its fault counters decide which
 * answers are wrong or silent.
 */
#include "sim/loader_interfaces.h"

#include <algorithm>
#include <utility>

#include "core/firmware/image_check.h"
#include "core/update/loader_feature.h"
#include "core/update/loader_kind1.h"
#include "core/update/loader_kind2.h"
#include "sim/virtual_host.h"

namespace velkor::sim {

namespace {

// Kind 2: the programming device's area, erased in 512-byte sectors.
constexpr std::uint16_t kIspAreaSize = kIspAreaLast - kIspAreaFirst + 1;
// kIspErase acts only at offsets that are a multiple of this and only when the whole sector lies
// inside the area; for example, offset 0x200 erases area bytes 0x200 to 0x3FF.
constexpr std::uint16_t kIspSector = 512;

// An interrupt report takes its bus frame.
void TakeFrame(VirtualDevice& device) {
  // Without a clock nothing is charged; with one, each report costs one device latency.
  if (VirtualHost* clock = device.Clock()) clock->Consume(device.Latency());
}

}  // namespace

// ---- Kind 1 ----

VirtualBootInterface::VirtualBootInterface(std::shared_ptr<FirmwareSide> side, const HidInfo& app)
    : VirtualDevice([&] {
        // Vendor, product, version and bus location are copied from the normal interface so the
        // boot interface sits beside it. Usage comes from the boot ids, and one report id serves
        // input, output and feature reports.
        HidInfo info;
        info.vendorId = app.vendorId;
        info.productId = app.productId;
        info.version = app.version;
        info.product = u"Velkor boot";
        info.usagePage = side->ids.boot.usagePage;
        info.usage = side->ids.boot.usage;
        info.inputLength = info.outputLength = kBootPacketSize;
        info.inputIds = info.outputIds = info.featureIds = {kBootReportId};
        info.featureLength = kUnlockReportSize;
        info.busLocation = app.busLocation;
        info.path = "sim:boot:" + std::string(side->model.code) + ":" + app.busLocation;
        return info;
      }()),
      side_(std::move(side)) {}

// The engine gets the payload without the id byte and alone decides whether the unlock is
// accepted.
bool VirtualBootInterface::OnSetFeature(ByteView report) {
  return report[0] == kBootReportId && report.size() == kUnlockReportSize &&
         side_->engine.Unlock(report.subspan(1));
}

void VirtualBootInterface::Send(const Answer& answer) {
  // The answer array keeps the report id in byte 0, and SendInput takes the id separately, so only
  // the bytes after it are passed.
  SendInput(kBootReportId, ByteView(answer).subspan(1));
}

void VirtualBootInterface::Flush() {
  // Nothing held makes this a no-op; the held answer is cleared before it is sent.
  if (!held_) return;
  const Answer answer = *held_;
  held_.reset();
  Send(answer);
}

void VirtualBootInterface::OnOutput(ByteView report) {
  // The frame is charged before the size and id checks, so even ignored reports take bus time.
  TakeFrame(*this);
  if (report.size() != kBootPacketSize || report[0] != kBootReportId) return;
  // A held answer goes out once enough reports followed its request.
  if (held_ && --held_for_ <= 0) Flush();
  // Padding is only counted: no answer, no log entry.
  if (report[1] == kLoaderPadding) {
    ++side_->log.padding;
    return;
  }
  LoaderRequest request;
  request.command = report[1];
  request.flag = report[2];
  // The address is little-endian in bytes 3 and 4.
  request.address = static_cast<std::uint16_t>(report[3] | report[4] << 8);
  request.length = report[5];
  // A length above kBootDataSize gives the engine fewer data bytes than `length` says.
  request.data = report.subspan(6, std::min<std::size_t>(request.length, kBootDataSize));
  // The sum covers every byte before the last, report id included. A mismatch is passed on to the
  // engine rather than dropped here.
  request.checksumOk = PacketSum(report.first(kBootPacketSize - 1)) == report[kBootPacketSize - 1];
  const LoaderReply reply = side_->engine.Handle(request);
  // An unplug or restart reply sends no answer; when set, the side's callback takes over from
  // here.
  if (reply.unplug) {
    if (side_->pullPlug) side_->pullPlug();
    return;
  }
  if (reply.restart) {
    if (side_->restart) side_->restart();
    return;
  }
  if (!reply.answer) return;
  Answer answer{};
  answer[0] = kBootReportId;
  answer[1] = request.command;
  answer[2] = reply.status;
  // The address bytes are echoed from the raw report.
  answer[3] = report[3];
  answer[4] = report[4];
  answer[5] = request.length;
  const ByteView data = reply.Data();
  std::copy_n(data.begin(), std::min(data.size(), kBootDataSize), answer.begin() + 6);
  answer[kBootPacketSize - 1] = PacketSum(ByteView(answer).first(kBootPacketSize - 1));
  // The checksum fault flips bits only after the sum is written, so the rest of the answer stays
  // correct.
  if (TakeFault(side_->faults.badAnswerChecksum)) answer[kBootPacketSize - 1] ^= 0x5A;
  // Any answer still held goes out first, so answers keep the order of their requests.
  Flush();
  if (side_->faults.answerLag <= 0) {
    Send(answer);
    return;
  }
  held_ = answer;
  held_for_ = side_->faults.answerLag;
  // The serial ties the fallback timer to this exact held answer. A timer from an earlier hold
  // finds another serial and does nothing.
  const std::uint64_t serial = ++held_serial_;
  if (VirtualHost* clock = Clock()) {
    std::weak_ptr<char> alive = alive_;
    // After kBootLagFallbackMs the held answer is sent even if no further reports came. This
    // happens only while the interface is plugged in and still holds the same answer.
    clock->StartTimer(kBootLagFallbackMs, false, [this, alive, serial] {
      if (!alive.expired() && PluggedIn() && held_ && held_serial_ == serial) Flush();
    });
  }
}

// ---- Kind 2 ----

VirtualIspDevice::VirtualIspDevice(std::shared_ptr<FirmwareSide> side, std::string busLocation)
    : VirtualDevice([&] {
        // The programming device takes its ids from the isp entry, shows no feature reports, and
        // reuses the normal interface's bus location.
        HidInfo info;
        info.vendorId = side->ids.isp.id.vendorId;
        info.productId = side->ids.isp.id.productId;
        info.product = u"Velkor ISP";
        info.usagePage = kIspUsagePage;
        info.usage = kIspUsage;
        info.inputLength = info.outputLength = kIspReportSize;
        info.path = "sim:isp:" + std::string(side->model.code) + ":" + busLocation;
        info.busLocation = std::move(busLocation);
        return info;
      }()),
      side_(std::move(side)) {}

void VirtualIspDevice::OnOutput(ByteView report) {
  TakeFrame(*this);
  // Other sizes are dropped unanswered and unlogged, though their frame was already charged.
  if (report.size() != kIspReportSize) return;
  const std::uint8_t command = report[1];
  const ByteView data = report.subspan(kIspDataAt);
  const std::uint16_t value = static_cast<std::uint16_t>(data[0] | data[1] << 8);
  std::array<std::uint8_t, kIspAnswerSize> answer{};
  // The answer starts as an echo of the four bytes after the report id; only a read fills in more.
  std::copy_n(report.begin() + 1, 4, answer.begin());
  // The log takes the current offset as the address and byte 4 as the length; a read replaces the
  // address below.
  LoggedRequest logged{command, report[2], offset_, report[4], Bytes(data.begin(), data.end())};

  switch (command) {
    case kIspControl:
      switch (report[2]) {
        case kIspWriteEnable:
          // Only a nonzero value equal to the device's write-enable code enables programming; any
          // other value disables it again.
          enabled_ = value != 0 && value == side_->ids.isp.writeEnable;
          break;
        case kIspParameter:
          parameter_ = value;
          break;
        case kIspAddress:
          offset_ = value;
          break;
        case kIspProgram:
          // The unplug fault logs the request and pulls the plug before anything is written, so no
          // answer follows.
          if (TakeFaultAt(side_->faults.unplugAtWrite)) {
            side_->log.Add(std::move(logged));
            if (side_->pullPlug) side_->pullPlug();
            return;
          }
          // A program request that fails any guard is still answered and logged, but flash stays
          // as it was. Because Program ANDs bytes, the chunk must have been erased to change to
          // arbitrary data.
          if (enabled_ && parameter_ == kIspProgramParameter && offset_ % kKind2ChunkSize == 0 &&
              offset_ + kKind2ChunkSize <= kIspAreaSize) {
            side_->flash.Program(kIspAreaFirst + offset_, data.first(kKind2ChunkSize));
          }
          break;
        default:
          break;
      }
      break;
    case kIspErase:
      if (enabled_ && parameter_ == kIspEraseParameter && offset_ % kIspSector == 0 &&
          offset_ + kIspSector <= kIspAreaSize) {
        side_->flash.Erase(kIspAreaFirst + offset_, kIspSector);
      }
      break;
    case kIspRead: {
      // A read takes its address from bytes 2 and 3, not from the kIspAddress offset, and reads an
      // absolute flash address.
      const std::uint16_t address = static_cast<std::uint16_t>(report[2] | report[3] << 8);
      logged.address = address;
      const MutableByteView bytes =
          MutableByteView(answer).subspan(kIspAnswerDataAt, kKind2ChunkSize);
      const std::size_t count = side_->flash.ReadInto(address, bytes);
      // The position fault is taken on every read. The counter fault is taken only when bytes were
      // read, because of the short-circuit.
      const bool mismatch_here = TakeFaultAt(side_->faults.verifyMismatchAt);
      if (count != 0 && (TakeFault(side_->faults.verifyMismatch) || mismatch_here)) {
        bytes[0] ^= 0x01;
      }
      // Raising one byte and lowering the next keeps their sum: 0x10, 0x20 becomes 0x11, 0x1F.
      if (count >= 2 && TakeFault(side_->faults.lyingReads)) {
        // Two errors that cancel out in a sum.
        ++bytes[0];
        --bytes[1];
      }
      break;
    }
    default:
      break;
  }
  side_->log.Add(std::move(logged));
  // Every request advances silentAt, even when the counter fault already silences it.
  const bool silent_here = TakeFaultAt(side_->faults.silentAt);
  if (!TakeFault(side_->faults.silent) && !silent_here) SendInput(0, answer);
  // The leave command is answered (unless silenced) before the restart is counted and the callback
  // runs.
  if (command == kIspLeave) {
    ++side_->log.restarts;
    if (side_->restart) side_->restart();
  }
}

// ---- Kinds 3 and 4 ----

FeatureLoaderProgrammer::FeatureLoaderProgrammer(std::shared_ptr<FirmwareSide> side)
    : side_(std::move(side)) {}

bool FeatureLoaderProgrammer::OnSetFeature(ByteView report) {
  const ModelInfo& model = side_->model;
  // Unlock reports on the short id go straight to the engine and store no answer.
  if (report[0] == model.updateShortReportId) {
    return report.size() == 1 + kUnlockReportBytes && side_->engine.Unlock(report.subspan(1));
  }
  if (report[0] != model.updateBlockReportId || report.size() != kBlockPacketSize) return false;
  // The previous answer is dropped first, so a request that gets no answer leaves nothing for a
  // get to return.
  answer_.reset();
  LoaderRequest request;
  request.command = report[1];
  request.flag = report[2];
  request.address = static_cast<std::uint16_t>(report[3] | report[4] << 8);
  request.length = report[5];
  request.data = report.subspan(6, std::min<std::size_t>(request.length, kBlockDataSize));
  request.checksumOk = PacketSum(report.first(kBlockChecksumAt)) == report[kBlockChecksumAt];
  const LoaderReply reply = side_->engine.Handle(request);
  // An unplug fails the set itself. A restart, or a reply with no answer, accepts the set but
  // leaves no answer to read.
  if (reply.unplug) {
    if (side_->pullPlug) side_->pullPlug();
    return false;
  }
  if (reply.restart) {
    if (side_->restart) side_->restart();
    return true;
  }
  if (!reply.answer) return true;
  std::array<std::uint8_t, kBlockPacketSize> answer{};
  answer[0] = report[0];
  answer[1] = request.command;
  answer[2] = reply.status;
  answer[3] = report[3];
  answer[4] = report[4];
  answer[5] = request.length;
  const ByteView data = reply.Data();
  std::copy_n(data.begin(), std::min(data.size(), kBlockDataSize), answer.begin() + 6);
  answer[kBlockChecksumAt] = PacketSum(ByteView(answer).first(kBlockChecksumAt));
  if (TakeFault(side_->faults.badAnswerChecksum)) answer[kBlockChecksumAt] ^= 0x5A;
  answer_ = answer;
  return true;
}

// The stored answer, report id included, is copied up to the caller's buffer size. It is not
// cleared, so repeated gets return it until the next block set.
bool FeatureLoaderProgrammer::OnGetFeature(MutableByteView report) {
  if (report[0] != side_->model.updateBlockReportId || !answer_) return false;
  std::copy_n(answer_->begin(), std::min(report.size(), answer_->size()), report.begin());
  return true;
}

}  // namespace velkor::sim
