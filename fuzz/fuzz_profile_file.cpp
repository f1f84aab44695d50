// Profile files from anywhere: what `velkorctl profile check`, `profile
// import` and `profile show` read, and what the program reads from its
// configuration folder at start ("Default1.Q420" ...). A file must be
// taken only when it has the model's size and checksum, then exactly as it
// is (and written back the same on export); a damaged one in the folder
// must be kept aside and replaced by the defaults; and whatever a taken
// file holds (names, linked programs, button records, host slot numbers,
// settings blocks) must be shown and its macros adopted without a fault.
//
// Random bytes rarely have a profile's size and checksum, so most inputs
// are laid over a valid image of the model (its defaults) and sealed.
// Input:
//   [0] model (mod 19)
//   [1] bit 0 the rest is the whole file as it is; else it is patches over
//       the defaults: offset (u16 LE, mod the size), length, bytes ...
//       bit 1 recompute the device blocks' checksums, bit 2 the file's
//       checksum (both after the patches); bits 4-6 profile number (mod 5)
// Files go to a private temp folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "check.h"
#include "core/device/device_model.h"
#include "core/device/profile_layout.h"
#include "core/device/profile_view.h"
#include "core/macro/macro_store.h"
#include "core/records/function_record.h"
#include "core/registry/registry.h"
#include "core/util/files.h"
#include "device_layer_start.h"
#include "sim/virtual_controller.h"
#include "sim/virtual_host.h"
#include "temp_folder.h"

namespace {

using namespace velkor;
using fuzz::Check;

constexpr std::uint8_t kRaw = 1, kFixBlocks = 2, kFixProfile = 4;

struct World {
  fuzz::TempFolder temp;
  const std::string root = temp.Path();
  sim::VirtualHost host;
  sim::VirtualController hid{host};
  std::unique_ptr<DeviceLayer> layer = fuzz::StartDeviceLayer(host, hid, root + "config/", false);
  DeviceEnvironment& env = layer->Env();
  ModelRegistry& registry = layer->Registry();
};

// A model's default image of a profile, as the program writes it.
const Bytes& Defaults(TDeviceModel& model, int index) {
  static std::map<std::pair<int, int>, Bytes> cache;
  Bytes& image = cache[{model.Model().index, index}];
  if (image.empty()) {
    model.Profiles().Default(index);
    const ByteView made = model.Profiles().Image(index);
    image.assign(made.begin(), made.end());
  }
  return image;
}

void Put(ProfileStore& store, int index, ByteView image) {
  std::copy(image.begin(), image.end(), store.Image(index).begin());
}

// The file of this run: the input as it is, or patched defaults.
Bytes MakeFile(TDeviceModel& model, int index, std::uint8_t flags, ByteView rest) {
  if (flags & kRaw) return Bytes(rest.begin(), rest.end());
  Bytes image = Defaults(model, index);
  for (std::size_t at = 0; at + 3 <= rest.size();) {
    std::size_t offset = (rest[at] | rest[at + 1] << 8) % image.size();
    const std::size_t n = std::min<std::size_t>(rest[at + 2], rest.size() - at - 3);
    for (std::size_t i = 0; i < n && offset < image.size(); ++i) image[offset++] = rest[at + 3 + i];
    at += 3 + n;
  }
  if (flags & (kFixBlocks | kFixProfile)) {
    ProfileStore& store = model.Profiles();
    Put(store, index, image);
    if (flags & kFixBlocks) store.UpdateBlockChecksums(index);
    if (flags & kFixProfile) store.UpdateProfileChecksum(index);
    const ByteView sealed = store.Image(index);
    image.assign(sealed.begin(), sealed.end());
  }
  return image;
}

// `profile check`: which model's profile a file is.
void CheckCommand(ByteView file) {
  const ModelInfo* owner = IdentifyProfileImage(file);
  if (!owner) return;
  Check(LayoutOf(*owner).size == file.size() && VerifyTrailingSum(file, owner->profileSeed));
  (void)WideBufferText(file.first(std::min(file.size(), kProfileNameSize)));
}

// `profile show`: every readable part of a profile.
void ShowCommand(TDeviceModel& model, int index) {
  const ProfileView view = ViewProfile(model, index);
  Check(view.buttons.size() <= static_cast<std::size_t>(model.Model().buttons));
  for (const ButtonView& b : view.buttons) {
    (void)KindName(b.kind);
    for (const std::uint16_t word : b.actions) (void)DescribeAction(word);
  }
  (void)HexDump(view.settings, "  ");
  (void)HexString(view.colour);
  for (int b = 0; b < model.Model().buttons; ++b) {
    (void)model.ButtonLaunchPath(b, index);
    (void)model.ButtonText(b, index);
  }
  (void)model.ProgramLinkActive(index);
  (void)model.LinkedProgramExists(index);
  (void)model.ProfileForProgram(index, StartedProgram{"/usr/bin/true", {}});
}

// What `profile import` does after the file checked out: macro
// assignments join the macro store under their names.
void AdoptMacros(TDeviceModel& model, int index, const std::string& folder) {
  std::optional<MacroStore> macros;
  for (int b = 0; b < model.Model().buttons; ++b) {
    MutableByteView bytes = model.ButtonFunction(b, index);
    std::optional<AssignmentRecord> record = AssignmentRecord::Decode(bytes);
    if (!record || record->Function.kind() != static_cast<std::uint8_t>(FunctionKind::Macro) ||
        record->Function.ActionCount == 0) {
      continue;
    }
    if (!macros) macros.emplace(folder);
    macros->AdoptProfileMacro(*record);
    record->Encode(bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static World w;
  const ModelInfo& info = AllModels()[data[0] % kModelCount];
  const std::uint8_t flags = data[1];
  const int index = (flags >> 4 & 7) % static_cast<int>(kProfileCount);
  auto& model = dynamic_cast<TDeviceModel&>(*w.registry.ModelByCode(info.code));
  ProfileStore& store = model.Profiles();
  const Bytes file = MakeFile(model, index, flags, ByteView(data + 2, size - 2));
  const bool valid = store.ChecksumValid(file);

  CheckCommand(file);

  // Import from a file the user names, and export again.
  const std::string path = w.root + "import.bin";
  Check(WriteFileAtomic(path, file));
  Put(store, index, Defaults(model, index));
  const bool imported = model.TransferProfile(true, index, path);
  Check(imported == valid);
  if (imported) {
    const ByteView image = store.Image(index);
    Check(std::equal(image.begin(), image.end(), file.begin(), file.end()));
    Check(model.TransferProfile(false, index, path));
    Check(ReadWholeFile(path) == file);
    AdoptMacros(model, index, w.env.configFolder);
  }

  // The same file as the program finds it in its folder.
  const std::string own = store.FileName(index);
  Check(WriteFileAtomic(own, file));
  Check(store.Load(index) == (valid ? 0 : 1));
  Check(FileExists(own + ".bad") == !valid);
  if (valid) {
    const ByteView image = store.Image(index);
    Check(std::equal(image.begin(), image.end(), file.begin(), file.end()));
  }
  Check(LoadProfileReadOnly(model, index) == ProfileOrigin::File);
  ShowCommand(model, index);

  // Nothing of this run reaches the next.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(w.env.configFolder, ec)) {
    std::filesystem::remove(entry.path(), ec);
  }
  return 0;
}
