// Writes the seed corpora of the fuzz targets that take structured input
// (fuzz/corpus/<target>/), from the program's own writers and tables, so
// that every seed is a valid input of its kind and the fuzzer starts where
// the parsers do real work:
//   write_fuzz_seeds <source folder>
// The seeds are kept small; the targets build the large images (profile
// images, firmware images) from them.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/device/profile_layout.h"
#include "core/lighting/light_sync.h"
#include "core/macro/macro_record.h"
#include "core/models/model_info.h"
#include "core/records/function_record.h"
#include "core/util/bytes.h"
#include "core/util/files.h"
#include "sim/firmware_images.h"

namespace {

using namespace velkor;

std::string g_corpus;

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  const std::string folder = g_corpus + target + "/";
  MakeFolders(folder);
  if (!WriteFileAtomic(folder + name, bytes)) {
    std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), name.c_str());
    std::exit(1);
  }
}

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

std::uint8_t IndexOf(std::string_view code) {
  return static_cast<std::uint8_t>(FindModel(code)->index);
}

// ---- Firmware file names: [model] name ----

void FirmwareNames() {
  for (const char* code : {"Q420", "V100", "V323", "V430", "V650"}) {
    const ModelInfo& m = *FindModel(code);
    const ImageBuffer image = sim::SimFirmwareImage(m, m.imageVersion);
    Bytes seed{IndexOf(code)};
    Append(seed, Text(sim::SimFirmwareName(m, m.imageVersion, ImageSum(image))));
    Seed("fuzz_firmware_file_name", std::string(code) + "_named", seed);
  }
  // A name that ends after the version, and one in capitals.
  const ModelInfo& q = *FindModel("Q420");
  std::string name = sim::SimFirmwareName(q, 0x0105, 0x56B4);
  Bytes seed{IndexOf("Q420")};
  Append(seed, Text(name.substr(0, name.size() - 9) + ".hex"));
  Seed("fuzz_firmware_file_name", "Q420_version_only", seed);
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  seed = {IndexOf("Q420")};
  Append(seed, Text(name));
  Seed("fuzz_firmware_file_name", "Q420_capitals", seed);
}

// ---- Light sync: [keep, live, category] file ----

void LightSync() {
  Bytes seed{0x3C};  // any category, nothing kept
  Append(seed, LightSyncRecord{}.EncodeFile());
  Seed("fuzz_light_sync", "defaults", seed);

  LightSyncRecord r;
  r.Effect = 3;
  r.RgbMode = 1;
  r.Brightness = 4;
  r.Speed = 1;
  r.DeviceMask = 0x203;
  r.Color = 0x3080FF;
  seed = {0x3E};  // live
  Append(seed, r.EncodeFile());
  Seed("fuzz_light_sync", "trails_live", seed);
  seed = {0x05};  // keyboards only, kept
  Append(seed, r.EncodeFile());
  Seed("fuzz_light_sync", "trails_keyboards_kept", seed);
  Bytes damaged = r.EncodeFile();
  damaged.back() ^= 1;
  seed = {0x3C};
  Append(seed, damaged);
  Seed("fuzz_light_sync", "damaged_sum", seed);
}

// ---- sysfs: absent mask, fields, report descriptor ----

// The configuration interface of a model as its report descriptor names
// it: vendor page, 63-byte input and output reports with the model's id,
// and feature reports.
Bytes ModelDescriptor(const ModelInfo& m) {
  const std::uint8_t page_lo = static_cast<std::uint8_t>(m.usagePage & 0xFF);
  const std::uint8_t page_hi = static_cast<std::uint8_t>(m.usagePage >> 8);
  return {0x06, page_lo,    page_hi,  // usage page
          0x0A, page_lo,    page_hi,  // usage
          0xA1, 0x01,                 // application collection
          0x85, m.reportId, 0x15,    0x00, 0x26, 0xFF, 0x00, 0x75,
          0x08, 0x95,       0x3F,    0x09, 0x01, 0x81, 0x02,        // input
          0x09, 0x02,       0x91,    0x02,                          // output
          0x85, 0x10,       0x95,    0x3F, 0x09, 0x03, 0xB1, 0x02,  // feature 16
          0x85, 0x40,       0x95,    0x01, 0x09, 0x04, 0xB1, 0x02,  // feature 64
          0xC0};
}

void Field(Bytes& to, std::string_view text) {
  to.push_back(static_cast<std::uint8_t>(text.size()));
  Append(to, Text(text));
}

