// Update kind 1: the boot interface a device shows beside its normal
// interfaces (same USB ids, its own usage, 64-byte reports with id 5).
// Every request is answered by an input report echoing command, address
// and length; a write answer echoes the bytes programmed and a read answer
// carries the bytes read, which are compared with the image here.
//
// Some boot interfaces only pass an answer on once further reports follow
// the request; a short calibration at initialisation picks how many
// padding packets to send after each request.
#pragma once

#include <array>
#include <cstdint>

#include "core/update/loader_common.h"

namespace velkor {

inline constexpr std::uint8_t kBootReportId = 5;
inline constexpr std::size_t kBootPacketSize = 64;  // with the id
inline constexpr std::size_t kBootDataSize = 57;
inline constexpr std::uint16_t kBootReportLength = 64;
inline constexpr std::size_t kUnlockReportSize = 1 + kUnlockReportBytes;
inline constexpr int kMaxPadCount = 3;
inline constexpr int kCalibrationReads = 10;

using BootPacket = std::array<std::uint8_t, kBootPacketSize>;

// Whether `candidate` is the boot interface of the device `model` is bound
// to: the same ids and bus location as the model's interface, the boot
// usage, 64-byte input and output reports and report id 5 both ways.
bool FindBootInterface(const TClassDevice& model, const BootInterfaceIds& ids,
                       HidDevice& candidate);

// A request: command, address, length and data (at most 57 bytes).
BootPacket MakeBootRequest(std::uint8_t command, std::uint16_t address, ByteView data = {});

class BootLoaderTransfer : public AttemptTransfer {
 public:
  explicit BootLoaderTransfer(TransferContext& context);

  TransferOutcome Run() override;
  // OnBootAnswer.
  void OnDeviceData(HidDevice& device, std::uint8_t reportId, ByteView data) override;

  int PadCount() const { return pad_count_; }

 protected:
  int Initialise() override;
  bool Erase() override;
  bool Write() override;
  bool Verify() override;
  bool Restart() override;
  bool InterfaceOpen() const override;

 private:
  enum class AnswerState { None, Bad, Good };

  // One request and its answer: the answer's status, or -1.
  int Exchange(BootPacket request);
  bool SendUnlock();
  void Calibrate();
  // Write (true) or verify walk over the application area.
  bool Walk(bool write);
  HidDevice* Boot() const { return ctx_.loaders.boot; }

  Bytes working_;         // the image as the transfer started
  Bytes echo_;            // bytes echoed by write answers
  Bytes readback_;        // bytes carried by read answers
  std::string location_;  // where the boot interface sits

  // The exchange in flight and the last answer.
  std::uint16_t expected_address_ = 0;
  std::uint8_t expected_length_ = 0;
  std::uint8_t answer_command_ = 0;
  std::uint8_t answer_status_ = 0;
  AnswerState answer_ = AnswerState::None;
  bool calibrating_ = false;
  int pad_count_ = 0;
};

}  // namespace velkor
