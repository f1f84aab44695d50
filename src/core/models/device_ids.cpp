/*
 * Turns the text of a devices file into a DeviceIds value and checks it on the way. An IdsReader
 * wraps the parsed IniFile and keeps the first bad value as a message that names the file, section
 * and key. ReadDeviceIds runs three passes in order: it refuses unknown names, reads every model
 * section, then reads the four loader sections. The model pass collects each id pair it accepts,
 * and the loader pass checks its pairs against that list. LoadDeviceIds feeds it a file from disk,
 * BuiltinDeviceIds feeds it the embedded text once, and UdevRulesText turns a finished DeviceIds
 * into udev rules.
 */
#include "core/models/device_ids.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "core/util/files.h"
#include "core/util/ini.h"
#include "core/util/text.h"

namespace velkor {

namespace {

constexpr const char* kVendorSection = "Vendor";
// Positions 0..3 stand for loader kinds 1..4; ReadLoaders and AllowedKeys pick sections by these
// positions.
constexpr const char* kLoaderSections[] = {"Loader1", "Loader2", "Loader3", "Loader4"};

// Builds the location used in messages and in UsedPair::key: ("Q420", "ProductId") gives "[Q420]
// ProductId". An empty key gives only "[Q420]", as for whole-section problems.
std::string KeyName(std::string_view section, std::string_view key) {
  std::string name = "[" + std::string(section) + "]";
  if (!key.empty()) name += " " + std::string(key);
  return name;
}

// Four lower-case hex digits each, so vendor 0x1 with product 0xAB reads "0001:00ab".
std::string PairText(UsbIdPair p) { return FormatText("%04x:%04x", p.vendorId, p.productId); }

// Reads the values of one devices file; the first problem ends the reading
// and is kept in `error`.
class IdsReader {
 public:
  // Both members are references, so the IniFile and the path must outlive the reader.
  IdsReader(const IniFile& ini, const std::string& path) : ini_(ini), path_(path) {}

  const std::string& Error() const { return error_; }

  // Returns false so callers can write "return Fail(...)". A later call would overwrite the
  // message, which is why every caller stops at the first failure.
  bool Fail(std::string_view section, std::string_view key, const std::string& problem) {
    error_ = path_ + ": " + KeyName(section, key) + ": " + problem;
    return false;
  }

  // Refuses sections and keys the program does not know, so that a
  // misspelt optional key is not silently ignored.
  bool OnlyKnownNames() {
    // Names compare without regard to case, as in HasSection, so [q420] and [Q420] are both
    // accepted.
    for (const std::string& section : ini_.Sections()) {
      const std::vector<std::string_view>* keys = AllowedKeys(section);
      if (!keys) return Fail(section, "", "unknown section");
      for (const std::string& key : ini_.Keys(section)) {
        bool known = false;
        for (std::string_view k : *keys) known = known || EqualsNoCase(k, key);
        if (!known) return Fail(section, key, "unknown key");
      }
    }
    return true;
  }

  // Case-insensitive, so a section spelt [q420] satisfies the required Q420 section.
  bool HasSection(std::string_view section) const {
    for (const std::string& s : ini_.Sections()) {
      if (EqualsNoCase(s, section)) return true;
    }
    return false;
  }

