#include "core/firmware/firmware_file_name.h"

#include "core/util/text.h"

namespace velkor {

namespace {

// A cursor over the name that only ever moves forward within it.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }

  bool Literal(std::string_view literal) {
    if (text_.substr(pos_).starts_with(literal)) {
      pos_ += literal.size();
      return true;
    }
    return false;
  }

  // One or more characters other than `stop` (a skipped scanf field).
  bool SkipRunWithout(char stop) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != stop) ++pos_;
    return pos_ > start;
  }

  // Exactly four hexadecimal digits.
  std::optional<std::uint16_t> Hex4() {
    if (text_.size() - pos_ < 4) return std::nullopt;
    std::uint16_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_ + static_cast<std::size_t>(i)];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (digit < 0) return std::nullopt;
      value = static_cast<std::uint16_t>(value << 4 | digit);
    }
    pos_ += 4;
    return value;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

constexpr std::string_view kExtension = ".hex";

}  // namespace

std::string FirmwareFileMask(const FirmwareNamePattern& pattern) {
  // Built from pieces: a run of question marks in a literal reads as trigraphs.
  const auto any = [](std::size_t n) { return std::string(n, '?'); };
  std::string mask(pattern.prefix);
  if (pattern.dated) mask += "-" + any(6) + "-*." + any(2);
  mask += "-" + any(4) + "-" + any(4);
  return mask;
}

std::optional<FirmwareFileName> ParseFirmwareFileName(std::string_view name,
                                                      const FirmwareNamePattern& pattern) {
  if (name.size() < kExtension.size() ||
      !EqualsNoCase(name.substr(name.size() - kExtension.size()), kExtension)) {
    return std::nullopt;
  }
  // Keep the extension's '.': it closes the last field.
  Reader in(name.substr(0, name.size() - kExtension.size() + 1));

  if (!in.Literal(pattern.prefix) || !in.Literal("-")) return std::nullopt;
  if (pattern.dated) {
    if (!in.SkipRunWithout('-') || !in.Literal("-")) return std::nullopt;  // build date
    if (!in.SkipRunWithout('.') || !in.Literal(".")) return std::nullopt;  // "1" of "1.07"
    if (!in.SkipRunWithout('-') || !in.Literal("-")) return std::nullopt;  // "07"
  }
  FirmwareFileName result;
  const std::optional<std::uint16_t> version = in.Hex4();
  if (!version) return std::nullopt;
  result.version = *version;
  if (in.Literal(".")) {
    if (!in.AtEnd()) return std::nullopt;
    return result;  // no checksum in the name
  }
  if (!in.Literal("-")) return std::nullopt;
  result.checksum = in.Hex4();
  if (!result.checksum || !in.Literal(".") || !in.AtEnd()) return std::nullopt;
  return result;
}

std::string_view FileNamePart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace velkor
