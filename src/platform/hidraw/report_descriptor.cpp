#include "platform/hidraw/report_descriptor.h"

#include <algorithm>

namespace velkor {

namespace {

enum class ItemType : std::uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

namespace MainTag {
constexpr std::uint8_t Input = 0x8;
constexpr std::uint8_t Output = 0x9;
constexpr std::uint8_t Collection = 0xA;
constexpr std::uint8_t Feature = 0xB;
constexpr std::uint8_t EndCollection = 0xC;
}  // namespace MainTag

namespace GlobalTag {
constexpr std::uint8_t UsagePage = 0x0;
constexpr std::uint8_t ReportSize = 0x7;
constexpr std::uint8_t ReportId = 0x8;
constexpr std::uint8_t ReportCount = 0x9;
constexpr std::uint8_t Push = 0xA;
constexpr std::uint8_t Pop = 0xB;
}  // namespace GlobalTag

namespace LocalTag {
constexpr std::uint8_t Usage = 0x0;
constexpr std::uint8_t UsageMinimum = 0x1;
}  // namespace LocalTag

constexpr std::uint8_t kLongItemPrefix = 0xFE;

struct Item {
  ItemType type = ItemType::Main;
  std::uint8_t tag = 0;
  std::uint8_t size = 0;  // data bytes of a short item: 0, 1, 2 or 4
  std::uint32_t data = 0;
  bool isLong = false;
};

// Decodes the item at `pos`. Returns its whole length (prefix included), or
// nullopt when it reaches past the end.
std::optional<std::size_t> ReadItem(ByteView descriptor, std::size_t pos, Item& item) {
  const auto prefix = readU8(descriptor, pos);
  if (!prefix) return std::nullopt;
  item = Item{};
  if (*prefix == kLongItemPrefix) {
    // Long items: a size byte and a tag byte, then the data. No tag is
    // defined for them, so they are only stepped over.
    const auto dataSize = readU8(descriptor, pos + 1);
    if (!dataSize || !readU8(descriptor, pos + 2)) return std::nullopt;
    const std::size_t length = 3 + std::size_t{*dataSize};
    if (descriptor.size() - pos < length) return std::nullopt;
    item.isLong = true;
    return length;
  }
  item.type = static_cast<ItemType>((*prefix >> 2) & 0x3);
  item.tag = static_cast<std::uint8_t>(*prefix >> 4);
  switch (*prefix & 0x3) {
    case 0:
      item.size = 0;
      break;
    case 1: {
      const auto v = readU8(descriptor, pos + 1);
      if (!v) return std::nullopt;
      item.size = 1;
      item.data = *v;
      break;
    }
    case 2: {
      const auto v = readU16le(descriptor, pos + 1);
      if (!v) return std::nullopt;
      item.size = 2;
      item.data = *v;
      break;
    }
    default: {
      const auto v = readU32le(descriptor, pos + 1);
      if (!v) return std::nullopt;
      item.size = 4;
      item.data = *v;
      break;
    }
  }
  return 1 + std::size_t{item.size};
}

struct GlobalState {
  std::uint16_t usagePage = 0;
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint8_t reportId = 0;
};

// Of the local items only the first usage matters here: it names a
// collection. A 4-byte usage carries its own page in the high half.
struct LocalState {
  bool hasUsage = false;
  bool hasOwnPage = false;
  std::uint16_t page = 0;
  std::uint16_t usage = 0;
};

// Shared by the const and the mutable callers.
template <typename Collection>
auto& ReportsOf(Collection& collection, HidReportType type) {
  switch (type) {
    case HidReportType::Input:
      return collection.input;
    case HidReportType::Output:
      return collection.output;
    case HidReportType::Feature:
      break;
  }
  return collection.feature;
}

class Parser {
 public:
  explicit Parser(ByteView descriptor) : descriptor_(descriptor) {}

  std::optional<HidDescriptorInfo> Run(HidDescriptorError& error) {
    std::size_t pos = 0;
    std::size_t items = 0;
    while (pos < descriptor_.size()) {
      if (++items > kHidMaxItems) return Fail(error, HidDescriptorError::TooManyItems);
      Item item;
      const auto length = ReadItem(descriptor_, pos, item);
      if (!length) return Fail(error, HidDescriptorError::Truncated);
      pos += *length;
      if (item.isLong) continue;
      HidDescriptorError e = HidDescriptorError::None;
      switch (item.type) {
        case ItemType::Main:
          e = OnMain(item);
          break;
        case ItemType::Global:
          e = OnGlobal(item);
          break;
        case ItemType::Local:
          OnLocal(item);
          break;
        case ItemType::Reserved:
          break;
      }
      if (e != HidDescriptorError::None) return Fail(error, e);
    }
    if (depth_ != 0) return Fail(error, HidDescriptorError::UnclosedCollection);
    error = HidDescriptorError::None;
    return std::move(info_);
  }

 private:
  static std::optional<HidDescriptorInfo> Fail(HidDescriptorError& out, HidDescriptorError e) {
    out = e;
    return std::nullopt;
  }

  HidDescriptorError OnMain(const Item& item) {
    HidDescriptorError e = HidDescriptorError::None;
    switch (item.tag) {
      case MainTag::Input:
        e = AddReport(HidReportType::Input);
        break;
      case MainTag::Output:
        e = AddReport(HidReportType::Output);
        break;
      case MainTag::Feature:
        e = AddReport(HidReportType::Feature);
        break;
      case MainTag::Collection:
        e = OpenCollection(static_cast<std::uint8_t>(item.data & 0xFF));
        break;
      case MainTag::EndCollection:
        if (depth_ == 0) return HidDescriptorError::EndWithoutCollection;
        --depth_;
        break;
      default:
        break;
    }
    // Local items last until the next main item.
    local_ = LocalState{};
    return e;
  }