  // A number, "0x" + hexadecimal digits or decimal digits, in min..max.
  // A missing key fails unless `present` is given (then it is set false).
  bool Number(std::string_view section, std::string_view key, std::uint32_t min, std::uint32_t max,
              std::uint32_t& out, bool* present = nullptr) {
    const std::optional<std::string> value = ini_.Value(section, key);
    if (present) *present = value.has_value();
    if (!value) return present ? true : Fail(section, key, "missing");
    std::string_view text = TrimBlanks(*value);
    int base = 10;
    // Only "0x" or "0X" followed by at least one character switches to hex. A bare "0x" stays
    // decimal, from_chars stops at the 'x', and the value fails as not a number.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      text.remove_prefix(2);
      base = 16;
    }
    // Parsed into 64 bits so that values above max are compared rather than wrapped: "0x10000" for
    // a U16 gives 65536 > 0xFFFF and is reported as out of range.
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    // A sign, an inner blank or trailing text leaves end short of the text's end. An empty value
    // after trimming also fails all_digits.
    const bool all_digits = !text.empty() && end == text.data() + text.size();
    if (ec == std::errc::result_out_of_range && all_digits) {
      v = ~std::uint64_t{0};  // too many digits: reported as out of range
    } else if (ec != std::errc() || !all_digits) {
      return Fail(section, key,
                  "\"" + *value + "\" is not a number (0x and hexadecimal digits, or decimal)");
    }
    // Both bounds are inclusive. The message shows them in hex, e.g. 0x1..0xFFFF for an id.
    if (v < min || v > max) {
      return Fail(section, key,
                  "\"" + *value + "\" is out of range " + FormatText("0x%X..0x%X", min, max));
    }
    out = static_cast<std::uint32_t>(v);
    return true;
  }

  // min defaults to 0, so usage values may be zero. Id fields pass 1, so a zero vendor or product
  // id is refused.
  bool U16(std::string_view section, std::string_view key, std::uint16_t& out,
           std::uint32_t min = 0, bool* present = nullptr) {
    std::uint32_t v = 0;
    if (!Number(section, key, min, 0xFFFF, v, present)) return false;
    out = static_cast<std::uint16_t>(v);
    return true;
  }

  // The vendor is read first, so a pair with both ids bad reports the vendor key.
  bool Pair(std::string_view section, std::string_view vendorKey, std::string_view productKey,
            UsbIdPair& out) {
    return U16(section, vendorKey, out.vendorId, 1) && U16(section, productKey, out.productId, 1);
  }

  // Unlock1 .. Unlock8 of a section, seven bytes each as hex digit pairs.
  bool Unlock(std::string_view section, UnlockCode& out) {
    // Blanks and tabs anywhere in a value are dropped, so "01 02 ..." and "0102..." read the same.
    // Other separators fail the length or the digit check.
    for (std::size_t r = 0; r < kUnlockReports; ++r) {
      const std::string key = "Unlock" + std::to_string(r + 1);
      const std::optional<std::string> value = ini_.Value(section, key);
      if (!value) return Fail(section, key, "missing");
      std::string digits;
      for (char c : *value) {
        if (c != ' ' && c != '\t') digits += c;
      }
      // Exactly 14 digits must remain. Each pair becomes one byte at r*7+i, so Unlock3's first
      // byte lands at index 14.
      bool ok = digits.size() == 2 * kUnlockReportBytes;
      for (std::size_t i = 0; ok && i < kUnlockReportBytes; ++i) {
        unsigned byte = 0;
        const char* first = digits.data() + 2 * i;
        const auto [end, ec] = std::from_chars(first, first + 2, byte, 16);
        ok = ec == std::errc() && end == first + 2;
        out[r * kUnlockReportBytes + i] = static_cast<std::uint8_t>(byte);
      }
      if (!ok) {
        return Fail(section, key, "\"" + *value + "\" is not 7 bytes as hexadecimal digit pairs");
      }
    }
    return true;
  }

