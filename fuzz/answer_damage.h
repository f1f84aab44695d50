// Damage to chosen answers of simulated devices that otherwise answer
// correctly, for the fuzz targets that drive the program against them.
// The input lists which answers (counted from when the damage is armed,
// over every device on the controller, input reports and feature reads
// alike) to damage and how; every other answer passes as the device gave
// it, so a run gets as far into an exchange as the input lets it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/util/bytes.h"
#include "sim/virtual_controller.h"

namespace velkor::fuzz {

class AnswerDamage {
 public:
  enum class How : std::uint8_t {
    Lose,   // never arrives (a feature read fails)
    Flip,   // one byte flipped
    Set,    // one byte set
    Id,     // another report id
    Cut,    // input: cut short; feature: zeros from a byte on
    Stale,  // the previous answer of its kind again
    Delay,  // input: arrives `value` ms later; feature: fails
    Twice,  // input: arrives, and again a little later
    Count
  };
  // Bit 7 of a record's `how`: recompute the sum loader packets end with
  // (64-byte report 5 and 135-byte feature reports) after the damage.
  static constexpr std::uint8_t kFixSum = 0x80;
  static constexpr std::size_t kRecordSize = 5;

  struct Damage {
    std::uint32_t at = 0;  // number of the answer it applies to
    How how = How::Lose;
    bool fixSum = false;
    std::uint8_t where = 0;
    std::uint8_t value = 0;
  };

  explicit AnswerDamage(sim::VirtualController& hid) : hid_(hid) {
    hid.inputFilter = [this](sim::VirtualDevice& d, std::uint8_t& id, Bytes& data) {
      return OnInput(d, id, data);
    };
    hid.featureFilter = [this](sim::VirtualDevice&, MutableByteView report) {
      return OnFeature(report);
    };
  }
  ~AnswerDamage() {
    hid_.inputFilter = nullptr;
    hid_.featureFilter = nullptr;
  }
  AnswerDamage(const AnswerDamage&) = delete;
  AnswerDamage& operator=(const AnswerDamage&) = delete;

  // Decodes records of kRecordSize bytes: skip (u16 LE: answers passed
  // intact before this one), how, where, value. At most `limit` records.
  static std::vector<Damage> Decode(ByteView records, std::size_t limit) {
    std::vector<Damage> out;
    std::uint32_t at = 0;
    for (std::size_t i = 0; i + kRecordSize <= records.size() && out.size() < limit;
         i += kRecordSize) {
      at += static_cast<std::uint32_t>(records[i] | records[i + 1] << 8);
      const std::uint8_t how = records[i + 2];
      out.push_back({at, static_cast<How>((how & ~kFixSum) % static_cast<int>(How::Count)),
                     (how & kFixSum) != 0, records[i + 3], records[i + 4]});
      ++at;
    }
    return out;
  }

  // Counting starts at 0 with the damage given (in answer order).
  void Arm(std::vector<Damage> damages) {
    damages_ = std::move(damages);
    next_ = 0;
    answers_ = 0;
    applied_ = 0;
    armed_ = true;
  }
  // Adds one damage `skip` answers after the ones seen so far.
  void AddAfter(std::uint32_t skip, Damage damage) {
    damage.at = std::max(answers_ + skip, damages_.empty() ? 0 : damages_.back().at + 1);
    damages_.push_back(damage);
    armed_ = true;
  }
  // Stops damaging and counting, and lets go of what the run kept.
  void Disarm() {
    armed_ = false;
    damages_ = {};
    last_input_ = {};
    last_feature_ = {};
  }

  std::uint32_t Answers() const { return answers_; }
  std::uint32_t Applied() const { return applied_; }

  // An input report of the fuzzer's own: neither counted nor damaged.
  void SendRaw(sim::VirtualDevice& device, std::uint8_t id, ByteView data, std::uint32_t delayMs) {
    bypass_ = true;
    hid_.QueueInput(device, id, data, delayMs);
    bypass_ = false;
  }

 private:
  const Damage* Due() const {
    if (next_ >= damages_.size() || damages_[next_].at != answers_) return nullptr;
    return &damages_[next_];
  }

  static std::uint8_t Sum(const std::uint8_t* p, std::size_t n, std::uint8_t start = 0) {
    for (std::size_t i = 0; i < n; ++i) start = static_cast<std::uint8_t>(start + p[i]);
    return start;
  }

  bool OnInput(sim::VirtualDevice& device, std::uint8_t& id, Bytes& data) {
    if (!armed_ || bypass_) return true;
    const Damage* damage = Due();
    ++answers_;
    // The answer is kept in place (no allocation once the buffer is large
    // enough: every answer of a transfer passes here), the one before only
    // when a stale answer is due.
    Bytes previous;
    if (damage && damage->how == How::Stale) previous = last_input_;
    last_input_.assign(data.begin(), data.end());
    if (!damage) return true;
    ++next_;
    ++applied_;
    const std::size_t n = data.size();
    switch (damage->how) {
      case How::Lose:
        return false;
      case How::Flip:
        if (n) data[damage->where % n] ^= static_cast<std::uint8_t>(damage->value | 1);
        break;
      case How::Set:
        if (n) data[damage->where % n] = damage->value;
        break;
      case How::Id:
        id = damage->value;
        break;
      case How::Cut:
        data.resize(damage->where % (n + 1));
        break;
      case How::Stale:
        if (!previous.empty()) data = previous;
        break;
      case How::Delay:
        SendRaw(device, id, data, damage->value);
        return false;
      case How::Twice:
        SendRaw(device, id, data, damage->value % 8);
        break;
      case How::Count:
        break;
    }
    if (damage->fixSum && id == kBootId && data.size() == kBootData) {
      data.back() = Sum(data.data(), data.size() - 1, kBootId);
    }
    return true;
  }

  bool OnFeature(MutableByteView report) {
    if (!armed_) return true;
    const Damage* damage = Due();
    ++answers_;
    Bytes previous;
    if (damage && damage->how == How::Stale) previous = last_feature_;
    last_feature_.assign(report.begin(), report.end());
    if (!damage) return true;
    ++next_;
    ++applied_;
    const std::size_t n = report.size();
    switch (damage->how) {
      case How::Lose:
      case How::Delay:
        return false;
      case How::Flip:
        report[damage->where % n] ^= static_cast<std::uint8_t>(damage->value | 1);
        break;
      case How::Set:
        report[damage->where % n] = damage->value;
        break;
      case How::Id:
        report[0] = damage->value;
        break;
      case How::Cut:
        std::fill(report.begin() + damage->where % n, report.end(), std::uint8_t{0});
        break;
      case How::Stale:
        if (previous.size() == n) std::copy(previous.begin(), previous.end(), report.begin());
        break;
      case How::Twice:
      case How::Count:
        break;
    }
    if (damage->fixSum && n == kBlockPacket) report[n - 1] = Sum(report.data(), n - 1);
    return true;
  }

  // Loader packets: kind 1 answers are report 5 with 63 bytes after the
  // id, kinds 3 and 4 answers 135-byte feature reports; each ends with the
  // low byte of the sum of all bytes before it, its id included.
  static constexpr std::uint8_t kBootId = 5;
  static constexpr std::size_t kBootData = 63;
  static constexpr std::size_t kBlockPacket = 135;

  sim::VirtualController& hid_;
  bool armed_ = false;
  bool bypass_ = false;
  std::vector<Damage> damages_;
  std::size_t next_ = 0;
  std::uint32_t answers_ = 0;
  std::uint32_t applied_ = 0;
  Bytes last_input_, last_feature_;
};

}  // namespace velkor::fuzz
