// Feature reports of the simulated model interface: LED geometry and
// colours, fast block reads, live previews, the host stamp, the 256-byte
// memory transport and the loader traffic of update kinds 3 and 4.
#include <algorithm>

#include "sim/virtual_model_device.h"

namespace velkor::sim {

namespace {

// For models whose loader kind does not use the feature loader, these ids fall through to ordinary
// feature handling.
bool IsLoaderReport(const ModelInfo& model, std::uint8_t id) {
  return UsesFeatureLoader(model.loaderKind()) &&
         (id == kLoaderBlockReport || id == kLoaderShortReport);
}

}  // namespace

bool VirtualModelDevice::OnGetFeature(MutableByteView report) {
  const std::uint8_t id = report[0];
  // With no loader protocol attached, every loader get is refused.
  if (IsLoaderReport(*model_, id)) return loader_ && loader_->OnGetFeature(report);
  const Bytes payload = FeaturePayload(id);
  // An empty payload refuses the get; set-only ids reach this through the default case below.
  if (payload.empty()) return false;
  // The payload goes after the report id and is cut to the room the report leaves.
  const std::size_t n = std::min(payload.size(), report.size() - 1);
  std::copy_n(payload.begin(), n, report.begin() + 1);
  return true;
}

Bytes VirtualModelDevice::FeaturePayload(std::uint8_t id) {
  switch (id) {
    case feature::kLedGeometry:
      return Bytes{0, 0, geometry_.rows, geometry_.columns, geometry_.mapRows, geometry_.mapColumns,
                   0};
    case feature::kLedMap:
      return KeyboardLedMap(geometry_);
    case feature::kSecondMap:
      return KeyboardSecondMap(geometry_);
    case feature::kLedColours: {
      const Bytes settings = ShownSettings();
      if (!model_->isKeyboard()) return MouseLedColours(*model_, settings);
      // `layers` owns each layer's bytes and `views` only refers to them, so the views stay valid
      // through the call.
      std::array<Bytes, 4> layers;
      std::array<ByteView, 4> views;
      for (std::size_t j = 0; j < 4; ++j) {
        layers[j] = ShownLayer(static_cast<int>(j));
        views[j] = layers[j];
      }
      return KeyboardLedColours(*model_, geometry_, settings, views, indicators_);
    }
    case feature::kFastSettings: {
      const ByteView block = memory_.BlockBytes(model_->settingsBlock);
      return Bytes(block.begin(), block.end());
    }
    case feature::kFastColours: {
      const ByteView block = memory_.BlockBytes(model_->colourBlock);
      return Bytes(block.begin(), block.end());
    }
    case feature::kLayerAck: {
      // Reads 1 once after an accepted live preview, then 0 until the next one.
      const std::uint8_t taken = layer_ack_ ? 1 : 0;
      layer_ack_ = false;
      return Bytes{taken};
    }
    case feature::kMemoryAck:
      // After a memory request or write, the ack reads 0 for busy_polls_ polls and then 1; with
      // busy_polls_ 2 the reads are 0, 0, 1, 1.
      if (busy_left_ > 0) {
        --busy_left_;
        return Bytes{0};
      }
      return Bytes{1};
    case feature::kMemoryData:
      // Before any memory request, the data report reads as a header and one piece, all zero.
      return read_reply_.empty() ? Bytes(kMemoryHeader + kFeatureMemoryPiece, 0) : read_reply_;
    default:
      return {};  // set-only reports
  }
}

bool VirtualModelDevice::OnSetFeature(ByteView report) {
  const std::uint8_t id = report[0];
  const ByteView payload = report.subspan(1);
  if (IsLoaderReport(*model_, id)) return loader_ && loader_->OnSetFeature(report);
  // A stamp id of 0 means the model has none. The set fails when readU32le finds no value in the
  // payload.
  if (model_->hostStampId != 0 && id == model_->hostStampId) {
    host_stamp_ = readU32le(payload, 0);
    return host_stamp_.has_value();
  }
  // Live ids run from kLive up to, but not including, LiveLayer(kLiveLayers).
  if (id >= feature::kLive && id < feature::LiveLayer(feature::kLiveLayers)) {
    return TakeLiveFeature(id, payload);
  }
  if (model_->transport == Transport::B && id == feature::kMemoryRequest) {
    MemoryRequest(payload);
    return true;
  }
  if (model_->transport == Transport::B && id == feature::kMemoryData) {
    MemoryWriteB(payload);
    return true;
  }
  return false;
}

bool VirtualModelDevice::TakeLiveFeature(std::uint8_t id, ByteView payload) {
  // The result always has `length` bytes: a short payload is padded with zeros and a long one is
  // cut.
  const auto take = [&payload](std::size_t length) {
    Bytes bytes(length, 0);
    std::copy_n(payload.begin(), std::min(length, payload.size()), bytes.begin());
    return bytes;
  };
  if (IsLitKeyboard()) {
    // A lit keyboard keeps one colour layer per live id, indexed from kLive.
    live_layers_[static_cast<std::size_t>(id - feature::kLive)] = take(model_->colourLayer);
    layer_ack_ = true;
    return true;
  }
  // Other keyboards refuse every live id, and mice take only the first one.
  if (model_->isKeyboard() || id != feature::kLive) return false;
  // A mouse previews its whole settings block; the two bytes where the
  // checksum sits carry a preview marker, not a checksum.
  live_settings_ = take(model_->settingsBlock.length);
  return true;
}

void VirtualModelDevice::MemoryRequest(ByteView payload) {
  const std::uint16_t address = readU16le(payload, 0).value_or(0);
  // A request for more than one piece reads at most kFeatureMemoryPiece bytes. The reply header
  // carries the count actually read.
  const std::size_t count =
      std::min<std::size_t>(readU16le(payload, 2).value_or(0), kFeatureMemoryPiece);
  const Bytes bytes = memory_.Read(address, count);
  // The reply always has full size, with zeros after the data read.
  read_reply_.assign(kMemoryHeader + kFeatureMemoryPiece, 0);
  writeU16le(read_reply_, 0, address);
  writeU16le(read_reply_, 2, static_cast<std::uint16_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), read_reply_.begin() + kMemoryHeader);
  busy_left_ = busy_polls_;
}

void VirtualModelDevice::MemoryWriteB(ByteView payload) {
  const std::uint16_t address = readU16le(payload, 0).value_or(0);
  const std::size_t count =
      std::min<std::size_t>(readU16le(payload, 2).value_or(0), kFeatureMemoryPiece);
  // Data is cut to both the stated count and what the payload really carries; a payload no longer
  // than the header writes nothing.
  const ByteView data =
      payload.size() > kMemoryHeader
          ? payload.subspan(kMemoryHeader, std::min(count, payload.size() - kMemoryHeader))
          : ByteView{};
  if (!storing_) ++unframed_writes_;
  memory_.Write(address, data);
  busy_left_ = busy_polls_;
}

}  // namespace velkor::sim