  HidDescriptorError OpenCollection(std::uint8_t kind) {
    if (depth_ >= kHidMaxCollectionDepth) return HidDescriptorError::NestingTooDeep;
    if (++collectionItems_ > kHidMaxCollections) return HidDescriptorError::TooManyItems;
    if (depth_ == 0) {
      HidCollectionInfo collection;
      // A short usage takes the page in effect at the collection item, so
      // that "Usage, Usage Page, Collection" names the page that follows it.
      collection.usagePage = local_.hasOwnPage ? local_.page : global_.usagePage;
      collection.usage = local_.usage;
      collection.kind = kind;
      info_.collections.push_back(std::move(collection));
    }
    ++depth_;
    return HidDescriptorError::None;
  }

  HidDescriptorError AddReport(HidReportType type) {
    const std::uint64_t bits = std::uint64_t{global_.reportSize} * global_.reportCount;
    if (bits > kHidMaxReportBits) return HidDescriptorError::ReportTooLong;
    if (depth_ == 0) return HidDescriptorError::None;  // belongs to no collection
    auto& reports = ReportsOf(info_.collections.back(), type);
    const std::uint8_t id = global_.reportId;
    auto it = std::lower_bound(reports.begin(), reports.end(), id,
                               [](const HidReportInfo& r, std::uint8_t v) { return r.id < v; });
    if (it == reports.end() || it->id != id) it = reports.insert(it, HidReportInfo{id, 0});
    if (bits > kHidMaxReportBits - it->bits) return HidDescriptorError::ReportTooLong;
    it->bits += static_cast<std::uint32_t>(bits);
    return HidDescriptorError::None;
  }

  HidDescriptorError OnGlobal(const Item& item) {
    switch (item.tag) {
      case GlobalTag::UsagePage:
        global_.usagePage = static_cast<std::uint16_t>(item.data & 0xFFFF);
        break;
      case GlobalTag::ReportSize:
        global_.reportSize = item.data;
        break;
      case GlobalTag::ReportCount:
        global_.reportCount = item.data;
        break;
      case GlobalTag::ReportId:
        // Id 0 is reserved for "no report id" and cannot be declared.
        if (item.data == 0 || item.data > 0xFF) return HidDescriptorError::BadReportId;
        global_.reportId = static_cast<std::uint8_t>(item.data);
        info_.usesReportIds = true;
        break;
      case GlobalTag::Push:
        if (stack_.size() >= kHidMaxPushDepth) return HidDescriptorError::PushTooDeep;
        stack_.push_back(global_);
        break;
      case GlobalTag::Pop:
        if (stack_.empty()) return HidDescriptorError::PopWithoutPush;
        global_ = stack_.back();
        stack_.pop_back();
        break;
      default:
        break;  // logical/physical ranges and units do not change lengths
    }
    return HidDescriptorError::None;
  }

  void OnLocal(const Item& item) {
    if (item.tag != LocalTag::Usage && item.tag != LocalTag::UsageMinimum) return;
    if (local_.hasUsage) return;
    local_.hasUsage = true;
    local_.usage = static_cast<std::uint16_t>(item.data & 0xFFFF);
    if (item.size == 4) {
      local_.hasOwnPage = true;
      local_.page = static_cast<std::uint16_t>(item.data >> 16);
    }
  }

  ByteView descriptor_;
  HidDescriptorInfo info_;
  GlobalState global_;
  LocalState local_;
  std::vector<GlobalState> stack_;
  std::size_t depth_ = 0;
  std::size_t collectionItems_ = 0;
};

}  // namespace

std::optional<HidDescriptorInfo> ParseReportDescriptor(ByteView descriptor,
                                                       HidDescriptorError* error) {
  HidDescriptorError e = HidDescriptorError::None;
  auto info = Parser(descriptor).Run(e);
  if (error) *error = e;
  return info;
}

const char* DescribeHidDescriptorError(HidDescriptorError error) {
  switch (error) {
    case HidDescriptorError::None:
      return "no error";
    case HidDescriptorError::Truncated:
      return "item reaches past the end of the descriptor";
    case HidDescriptorError::BadReportId:
      return "report id 0 or above 255";
    case HidDescriptorError::ReportTooLong:
      return "report longer than 65535 bytes";
    case HidDescriptorError::PushTooDeep:
      return "too many nested Push items";
    case HidDescriptorError::PopWithoutPush:
      return "Pop without Push";
    case HidDescriptorError::NestingTooDeep:
      return "collections nested too deep";
    case HidDescriptorError::EndWithoutCollection:
      return "End Collection without open collection";
    case HidDescriptorError::UnclosedCollection:
      return "collection not closed at the end";
    case HidDescriptorError::TooManyItems:
      return "too many items or collections";
  }
  return "unknown error";
}

const std::vector<HidReportInfo>& Reports(const HidCollectionInfo& collection, HidReportType type) {
  return ReportsOf(collection, type);
}

const HidReportInfo* FindReport(const HidCollectionInfo& collection, HidReportType type,
                                std::uint8_t id) {
  for (const auto& report : Reports(collection, type)) {
    if (report.id == id) return &report;
  }
  return nullptr;
}

std::uint16_t MaxReportLength(const HidCollectionInfo& collection, HidReportType type) {
  std::uint16_t longest = 0;
  for (const auto& report : Reports(collection, type))
    longest = std::max(longest, report.byteLength());
  return longest;
}

const HidCollectionInfo* FindCollection(const HidDescriptorInfo& info, std::uint16_t usagePage,
                                        std::uint16_t usage) {
  for (const auto& collection : info.collections) {
    if (collection.usagePage == usagePage && collection.usage == usage) return &collection;
  }
  return nullptr;
}

}  // namespace velkor
