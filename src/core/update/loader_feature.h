// Update kinds 3 and 4: the device's own interface (or the loader
// interface it shows while it waits in its loader) takes loader requests
// as 135-byte feature reports and leaves each answer to be read back as
// the same feature report. Kind 4 differs from kind 3 only in its memory
// layout, its loader's ids and its unlock code.
#pragma once

#include <array>
#include <cstdint>

#include "core/update/loader_common.h"

namespace velkor {

inline constexpr std::size_t kBlockPacketSize = 135;  // with the id
inline constexpr std::size_t kBlockDataSize = 128;
inline constexpr std::size_t kBlockChecksumAt = kBlockPacketSize - 1;
// Feature reports shorter than this cannot carry a loader packet.
inline constexpr std::uint16_t kMinBlockFeatureLength = 135;
inline constexpr int kBlockTries = 101;

using BlockPacket = std::array<std::uint8_t, kBlockPacketSize>;

// A request: command, address and data (at most 128 bytes).
BlockPacket MakeBlockRequest(std::uint8_t command, std::uint16_t address, ByteView data = {});

class FeatureLoaderTransfer : public AttemptTransfer {
 public:
  explicit FeatureLoaderTransfer(TransferContext& context);

  TransferOutcome Run() override;

 protected:
  int Initialise() override;
  bool Erase() override;
  bool Write() override;
  bool Verify() override;
  bool Restart() override;
  // The model's interface, under the binding the transfer started with.
  bool InterfaceOpen() const override;

 private:
  // One request and its answer: the answer's status (3 also when a read
  // answer's bytes differ from the image), or -1.
  int Exchange(BlockPacket request);
  bool Walk(std::uint8_t command);

  std::uint8_t block_id_ = 0;
  std::uint8_t short_id_ = 0;
  std::int32_t bind_count_ = 0;
};

}  // namespace velkor