 private:
  // Any code known to FindModel gets the one model list, and Loader3 and Loader4 share a list. The
  // lists are function statics, so the returned pointers stay valid after return.
  static const std::vector<std::string_view>* AllowedKeys(std::string_view section) {
    static const std::vector<std::string_view> vendor = {"VendorId"};
    static const std::vector<std::string_view> model = {"VendorId", "ProductId", "AltVendorId",
                                                        "AltProductId"};
    static const std::vector<std::string_view> loader1 = {
        "UsagePage", "Usage",   "Unlock1", "Unlock2", "Unlock3",
        "Unlock4",   "Unlock5", "Unlock6", "Unlock7", "Unlock8"};
    static const std::vector<std::string_view> loader2 = {
        "VendorId", "ProductId", "WriteEnable", "StringIndex1", "StringIndex2", "StringIndex3"};
    static const std::vector<std::string_view> loader34 = {
        "VendorId", "ProductId", "Unlock1", "Unlock2", "Unlock3",
        "Unlock4",  "Unlock5",   "Unlock6", "Unlock7", "Unlock8"};
    if (EqualsNoCase(section, kVendorSection)) return &vendor;
    if (FindModel(section)) return &model;
    if (EqualsNoCase(section, kLoaderSections[0])) return &loader1;
    if (EqualsNoCase(section, kLoaderSections[1])) return &loader2;
    if (EqualsNoCase(section, kLoaderSections[2]) || EqualsNoCase(section, kLoaderSections[3])) {
      return &loader34;
    }
    return nullptr;
  }