void Sysfs() {
  const ModelInfo& m = *FindModel("Q420");
  const Bytes product_descriptor = {16, 3, 'V', 0, 'e', 0, 'l', 0, 'k', 0, 'o', 0, 'r', 0, ' ', 0};
  Bytes seed{0, 0};
  Field(
      seed,
      "DRIVER=hid-generic\nHID_ID=0003:00003A1E:00001420\nHID_NAME=Velkor Ltd Velkor Q420\n"
      "HID_PHYS=usb-0000:00:14.0-2/input0\nHID_UNIQ=\nMODALIAS=hid:b0003g0001v00003A1Ep00001420\n");
  Field(seed, "MAJOR=189\nMINOR=4\nDEVNAME=bus/usb/001/005\nDEVTYPE=usb_device\nDRIVER=usb\n");
  Field(seed, "3a1e\n");
  Field(seed, "1420\n");
  Field(seed, "0105\n");
  Field(seed, "1\n");
  Field(seed, "2\n");
  Field(seed, "5\n");
  Field(seed, "Velkor Q420\n");
  seed.push_back(static_cast<std::uint8_t>(product_descriptor.size()));
  Append(seed, product_descriptor);
  Append(seed, ModelDescriptor(m));
  Seed("fuzz_hidraw_sysfs", "q420_usb", seed);

  // Off USB (no USB device folder files), as a Bluetooth device shows.
  seed = {0xFE, 0x01};
  Field(seed, "HID_ID=0005:00003A1E:00001420\nHID_NAME=Velkor Q420\n");
  for (int i = 1; i < 10; ++i) Field(seed, "");
  Append(seed, ModelDescriptor(m));
  Seed("fuzz_hidraw_sysfs", "q420_bluetooth", seed);
}

// ---- Profile files: [model, flags] patches (offset u16, length, bytes) ----

void Patch(Bytes& to, std::size_t offset, const Bytes& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t n = std::min<std::size_t>(bytes.size() - done, 255);
    to.push_back(static_cast<std::uint8_t>((offset + done) & 0xFF));
    to.push_back(static_cast<std::uint8_t>((offset + done) >> 8));
    to.push_back(static_cast<std::uint8_t>(n));
    to.insert(to.end(), bytes.begin() + static_cast<long>(done),
              bytes.begin() + static_cast<long>(done + n));
    done += n;
  }
}

