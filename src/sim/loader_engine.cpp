/*
 * Simulates a device's flash while in its loader, and the loader protocol itself. SimFlash holds
 * 64 KiB that erases to 0xFF and programs by clearing bits. ReadAppImage checks an image the way
 * each kind's boot code does. LoaderEngine needs the unlock reports, then an initialise, before it
 * carries out erase, write or read. Each request is logged first, and counters in LoaderFaults
 * inject unplugs, lost answers, wrong echoes and failed verifies.
 */
#include "sim/loader_engine.h"

#include <algorithm>
#include <utility>

#include "core/update/loader_common.h"

namespace velkor::sim {

namespace {

constexpr std::uint32_t kBlock = 0x1000;  // kind 1 erase block
constexpr std::uint32_t kPage = 128;      // kinds 3 and 4 erase page

// The application header of one kind, as the devices' boot code reads it.
struct Header {
  std::uint16_t base;
  // Address of the image's stored little-endian end; 0 means the image always ends at fixedEnd.
  std::uint16_t endAt;  // 0: fixed end
  std::uint16_t fixedEnd;
  // The stored end must lie strictly between these two bounds.
  std::uint16_t endAbove, endBelow;
  std::uint16_t markerAt;
  std::array<std::uint8_t, 5> marker;
  std::uint16_t identityAt;
};

// Kind 2, and any kind not listed, has no header and gets null.
const Header* HeaderOf(LoaderKind kind) {
  static constexpr Header k1{0x8000, 0, 0xEFFF, 0, 0, 0x8004, {0x80, 0x19, 0x19, 0x80, 0x01},
                             0x8009};
  static constexpr Header k3{
      0x8000, 0x8004, 0, 0x8000, 0xF400, 0x8026, {0x80, 0x08, 0x08, 0x80, 0x01}, 0x802B};
  static constexpr Header k4{
      0x2400, 0x2404, 0, 0x2400, 0xF000, 0x2426, {0x80, 0x09, 0x09, 0x80, 0x01}, 0x242B};
  switch (kind) {
    case LoaderKind::Kind1:
      return &k1;
    case LoaderKind::Kind3:
      return &k3;
    case LoaderKind::Kind4:
      return &k4;
    default:
      return nullptr;
  }
}

// 02 '0'+d '0'+d '.' '0'+d '0'+d 00 -> the version.
std::optional<std::uint16_t> ReadTag(const SimFlash& flash, std::uint32_t at) {
  const Bytes tag = flash.Read(at, 7);
  if (tag.size() != 7 || tag[0] != 0x02 || tag[3] != 0x2E || tag[6] != 0x00) return std::nullopt;
  std::uint16_t version = 0;
  // Each digit's low nibble is packed in turn, so '0' '1' '.' '2' '3' gives 0x0123. Only the high
  // nibble 0x3 is checked.
  for (std::size_t i : {1u, 2u, 4u, 5u}) {
    if ((tag[i] & 0xF0) != 0x30) return std::nullopt;
    version = static_cast<std::uint16_t>(version << 4 | (tag[i] & 0x0F));
  }
  return version;
}

}  // namespace

Bytes SimFlash::Read(std::uint32_t address, std::size_t count) const {
  if (address >= kSize) return {};
  // Reads past the end are cut short, so asking for 4 bytes at 0xFFFE returns 2.
  count = std::min<std::size_t>(count, kSize - address);
  return Bytes(bytes_.begin() + address, bytes_.begin() + address + count);
}

std::size_t SimFlash::ReadInto(std::uint32_t address, MutableByteView out) const {
  if (address >= kSize) return 0;
  const std::size_t count = std::min<std::size_t>(out.size(), kSize - address);
  std::copy_n(bytes_.begin() + address, count, out.begin());
  return count;
}

void SimFlash::Erase(std::uint32_t address, std::size_t count) {
  if (address >= kSize) return;
  count = std::min<std::size_t>(count, kSize - address);
  std::fill_n(bytes_.begin() + address, count, std::uint8_t{0xFF});
}

void SimFlash::Program(std::uint32_t address, ByteView data) {
  // Programming ANDs into the held byte, so 0xF0 over 0x3C leaves 0x30. A page must therefore be
  // erased to 0xFF before it is programmed.
  for (std::size_t i = 0; i < data.size() && address + i < kSize; ++i)
    bytes_[address + i] &= data[i];
}

void SimFlash::Load(std::uint32_t address, ByteView data) {
  for (std::size_t i = 0; i < data.size() && address + i < kSize; ++i)
    bytes_[address + i] = data[i];
}

std::uint8_t PacketSum(ByteView bytes) {
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  return sum;
}

// A counter of 0 never faults. A positive count faults that many times, counting down. A negative
// count faults on every call and is never changed.
bool TakeFault(int& counter) {
  if (counter == 0) return false;
  if (counter > 0) --counter;
  return true;
}

// Fires once, on the call that brings the position from 1 to 0, so a position of 3 faults the
// third call. A position of 0 or less never fires.
bool TakeFaultAt(int& position) { return position > 0 && --position == 0; }

std::size_t LoaderLog::Count(std::uint8_t command) const {
  return static_cast<std::size_t>(std::count_if(
      requests.begin(), requests.end(), [&](const auto& r) { return r.command == command; }));
}

AppImage ReadAppImage(const ModelInfo& model, const SimFlash& flash) {
  AppImage app;
  if (model.loaderKind() == LoaderKind::Kind2) {
    // Its loader checks nothing; an erased reset vector does not start.
    app.runs = flash.At(0xC000) != 0xFF || flash.At(0xC001) != 0xFF;
    if (app.runs) app.version = ReadTag(flash, kSimKind2TagAt);
    return app;
  }
  const Header* h = HeaderOf(model.loaderKind());
  if (!h) return app;
  std::uint32_t end = h->fixedEnd;
  if (h->endAt != 0) {
    // The end is little-endian. For kind 3 it must be above 0x8000 and below 0xF400, both bounds
    // excluded.
    end = flash.At(h->endAt) | flash.At(h->endAt + 1u) << 8;
    if (end <= h->endAbove || end >= h->endBelow) return app;
  }
  std::uint32_t sum = 0;
  // The stored sum is a 32-bit little-endian total of every byte from base + 4 through end
  // inclusive.
  for (std::uint32_t a = h->base + 4u; a <= end; ++a) sum += flash.At(a);
  std::uint32_t stored = 0;
  for (std::uint32_t i = 0; i < 4; ++i) stored |= std::uint32_t{flash.At(h->base + i)} << (8 * i);
  if (stored != sum) return app;
  for (std::size_t i = 0; i < h->marker.size(); ++i) {
    if (flash.At(h->markerAt + static_cast<std::uint32_t>(i)) != h->marker[i]) return app;
  }
  const std::string_view identity = model.firmwareIdentity;
  // The identity must be followed by a 0 byte, so i runs one past its length.
  for (std::size_t i = 0; i <= identity.size(); ++i) {
    const std::uint8_t want = i < identity.size() ? static_cast<std::uint8_t>(identity[i]) : 0;
    if (flash.At(h->identityAt + static_cast<std::uint32_t>(i)) != want) return app;
  }
  // The version tag sits just after that 0 byte, and the image runs only when the tag parses.
  app.version = ReadTag(flash, h->identityAt + static_cast<std::uint32_t>(identity.size()) + 1);
  app.runs = app.version.has_value();
  return app;
}

LoaderEngine::LoaderEngine(const ModelInfo& model, const DeviceIds& ids, SimFlash& flash,
                           LoaderFaults& faults, LoaderLog& log)
    : model_(model), flash_(flash), faults_(faults), log_(log) {
  // Each kind has its own unlock code and writable area. Any kind not named takes kind 4's values.
  switch (model.loaderKind()) {
    case LoaderKind::Kind1:
      code_ = ids.boot.unlock;
      area_first_ = 0x8000;
      area_last_ = 0xEFFF;
      break;
    case LoaderKind::Kind3:
      code_ = ids.loader3.unlock;
      area_first_ = 0x8000;
      area_last_ = 0xF3FF;
      break;
    default:
      code_ = ids.loader4.unlock;
      area_first_ = 0x2400;
      area_last_ = 0xEFFF;
      break;
  }
}

void LoaderEngine::Reset() {
  armed_ = false;
  unlock_index_ = 0;
  unlocked_ = false;
  initialised_ = false;
}

bool LoaderEngine::Unlock(ByteView payload) {
  ++log_.unlockReports;
  // A zero report of the right size starts the sequence over, unless refuseUnlock is set. It does
  // not clear an earlier unlock.
  const bool zero =
      payload.size() == kUnlockReportBytes &&
      std::all_of(payload.begin(), payload.end(), [](std::uint8_t b) { return b == 0; });
  if (zero) {
    if (faults_.refuseUnlock) return false;
    armed_ = true;
    unlock_index_ = 0;
    return true;
  }
  const auto expected =
      code_.begin() + static_cast<std::ptrdiff_t>(unlock_index_ * kUnlockReportBytes);
  // Each following report must match the next kUnlockReportBytes of the code. Any other report
  // disarms the engine, so the sequence has to restart from a zero report.
  if (!armed_ || payload.size() != kUnlockReportBytes ||
      !std::equal(payload.begin(), payload.end(), expected)) {
    armed_ = false;
    return false;
  }
  if (++unlock_index_ == kUnlockReports) {
    armed_ = false;
    unlocked_ = true;
  }
  return true;
}

bool LoaderEngine::InArea(std::uint32_t address, std::size_t count) const {
  // The end is exclusive. In 0x8000..0xEFFF a 16-byte request at 0xEFF0 fits, but a 17-byte one
  // does not.
  return address >= area_first_ && address + count <= std::uint32_t{area_last_} + 1;
}

LoaderReply LoaderEngine::Erase(const LoaderRequest& r) {
  LoaderReply reply;
  std::uint32_t count = 0;
  if (model_.loaderKind() == LoaderKind::Kind1) {
    // Kind 1 erases one 4 KiB block, which must start on a block boundary counted from the area's
    // start: 0x9000 passes, 0x9100 is refused.
    if (!InArea(r.address, kBlock) || (r.address - area_first_) % kBlock != 0) {
      reply.status = kLoaderProtectedArea;
      return reply;
    }
    count = kBlock;
  } else {
    // The data give the number of 128-byte pages from the base address.
    std::uint32_t pages = r.data.size() >= 1 ? r.data[0] : 0;
    if (model_.loaderKind() == LoaderKind::Kind4) {
      // Kind 4 reads a two-byte little-endian count and other kinds one byte. The bytes 10 00
      // erase 16 pages, 2048 bytes, from 0x2400.
      pages = r.data.size() >= 2 ? (r.data[0] | r.data[1] << 8) : 0;
    }
    count = pages * kPage;
    // Only erases starting at the area's base are accepted. A zero count skips the area check and
    // erases nothing.
    if (r.address != area_first_ || (count != 0 && !InArea(r.address, count))) {
      reply.status = kLoaderProtectedArea;
      return reply;
    }
  }
  flash_.Erase(r.address, count);
  return reply;
}

LoaderReply LoaderEngine::Handle(const LoaderRequest& r) {
  // The request is logged before anything else, so faulted and refused requests appear in the log
  // too.
  log_.Add({r.command, r.flag, r.address, r.length, Bytes(r.data.begin(), r.data.end())});
  LoaderReply reply;
  if (r.command == kLoaderWrite && TakeFaultAt(faults_.unplugAtWrite)) {
    reply.answer = false;
    reply.unplug = true;
    return reply;
  }
  // A lost answer: the request is carried out all the same.
  const bool silent_here = TakeFaultAt(faults_.silentAt);
  const bool silent = TakeFault(faults_.silent) || silent_here;
  if (!r.checksumOk) {
    ++log_.badChecksums;
    reply.status = kLoaderBadChecksum;
  } else {
    switch (r.command) {
      case kLoaderInitialise:
        // Initialise succeeds only after a completed unlock. A failed initialise also clears an
        // earlier one.
        initialised_ = unlocked_;
        reply.status = initialised_ ? kLoaderOk : kLoaderInitFailed;
        break;
      case kLoaderErase:
        if (!initialised_) {
          reply.status = kLoaderInitFailed;
        } else {
          reply = Erase(r);
        }
        break;
      case kLoaderWrite:
        if (!initialised_) {
          reply.status = kLoaderInitFailed;
        } else if (!InArea(r.address, r.data.size())) {
          reply.status = kLoaderProtectedArea;
        } else {
          // The echo can differ from the data when the page was not erased, since programming only
          // clears bits.
          flash_.Program(r.address, r.data);
          // The loader echoes what the flash holds after programming.
          reply.size =
              flash_.ReadInto(r.address, MutableByteView(reply.bytes).first(r.data.size()));
          if (reply.size != 0 && TakeFault(faults_.wrongEcho)) reply.bytes[0] ^= 0x01;
        }
        break;
      case kLoaderRead: {
        // Taken before the state checks, so every read request counts toward the position.
        const bool mismatch_here = TakeFaultAt(faults_.verifyMismatchAt);
        if (!initialised_) {
          reply.status = kLoaderInitFailed;
        } else if (!InArea(r.address, r.data.size())) {
          reply.status = kLoaderProtectedArea;
        } else {
          reply.size =
              flash_.ReadInto(r.address, MutableByteView(reply.bytes).first(r.data.size()));
          const ByteView held = reply.Data();
          reply.status =
              std::equal(held.begin(), held.end(), r.data.begin()) ? kLoaderOk : kLoaderMismatch;
          // verifyMismatch is consulted first. lyingReads is taken only when no mismatch fault
          // fires; it flips a byte while still reporting success.
          if (reply.size != 0 && (TakeFault(faults_.verifyMismatch) || mismatch_here)) {
            reply.bytes[0] ^= 0x01;
            reply.status = kLoaderMismatch;
          } else if (reply.size != 0 && TakeFault(faults_.lyingReads)) {
            reply.bytes[0] ^= 0x01;
            reply.status = kLoaderOk;
          }
        }
        break;
      }
      case kLoaderRestart:
        // Only the magic flag restarts the device. The reply then carries no answer and skips the
        // silent step.
        if (r.flag == kRestartMagic) {
          ++log_.restarts;
          reply.restart = true;
          reply.answer = false;
          return reply;
        }
        reply.status = kLoaderUnknownCommand;
        break;
      default:
        reply.status = kLoaderUnknownCommand;
        break;
    }
  }
  if (silent) reply.answer = false;
  return reply;
}

}  // namespace velkor::sim