  const IniFile& ini_;
  const std::string& path_;
  std::string error_;
};

// An id pair already taken, with the location that took it, quoted by duplicate messages.
struct UsedPair {
  UsbIdPair pair;
  std::string key;  // "[Q420] ProductId"
};

// Linear search over at most two entries per model read so far.
const UsedPair* FindPair(const std::vector<UsedPair>& used, UsbIdPair pair) {
  for (const UsedPair& u : used) {
    if (u.pair == pair) return &u;
  }
  return nullptr;
}

// [Vendor] VendorId is read first as the default vendor. Then every registry model's section is
// read in registry order. Each new pair is checked against all earlier ones, including the same
// model's own pairs, so an alternate equal to the model's id fails.
bool ReadModels(IdsReader& in, DeviceIds& ids, std::vector<UsedPair>& used) {
  std::uint16_t vendor = 0;
  if (!in.U16(kVendorSection, "VendorId", vendor, 1)) return false;
  for (const ModelInfo& m : AllModels()) {
    const std::string section(m.code);
    // Every model must have ids, so a missing section is an error rather than a skip.
    if (!in.HasSection(section)) return in.Fail(section, "", "section missing");
    ModelUsbIds& out = ids.models[static_cast<std::size_t>(m.index)];
    bool own_vendor = false;
    if (!in.U16(section, "VendorId", out.id.vendorId, 1, &own_vendor)) return false;
    // With [Vendor] VendorId=0x1234 and no VendorId under a model, that model gets vendor 0x1234
    // together with its own ProductId.
    if (!own_vendor) out.id.vendorId = vendor;
    if (!in.U16(section, "ProductId", out.id.productId, 1)) return false;
    UsbIdPair alt;
    bool has_alt_vendor = false, has_alt_product = false;
    if (!in.U16(section, "AltVendorId", alt.vendorId, 1, &has_alt_vendor) ||
        !in.U16(section, "AltProductId", alt.productId, 1, &has_alt_product)) {
      return false;
    }
    // Exactly one of the pair present is an error naming the absent one: AltVendorId alone reports
    // AltProductId missing. The alternate vendor never falls back to the default vendor.
    if (has_alt_vendor != has_alt_product) {
      return in.Fail(section, has_alt_vendor ? "AltProductId" : "AltVendorId",
                     "missing (AltVendorId and AltProductId go together)");
    }
    // Reset before assigning, so the result does not depend on what ids held before.
    out.alternate.reset();
    if (has_alt_vendor) out.alternate = alt;

    // A clash on the alternate is reported under AltProductId even when its vendor is the same as
    // another model's.
    std::vector<std::pair<UsbIdPair, std::string>> mine = {{out.id, "ProductId"}};
    if (out.alternate) mine.emplace_back(*out.alternate, "AltProductId");
    for (const auto& [pair, key] : mine) {
      if (const UsedPair* other = FindPair(used, pair)) {
        return in.Fail(section, key, PairText(pair) + " is already used by " + other->key);
      }
      // The stored key is the full location, e.g. "[Q420] ProductId", so later messages can say
      // who holds the pair.
      used.push_back({pair, KeyName(section, key)});
    }
  }
  return true;
}

// Reads Loader1 to Loader4 in that order and stops at the first failure. Loader1 has no USB ids of
// its own. Loader pairs are checked only against model pairs, not against each other, so two
// loaders may share a pair.
bool ReadLoaders(IdsReader& in, DeviceIds& ids, const std::vector<UsedPair>& models) {
  const char* s1 = kLoaderSections[0];
  if (!in.U16(s1, "UsagePage", ids.boot.usagePage) || !in.U16(s1, "Usage", ids.boot.usage) ||
      !in.Unlock(s1, ids.boot.unlock)) {
    return false;
  }

  const char* s2 = kLoaderSections[1];
  if (!in.Pair(s2, "VendorId", "ProductId", ids.isp.id) ||
      !in.U16(s2, "WriteEnable", ids.isp.writeEnable)) {
    return false;
  }
  // Reads StringIndex1..StringIndex3, each in 1..255, into the array in order.
  for (std::size_t i = 0; i < ids.isp.stringIndices.size(); ++i) {
    std::uint32_t index = 0;
    if (!in.Number(s2, "StringIndex" + std::to_string(i + 1), 1, 255, index)) return false;
    ids.isp.stringIndices[i] = static_cast<std::uint8_t>(index);
  }

  if (!in.Pair(kLoaderSections[2], "VendorId", "ProductId", ids.loader3.id) ||
      !in.Unlock(kLoaderSections[2], ids.loader3.unlock) ||
      !in.Pair(kLoaderSections[3], "VendorId", "ProductId", ids.loader4.id) ||
      !in.Unlock(kLoaderSections[3], ids.loader4.unlock)) {
    return false;
  }

  // A loader under a model's ids would be taken for that model's own
  // interface (or the other way round).
  const std::pair<const char*, UsbIdPair> loaders[] = {
      {s2, ids.isp.id}, {kLoaderSections[2], ids.loader3.id}, {kLoaderSections[3], ids.loader4.id}};
  // A clash is reported under the loader's ProductId key even though the vendor is part of the
  // pair.
  for (const auto& [section, pair] : loaders) {
    if (const UsedPair* other = FindPair(models, pair)) {
      return in.Fail(section, "ProductId", PairText(pair) + " is already used by " + other->key);
    }
  }
  return true;
}

// Codes of the models whose loaderKind is kind, in registry order, joined by ", "; empty when no
// model has that kind.
std::string ModelsOfKind(LoaderKind kind) {
  std::string list;
  for (const ModelInfo& m : AllModels()) {
    if (m.loaderKind() != kind) continue;
    if (!list.empty()) list += ", ";
    list += m.code;
  }
  return list;
}

// The three passes short-circuit in order. error is written only on failure and only when it is
// given, and name appears only in messages.
std::optional<DeviceIds> ReadDeviceIds(const IniFile& ini, const std::string& name,
                                       std::string* error) {
  IdsReader in(ini, name);
  DeviceIds ids;
  std::vector<UsedPair> used;
  if (!in.OnlyKnownNames() || !ReadModels(in, ids, used) || !ReadLoaders(in, ids, used)) {
    if (error) *error = in.Error();
    return std::nullopt;
  }
  return ids;
}

}  // namespace

// Kinds 1 and 2 use their own structs, boot and isp, so they give nullptr here.
const FeatureLoaderIds* DeviceIds::FeatureLoader(LoaderKind kind) const {
  switch (kind) {
    case LoaderKind::Kind3:
      return &loader3;
    case LoaderKind::Kind4:
      return &loader4;
    default:
      return nullptr;
  }
}

