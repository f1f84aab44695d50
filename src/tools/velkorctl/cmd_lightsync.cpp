// lightsync show|set: the common lighting record ("lightSyncData.bin")
// and its application to the connected lit devices.
#include <algorithm>
#include <iterator>

#include "core/registry/light_sync_all.h"
#include "core/util/decimal.h"
#include "core/util/files.h"
#include "core/util/text.h"
#include "tools/velkorctl/commands.h"
#include "tools/velkorctl/json_output.h"

namespace velkor::cli {

namespace {

// Time for the models' deferred live uploads to go out after a change.
constexpr std::uint32_t kApplySettleMs = 500;

// Pairs an effect's command-line key with the text id that RecordText passes to Cli::Text for the
// effect's display name.
struct EffectName {
  const char* key;
  int textId;
};
// The position in this table is the effect number kept in the record. ParseEffect returns it, and
// EffectKey and RecordText index by it, so reordering the entries changes what each stored number
// means.
constexpr EffectName kEffects[] = {
    {"all-light", 127}, {"breathe", 128}, {"colorful-cycle", 129}, {"light-trails", 125}};

// Device kinds of the mask bits 0..7.
constexpr const char* kKindNames[] = {"keyboard", "mouse",   "mousepad", "headset",
                                      "speaker",  "chassis", "fan",      "hub"};

// Prints the low byte first, so red is kept in bits 0..7 and blue in bits 16..23. For example,
// 0x0080FF prints as "FF8000".
std::string ColourText(std::uint32_t bgr) {
  return FormatText("%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Accepts an optional leading '#' and then exactly six hex digits of either case. Any other text
// gives nullopt, including an empty one.
std::optional<std::uint32_t> ParseColour(std::string_view text) {
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  std::uint32_t rgb = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
  }
  // Swaps the outer bytes of the 0xRRGGBB value so red lands in the low byte, the order ColourText
  // reads. For example, "#FF8000" builds 0xFF8000 and returns 0x0080FF.
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// Tries three forms in order: "0x" followed by hex digits, then a decimal number up to 0xFFFFFFFF,
// then a comma-separated list of kind names. Each name sets the bit of its position in kKindNames.
std::optional<std::uint32_t> ParseMask(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::uint32_t mask = 0;
    for (const char c : text.substr(2)) {
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      // A value above 0x0FFFFFFF would lose its top digit on the next shift, so a ninth
      // significant hex digit is refused. Leading zeros still pass.
      if (digit < 0 || mask > 0x0FFFFFFFu) return std::nullopt;
      mask = mask << 4 | static_cast<std::uint32_t>(digit);
    }
    return mask;
  }
  if (const std::optional<long> n = ParseDecimal(text, 0, 0xFFFFFFFFL)) {
    return static_cast<std::uint32_t>(*n);
  }
  std::uint32_t mask = 0;
  std::size_t pos = 0;
  // Each pass takes the text up to the next comma or the end. pos goes past text.size() only after
  // the last entry, which ends the loop.
  while (pos <= text.size()) {
    const std::size_t end = std::min(text.find(',', pos), text.size());
    const std::string_view name = text.substr(pos, end - pos);
    pos = end + 1;
    // Empty entries are skipped, so "keyboard,,fan," gives bits 0 and 6, which is 0x41. A repeated
    // name sets the same bit again.
    if (name.empty()) continue;
    bool known = false;
    for (std::size_t bit = 0; bit < std::size(kKindNames); ++bit) {
      if (EqualsNoCase(name, kKindNames[bit])) {
        mask |= 1u << bit;
        known = true;
      }
    }
    // One unknown name rejects the whole list rather than just dropping that name.
    if (!known) return std::nullopt;
  }
  return mask;
}

// Names match without regard to case and give their table index. Failing that, a decimal 0..3 is
// taken as the index itself.
std::optional<int> ParseEffect(std::string_view text) {
  for (std::size_t i = 0; i < std::size(kEffects); ++i) {
    if (EqualsNoCase(text, kEffects[i].key)) return static_cast<int>(i);
  }
  if (const std::optional<long> n = ParseDecimal(text, 0, 3)) return static_cast<int>(*n);
  return std::nullopt;
}

// File means a record was read and decoded, Defaults means no file exists, and Damaged means a
// file exists but could not be read or decoded. Both non-File cases come with a default-built
// record.
enum class Origin { File, Defaults, Damaged };

// The stored record without writing anything.
LightSyncRecord ReadRecord(const std::string& folder, Origin& origin) {
  const std::string path = folder + kLightSyncFileName;
  // Preset so that the early return for a missing file reports Defaults.
  origin = Origin::Defaults;
  if (!FileExists(path)) return {};
  // A failed read and a record that DecodeFile refuses both fall through to Damaged.
  if (const std::optional<Bytes> data = ReadWholeFile(path, LightSyncRecord::kFileSize + 1)) {
    if (std::optional<LightSyncRecord> record = LightSyncRecord::DecodeFile(*data)) {
      origin = Origin::File;
      return *record;
    }
  }
  origin = Origin::Damaged;
  return {};
}

// A stored number past the table prints as "effect N" instead of indexing out of range.
std::string EffectKey(std::uint8_t effect) {
  return effect < std::size(kEffects) ? kEffects[effect].key : "effect " + std::to_string(effect);
}

// Walks all 32 bits, naming bits 0..7 from kKindNames and any others "bitN". For example, 0x101
// gives "keyboard,bit8", and 0 gives "none".
std::string MaskNames(std::uint32_t mask) {
  std::string names;
  for (std::size_t bit = 0; bit < 32; ++bit) {
    if (!(mask & (1u << bit))) continue;
    if (!names.empty()) names += ",";
    names += bit < std::size(kKindNames) ? kKindNames[bit] : "bit" + std::to_string(bit);
  }
  return names.empty() ? "none" : names;
}

// The record's members, added to `json`.
void AddRecordJson(Json& json, const LightSyncRecord& r) {
  Json colours = Json::array();
  for (const std::uint32_t c : r.UserColors) {
    // Slots holding kEmptyColour become JSON null, so an unused slot stays distinct from a real
    // colour.
    colours.push_back(c == LightSyncRecord::kEmptyColour ? Json() : Json(ColourText(c)));
  }
  json["effect"] = static_cast<int>(r.Effect);
  json["effectName"] = EffectKey(r.Effect);
  json["mode"] = r.RgbMode ? "cycle" : "single";
  json["brightness"] = static_cast<int>(r.Brightness);
  json["speed"] = static_cast<int>(r.Speed);
  // Widened to 64 bits so that a mask with bit 31 set is written as a positive number.
  json["deviceMask"] = static_cast<std::int64_t>(r.DeviceMask);
  json["color"] = ColourText(r.Color);
  json["userColors"] = std::move(colours);
}

std::string RecordText(const LightSyncRecord& r) {
  // A known effect shows its Cli::Text name with the key in parentheses. An unknown one shows
  // "effect N" in both places.
  const std::string effect =
      r.Effect < std::size(kEffects) ? Cli::Text(kEffects[r.Effect].textId) : EffectKey(r.Effect);
  std::string out = "Effect:     " + effect + " (" + EffectKey(r.Effect) + ")\n";
  out += std::string("Mode:       ") + (r.RgbMode ? "colour cycle" : "single colour") + "\n";
  out += FormatText("Brightness: %d\nSpeed:      %d\n", r.Brightness, r.Speed);
  out += "Colour:     " + ColourText(r.Color) + "\n";
  out += FormatText("Devices:    %s (0x%X)\n", MaskNames(r.DeviceMask).c_str(), r.DeviceMask);
  return out;
}

}  // namespace

int RunLightSyncShow(Cli& cli, const CommandArgs&) {
  Origin origin = Origin::File;
  // ReadRecord writes nothing, so show works where no setting has been stored. It overwrites
  // origin in every case.
  const LightSyncRecord record = ReadRecord(cli.ConfigFolder(), origin);
  const char* source = origin == Origin::File      ? "file"
                       : origin == Origin::Damaged ? "damaged"
                                                   : "defaults";
  if (cli.Json()) {
    Json json;
    json["source"] = source;
    AddRecordJson(json, record);
    cli.Out(JsonText(std::move(json)));
    return kExitOk;
  }
  std::string out = RecordText(record);
  if (origin == Origin::Defaults) out += "(no setting stored yet: the defaults)\n";
  if (origin == Origin::Damaged) out += "(the stored file is damaged: the defaults are shown)\n";
  cli.Out(out);
  return kExitOk;
}

int RunLightSyncSet(Cli& cli, const CommandArgs& args) {
  // Every value is checked before anything is touched.
  std::optional<int> effect, brightness, speed, mode;
  std::optional<std::uint32_t> colour, mask;
  // The value is parsed inside the condition. An absent option leaves the optional empty, and the
  // stored field below then stays as it was.
  if (auto v = args.Value("--effect"); v && !(effect = ParseEffect(*v))) {
    return cli.Usage("--effect takes 0..3 or all-light, breathe, colorful-cycle, light-trails");
  }
  if (auto v = args.Value("--color"); v && !(colour = ParseColour(*v))) {
    return cli.Usage("--color takes six hexadecimal digits RRGGBB");
  }
  if (auto v = args.Value("--brightness")) {
    if (const auto n = ParseDecimal(*v, 0, 3)) brightness = static_cast<int>(*n);
    if (!brightness) return cli.Usage("--brightness takes 0..3");
  }
  if (auto v = args.Value("--speed")) {
    if (const auto n = ParseDecimal(*v, 0, 3)) speed = static_cast<int>(*n);
    if (!speed) return cli.Usage("--speed takes 0..3");
  }
  if (auto v = args.Value("--mode")) {
    if (EqualsNoCase(*v, "single")) mode = 0;
    if (EqualsNoCase(*v, "cycle")) mode = 1;
    if (!mode) return cli.Usage("--mode takes single or cycle");
  }
  if (auto v = args.Value("--devices"); v && !(mask = ParseMask(*v))) {
    return cli.Usage(
        "--devices takes a number or names: keyboard,mouse,mousepad,headset,"
        "speaker,chassis,fan,hub");
  }

  // The lock is taken and the folder prepared only after every option has been checked, so a usage
  // error changes nothing.
  if (!cli.Lock() || !cli.PrepareConfigFolder()) return kExitFailed;
  const std::string& folder = cli.ConfigFolder();
  // Starts from the stored record, so fields without an option keep their stored values.
  LightSyncRecord record = LoadLightSync(folder);
  if (effect) record.Effect = static_cast<std::uint8_t>(*effect);
  if (colour) record.Color = *colour;
  if (brightness) record.Brightness = static_cast<std::uint8_t>(*brightness);
  if (speed) record.Speed = static_cast<std::uint8_t>(*speed);
  if (mode) record.RgbMode = static_cast<std::uint8_t>(*mode);
  if (mask) record.DeviceMask = *mask;
  // The record is saved before any device is touched, so a failed save leaves every device
  // unchanged.
  if (!SaveLightSync(folder, record))
    return cli.Fail("cannot write " + folder + kLightSyncFileName);

  // From here on a failure still leaves the newly saved record in place but returns kExitFailed.
  DeviceLayer* layer = cli.Devices();
  if (!layer) return kExitFailed;
  ModelRegistry& registry = layer->Registry();
  ApplyLightSyncAll(registry, &record, true, false, -1);
  registry.StampModels(-1);
  layer->Settle(kApplySettleMs);

  // One entry for each available model with lighting, paired with whether its kind is covered by
  // the mask.
  std::vector<std::pair<std::string, bool>> lit;  // model, synchronised
  for (int i = 0; i < registry.ModelCount(); ++i) {
    const TClassDevice* m = registry.ModelAt(i);
    if (!m || !m->IsAvailable(false) || !m->HasLighting()) continue;
    // The model's category value is ANDed with the mask. For example, category 0x2 against mask
    // 0x41 gives 0, so that model is reported as keeping its own lighting.
    const bool synced = (static_cast<std::uint32_t>(m->DeviceCategory()) & record.DeviceMask) != 0;
    lit.emplace_back(std::string(m->Model().code), synced);
  }
  if (cli.Json()) {
    Json devices = Json::array();
    for (const auto& [code, synced] : lit) {
      devices.push_back({{"model", code}, {"synchronised", synced}});
    }
    Json json = Json::object();
    AddRecordJson(json, record);
    json["devices"] = std::move(devices);
    cli.Out(JsonText(std::move(json)));
    return kExitOk;
  }
  std::string out = "Stored:\n" + RecordText(record);
  // Printed under the stored record when no model passed the filter above.
  if (lit.empty()) out += "No lit device is connected.\n";
  for (const auto& [code, synced] : lit) {
    out += code + (synced ? ": synchronised\n" : ": keeps its own lighting (not in the mask)\n");
  }
  cli.Out(out);
  return kExitOk;
}

}  // namespace velkor::cli