Bytes Wide(std::u16string_view text) {
  Bytes out;
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

void Profiles() {
  constexpr std::uint8_t kSealed = 0x06;  // block and file checksums recomputed
  for (const char* code : {"Q420", "Q421", "V323", "V650"}) {
    Seed("fuzz_profile_file", std::string(code) + "_defaults", Bytes{IndexOf(code), kSealed});
  }
  // A named profile linked to a program, with a macro on button 2 and a
  // hot key on button 3, as profile 3 of a V323.
  const ModelInfo& m = *FindModel("V323");
  const ProfileLayout layout = LayoutOf(m);
  Bytes seed{IndexOf("V323"), kSealed | 0x20};
  Patch(seed, layout.name, Wide(u"Raid night"));
  Patch(seed, layout.linkedProgram, Wide(u"/usr/games/raid"));
  AssignmentRecord macro;
  macro.Function.Kind = static_cast<std::uint8_t>(FunctionKind::Macro);
  macro.Function.ActionCount = 4;
  macro.Function.Actions = {0x0004, 0xC014, 0x4004, 0xC014};
  SetMacroName(macro, u"Fire twice");
  Patch(seed, layout.assignments + 1 * record_layout::kAssignmentRecordSize, macro.Encode());
  AssignmentRecord hotkey;
  hotkey.Function = MakeHotKeyRecord(true, false, true, false, 0x0016);
  Patch(seed, layout.assignments + 2 * record_layout::kAssignmentRecordSize, hotkey.Encode());
  Seed("fuzz_profile_file", "V323_named_macro", seed);
  // Not a profile at all.
  Seed("fuzz_profile_file", "raw_short", Bytes{IndexOf("Q420"), 0x01, 'P', 'R', 'O'});
}

// ---- Model reports: [model] operations of 5 bytes ----

void ModelReports() {
  const auto op = [](Bytes& to, std::initializer_list<std::uint8_t> bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
  };
  for (const char* code : {"Q420", "Q421", "Q641", "V100", "V323", "V650"}) {
    Bytes seed{IndexOf(code)};
    op(seed, {2, 0, 0, 0, 0});     // status event
    op(seed, {2, 1, 5, 0, 0});     // host key 5
    op(seed, {2, 3, 4, 2, 0});     // settings changed on the device
    op(seed, {3, 1, 20, 0, 0});    // the window shows for 80 ms
    op(seed, {1, 0x11, 3, 1, 7});  // damage: the 4th answer from here gets a byte flipped
    op(seed, {3, 0, 0, 0, 0});     // bound anew
    op(seed, {3, 2, 2, 0, 0});     // profile 3 selected
    op(seed, {3, 3, 1, 0, 0});     // applied
    op(seed, {4, 10, 0, 0, 0});    // 40 ms pass
    Seed("fuzz_model_reports", std::string(code) + "_session", seed);
  }
  // A memory answer and a status answer nobody asked for.
  Bytes seed{IndexOf("Q420")};
  op(seed, {0, 0, 63, 0, 0});
  Bytes answer(63, 0);
  answer[0] = 3;
  answer[1] = 0x10;
  answer[3] = 59;
  Append(seed, answer);
  op(seed, {0, 0, 63, 0, 0});
  answer.assign(63, 0xFF);
  answer[0] = 1;
  Append(seed, answer);
  Seed("fuzz_model_reports", "Q420_unasked", seed);
}

// ---- Loader answers: [kind, faults, image] damage records ----

void Damage(Bytes& to, std::uint16_t skip, std::uint8_t how, std::uint8_t where,
            std::uint8_t value) {
  to.insert(to.end(), {static_cast<std::uint8_t>(skip & 0xFF), static_cast<std::uint8_t>(skip >> 8),
                       how, where, value});
}

void LoaderAnswers() {
  // Answers of a whole transfer: kind 1 about 1020 (40 of them calibrate),
  // kind 2 about 1490, kinds 3 and 4 with a four-chunk image 10.
  struct Kind {
    std::uint8_t pick;
    const char* name;
    std::uint16_t inWrite, inVerify;
  };
  const Kind kinds[] = {
      {0, "kind1", 300, 800}, {1, "kind2", 600, 1200}, {2, "kind3", 3, 7}, {3, "kind4", 3, 7}};
  constexpr std::uint8_t kImage = 3;  // kinds 3 and 4: four chunks
  constexpr std::uint8_t kFlip = 1, kSet = 2, kLose = 0, kStale = 5, kFixSum = 0x80;
  for (const Kind& k : kinds) {
    Seed("fuzz_loader_answers", std::string(k.name) + "_clean", Bytes{k.pick, 0, kImage});
    Bytes seed{k.pick, 0, kImage};
    Damage(seed, k.inWrite, kFlip | kFixSum, 8, 0x01);  // a wrong echo or status, summed right
    Seed("fuzz_loader_answers", std::string(k.name) + "_write_echo", seed);
    seed = {k.pick, 0, kImage};
    Damage(seed, k.inVerify, kSet | kFixSum, 2, 3);  // "mismatch" in the verify
    Seed("fuzz_loader_answers", std::string(k.name) + "_verify_status", seed);
    seed = {k.pick, 0, kImage};
    Damage(seed, k.inWrite, kLose, 0, 0);
    Damage(seed, k.inVerify - k.inWrite, kStale, 0, 0);
    Seed("fuzz_loader_answers", std::string(k.name) + "_lost_and_stale", seed);
  }
  // A device that does not come back after its restart, and a kind 1
  // device whose answers lag behind.
  Seed("fuzz_loader_answers", "kind3_never_returns", Bytes{2, 0x18, kImage});
  Seed("fuzz_loader_answers", "kind1_lagging", Bytes{0, 0x04, 0});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_fuzz_seeds SOURCE_FOLDER\n");
    return 2;
  }
  g_corpus = WithTrailingSlash(argv[1]) + "fuzz/corpus/";
  FirmwareNames();
  LightSync();
  Sysfs();
  Profiles();
  ModelReports();
  LoaderAnswers();

  // The shipped device id file is the seed of its reader.
  const std::optional<Bytes> ids = ReadWholeFile(WithTrailingSlash(argv[1]) + "data/devices.ini");
  if (!ids) return 1;
  Seed("fuzz_device_ids", "devices.ini", *ids);
  return 0;
}