// An unreadable file gets its own message. A readable one is checked by ReadDeviceIds, whose
// messages start with the same path.
std::optional<DeviceIds> LoadDeviceIds(const std::string& path, std::string* error) {
  const std::optional<IniFile> ini = IniFile::Load(path);
  if (!ini) {
    if (error) *error = path + ": cannot be read";
    return std::nullopt;
  }
  return ReadDeviceIds(*ini, path, error);
}

// Parsed once, on the first call, through a function-local static; later calls return the same
// object.
const DeviceIds& BuiltinDeviceIds() {
  static const DeviceIds ids = [] {
    std::string error;
    std::optional<DeviceIds> read =
        ReadDeviceIds(IniFile::Parse(BuiltinDeviceIdsText()), "built-in devices.ini", &error);
    if (!read) {
      // The text is the shipped file, which the build embeds and the tests
      // read with this parser: a broken copy is a broken build, and running
      // on made-up ids would only fail later and less clearly.
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return *std::move(read);
  }();
  return ids;
}

std::string FindDeviceIdsFile() {
  if (const char* env = std::getenv("VELKOR_DEVICES_FILE"); env && *env) return env;
  const std::string exe = ExeFolder();
  // Relative paths are appended to ExeFolder() with no separator added. The first one that exists
  // wins.
  for (const char* relative : {"data/devices.ini", "../share/velkor/devices.ini"}) {
    std::string path = exe + relative;
    if (FileExists(path)) return path;
  }
  return {};
}

// Rules come out in first-seen order: models in registry order, then the loaders of kinds 2, 3 and
// 4. A pair with several owners, such as two loaders on one pair, gets one rule whose comment
// joins the owners with "; ".
std::string UdevRulesText(const DeviceIds& ids) {
  // One rule per distinct pair; the comment above it says whose it is.
  std::vector<std::pair<UsbIdPair, std::string>> rules;
  auto add = [&rules](UsbIdPair pair, const std::string& who) {
    for (auto& [p, names] : rules) {
      if (p == pair) {
        names += "; " + who;
        return;
      }
    }
    rules.emplace_back(pair, who);
  };
  for (const ModelInfo& m : AllModels()) {
    const ModelUsbIds& mid = ids.Of(m);
    add(mid.id, std::string(m.code));
    if (mid.alternate) add(*mid.alternate, std::string(m.code) + " (second identity)");
  }
  add(ids.isp.id, "firmware loader, kind 2 (" + ModelsOfKind(LoaderKind::Kind2) + ")");
  add(ids.loader3.id, "firmware loader, kind 3 (" + ModelsOfKind(LoaderKind::Kind3) + ")");
  add(ids.loader4.id, "firmware loader, kind 4 (" + ModelsOfKind(LoaderKind::Kind4) + ")");

  std::string text =
      "# Velkor keyboards and mice: lets the logged-in user open their hidraw\n"
      "# nodes, for configuration and firmware updates, and their USB device\n"
      "# nodes, from which the string descriptors are read.\n"
      "# Generated from devices.ini. Install as /etc/udev/rules.d/70-velkor.rules\n"
      "# (uaccess needs a name that sorts before 73-seat-late.rules), then run\n"
      "#   udevadm control --reload && udevadm trigger\n";
  // Each pair gets two rules. The hidraw rule matches ATTRS, which also searches parent devices,
  // because the ids sit on the USB parent. The usb rule matches ATTR on the device node itself.
  for (const auto& [pair, who] : rules) {
    text += "\n# " + who + "\n";
    text += FormatText(
        "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", "
        "TAG+=\"uaccess\"\n",
        pair.vendorId, pair.productId);
    text += FormatText(
        "SUBSYSTEM==\"usb\", ATTR{idVendor}==\"%04x\", ATTR{idProduct}==\"%04x\", "
        "TAG+=\"uaccess\"\n",
        pair.vendorId, pair.productId);
  }
  return text;
}

}  // namespace velkor
