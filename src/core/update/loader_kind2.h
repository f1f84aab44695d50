// Update kind 2: the device restarts into a separate in-system-programming
// loader when three string descriptors are read from it in a fixed order;
// the loader shows up as another HID device (the loader's own ids, 37-byte
// reports) at the same place on the bus. It programs 0xC000..0xF7FF in
// 512-byte sectors and 32-byte pieces and answers every request, but only
// the arrival of an answer says anything: the transfer is judged by reading
// the whole area back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/update/loader_common.h"

namespace velkor {

inline constexpr std::size_t kIspReportSize = 37;  // with the id, which is 0
inline constexpr std::size_t kIspAnswerSize = 36;
inline constexpr std::size_t kIspDataAt = 5;
inline constexpr std::size_t kIspAnswerDataAt = 4;
inline constexpr std::uint16_t kIspUsagePage = 0xFF32;
inline constexpr std::uint16_t kIspUsage = 0;
inline constexpr std::uint16_t kIspAreaFirst = 0xC000;
inline constexpr std::uint16_t kIspAreaLast = 0xF7FF;

enum IspCommand : std::uint8_t {
  kIspControl = 0xF0,  // byte 2 says which setting
  kIspErase = 0xEF,    // the 512-byte sector at the set address
  kIspRead = 0xF1,     // 32 bytes at the address in bytes 2..3
  kIspLeave = 0xBB,    // leave the loader and restart
};
enum IspControl : std::uint8_t {
  kIspWriteEnable = 0xCE,
  kIspParameter = 0xCC,
  kIspAddress = 0xC8,
  kIspProgram = 0xCA,
};
inline constexpr std::uint8_t kIspControlByte3 = 0x18;
inline constexpr std::uint8_t kIspShortData = 0x02;  // byte 4 of a two-byte setting
inline constexpr std::uint8_t kIspPieceData = 0x20;  // byte 4 of a program or read
inline constexpr std::uint16_t kIspEraseParameter = 1875;
inline constexpr std::uint16_t kIspProgramParameter = 480;

using IspRequest = std::array<std::uint8_t, kIspReportSize>;

// Whether `candidate` is the programming device sitting at `location`
// (where the device being updated was).
bool FindIspDevice(const IspLoaderIds& ids, const std::string& location, HidDevice& candidate);

// The final comparison can only pass for an image whose bytes outside the
// programmed area are blank (as far as the 16-bit sum can tell); anything
// else would be erased and written only to fail at the end.
bool IspImageFitsArea(const ImageBuffer& image);

class IspLoaderTransfer : public LoaderTransfer {
 public:
  explicit IspLoaderTransfer(TransferContext& context);

  TransferOutcome Run() override;
  // The answer handler.
  void OnDeviceData(HidDevice& device, std::uint8_t reportId, ByteView data) override;

 private:
  // Sends a request and waits for an answer; true when one came.
  bool Exchange(const IspRequest& request);
  bool Control(std::uint8_t setting, std::uint16_t value);
  bool EraseArea();
  bool WriteArea();
  // Reads the area back; false when a read got no answer.
  bool ReadArea();
  bool LeaveLoader();
  bool LoaderOpen() const { return IsAttached(ctx_.loaders.isp); }
  void ReleaseLoader();
  void CountProgress(std::uint32_t bytes);

  Bytes working_;
  Bytes readback_;
  std::array<std::uint8_t, kIspAnswerSize> answer_{};
  bool answered_ = false;
  std::string location_;
  std::int32_t bind_count_ = 0;
  std::uint32_t progress_bytes_ = 0;
};

}  // namespace velkor
