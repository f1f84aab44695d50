/*
 * Implements the behaviour shared by the model classes on top of TClassDevice. It keeps a profile
 * store of images (one per profile index), a byte mirror of the device's memory, and a settings
 * ini file holding the active profile and a write-pending mark. ReadAll fills the mirror through
 * command answers (HandleDeviceData) or feature reports, both ending in StoreMemoryAnswer.
 * ReadAdoptOrWrite then either copies the mirror into the active profile (AdoptDevice) or writes
 * that profile back to the device. BeginHostWrite and EndHostWrite bracket a write, so a write cut
 * short is seen and redone at the next binding.
 */
#include "core/device/device_model.h"

#include <algorithm>
#include <string_view>

#include "core/device/model_defaults.h"
#include "core/firmware/firmware_file_name.h"
#include "core/firmware/firmware_folder.h"
#include "core/records/function_record.h"
#include "core/skins/skin_contract_models.h"
#include "core/texts/text_tables.h"
#include "core/util/files.h"
#include "core/util/ini.h"

namespace velkor {

namespace {
// Each poll of PollMemoryAck pauses through WaitWithMessages(1) before the next try, so a write
// waits up to ten times as many polls for its acknowledgement as a read does.
constexpr int kReadPolls = 500, kWritePolls = 5000;
constexpr std::string_view kSettingSection = "Setting";
constexpr std::string_view kWritePendingKey = "WritePending";
}  // namespace

// The store gets a callback that fills a fresh profile image with the model's defaults; the mirror
// starts as memorySize() zero bytes until ReadAll fills it.
TDeviceModel::TDeviceModel(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id)
    : TClassDevice(env, model, id),
      store_(model, [this](MutableByteView image, int index) { FillDefaults(image, index); }),
      mirror_(model.memorySize(), 0) {
  // The store must know the folder before any profile is loaded; the settings file name below is
  // built from the same configFolder.
  store_.SetFolder(env.configFolder);
  int active = ReadIniInt(SettingsFileName(), "Setting", "ActiveProfile", 0);
  // A hand-edited value outside 0..4 would select no profile at all.
  if (active < 0 || active > 4) active = 0;
  // All three indices start equal: a file holding ActiveProfile=2 makes active, applied and
  // current profile 2.
  ActiveProfile = AppliedProfile = CurrentProfile = active;
  // Read without writing a default back: a file without the key is what
  // every model that never had a write cut short keeps. A value that is not
  // a number counts as set: writing the host's profile once more is the
  // harmless mistake.
  if (const std::optional<IniFile> ini = IniFile::Load(SettingsFileName())) {
    const std::optional<std::string> mark = ini->Value(kSettingSection, kWritePendingKey);
    // Worked cases: WritePending=1 gives true, WritePending=0 false, a non-number true
    // (value_or(1)), and no key false; with no readable file the flag keeps its initial value.
    write_pending_ = mark && ParseIniInt(*mark, false).value_or(1) != 0;
  }
}

// The result is configFolder, then settingsPrefix and fileCode run together, then ".ini";
// configFolder carries its own trailing '/'.
std::string TDeviceModel::SettingsFileName() const {
  return env_.configFolder + std::string(model_.settingsPrefix) + std::string(model_.fileCode) +
         ".ini";
}

// -1 stores the current profile; an index outside 0..4 changes neither ActiveProfile nor the file.
void TDeviceModel::StoreActiveProfile(int index) {
  if (index == -1) index = CurrentProfile;
  if (index < 0 || index > 4) return;
  ActiveProfile = index;
  WriteIniInt(SettingsFileName(), "Setting", "ActiveProfile", index);
}

// Returns true at once when the flag already has that value, without touching the file. The flag
// changes before the file is written, so a false return still leaves write_pending_ at the new
// value.
bool TDeviceModel::SetHostWritePending(bool pending) {
  if (write_pending_ == pending) return true;
  write_pending_ = pending;
  const std::string file = SettingsFileName();
  IniFile ini;
  // With no file yet, the ini starts empty, and saving creates a file holding only this key.
  if (FileExists(file)) {
    std::optional<IniFile> loaded = IniFile::Load(file);
    if (!loaded) return false;  // unreadable: never replace it with a file of one key
    ini = std::move(*loaded);
  }
  // Cleared, the key goes: the file then holds what it always held.
  if (pending) {
    ini.SetValue(kSettingSection, kWritePendingKey, "1");
  } else {
    ini.RemoveKey(kSettingSection, kWritePendingKey);
  }
  return ini.Save(file);
}

void TDeviceModel::BeginHostWrite() {
  // Only a model that may transfer and is attached marks a write; otherwise no write to the device
  // can be cut short.
  if (Enabled && IsAttached()) SetHostWritePending(true);
}

void TDeviceModel::EndHostWrite(int profile, bool completed) {
  // The mark is cleared only when the write completed and the mirror matches the profile byte for
  // byte. Otherwise it stays set, and ReadAdoptOrWrite rewrites the profile at the next binding.
  if (completed && MirrorHolds(profile)) SetHostWritePending(false);
}

bool TDeviceModel::MirrorHolds(int profile) {
  const int p = ProfileIndex(profile);
  if (p < 0) return false;
  // The four-iterator std::equal also returns false when the two views differ in length.
  const auto same = [](ByteView a, ByteView b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  };
  return same(store_.SettingsBlock(p), MirrorSettings()) &&
         same(store_.ColourBlock(p), MirrorColour()) &&
         same(store_.FunctionBlocks(p), MirrorFunctions());
}

// Maps -1 to CurrentProfile and anything outside the profile range to -1: with CurrentProfile 3,
// -1 gives 3 and 7 gives -1.
int TDeviceModel::ProfileIndex(int profile) const {
  if (profile == -1) profile = CurrentProfile;
  return profile >= 0 && profile < static_cast<int>(kProfileCount) ? profile : -1;
}

int TDeviceModel::CheckProfileIndex(int index) { return index; }

void TDeviceModel::FillDefaults(MutableByteView image, int index) {
  FillModelDefaults(model_, image, index);
}

// ---- Mirror ----

MutableByteView TDeviceModel::MirrorSettings() {
  // The mirror holds the settings block, then the colour block, then the function blocks to its
  // end. With a 64-byte settings block and a 32-byte colour block, colour takes bytes 64..95 and
  // the functions start at 96.
  return MutableByteView(mirror_).first(model_.settingsBlock.length);
}

MutableByteView TDeviceModel::MirrorColour() {
  return MutableByteView(mirror_).subspan(model_.settingsBlock.length, model_.colourBlock.length);
}

MutableByteView TDeviceModel::MirrorFunctions() {
  return MutableByteView(mirror_).subspan(model_.settingsBlock.length + model_.colourBlock.length);
}

// std::copy writes as many bytes as each store block holds, so every store block must fit in its
// mirror piece.
void TDeviceModel::MirrorFromProfile(int index) {
  if (ProfileIndex(index) < 0) return;
  auto copy = [](ByteView from, MutableByteView to) {
    std::copy(from.begin(), from.end(), to.begin());
  };
  copy(store_.SettingsBlock(index), MirrorSettings());
  copy(store_.ColourBlock(index), MirrorColour());
  copy(store_.FunctionBlocks(index), MirrorFunctions());
}

// A piece is stored only when it lies wholly inside one range. If the colour block sits at 0x100
// with 32 bytes, 16 bytes answered for 0x110 land at colour offset 16 (16+16 ≤ 32). Pieces that
// straddle two ranges or match none are dropped.
void TDeviceModel::StoreMemoryAnswer(std::uint16_t address, ByteView bytes) {
  struct Range {
    std::uint32_t address, length;
    MutableByteView mirror;
  };
  const Range ranges[] = {
      {model_.settingsBlock.address, model_.settingsBlock.length, MirrorSettings()},
      {model_.colourBlock.address, model_.colourBlock.length, MirrorColour()},
      {model_.functionAddress,
       static_cast<std::uint32_t>(model_.functionCount) * model_.functionSize, MirrorFunctions()},
  };
  for (const Range& r : ranges) {
    // Testing address < r.address first keeps the unsigned subtraction below from wrapping;
    // zero-length blocks are skipped.
    if (r.length == 0 || address < r.address) continue;
    const std::uint32_t offset = address - r.address;
    if (offset + bytes.size() > r.length) continue;
    std::copy(bytes.begin(), bytes.end(), r.mirror.begin() + offset);
    return;
  }
}

// ---- Memory transfers ----

bool TDeviceModel::PollMemoryAck(int maxPolls) {
  for (int poll = 0; poll < maxPolls; ++poll) {
    std::array<std::uint8_t, 1> ack{};
    // Succeeds on the first nonzero acknowledgement byte. It stops early when the host is
    // terminating or the device is gone, and returns false once maxPolls tries are used up.
    if (GetFeatureReport(feature::kMemoryAck, ack) && ack[0] != 0) return true;
    if (env_.host.Terminating() || !IsAttached()) return false;
    env_.host.WaitWithMessages(1);
  }
  return false;
}

bool TDeviceModel::ReadMemory(std::uint16_t address, std::size_t count) {
  std::size_t done = 0;
  // With transport A, true only means each read command was sent; the bytes arrive as input
  // reports that HandleDeviceData hands to StoreMemoryAnswer.
  if (model_.transport == Transport::A) {
    while (done < count) {
      const std::size_t n = std::min(count - done, kCommandMemoryPiece);
      if (!SendCommand(Command::ReadMemory, static_cast<std::uint16_t>(address + done), nullptr,
                       n)) {
        return false;
      }
      done += n;
    }
    return true;
  }
  while (done < count) {
    const std::size_t n = std::min(count - done, kFeatureMemoryPiece);
    const auto piece_address = static_cast<std::uint16_t>(address + done);
    std::array<std::uint8_t, kMemoryHeader> request{};
    // The request header carries the piece address and byte count, both little-endian; the device
    // must acknowledge before the data report is fetched.
    writeU16le(request, 0, piece_address);
    writeU16le(request, 2, static_cast<std::uint16_t>(n));
    if (!SetFeatureReport(feature::kMemoryRequest, request) || !PollMemoryAck(kReadPolls)) {
      return false;
    }
    std::array<std::uint8_t, kMemoryHeader + kFeatureMemoryPiece> answer{};
    if (!GetFeatureReport(feature::kMemoryData, answer)) return false;
    // The data report repeats the header, so the payload starts at kMemoryHeader; only n bytes of
    // it are taken, even if the report is longer.
    StoreMemoryAnswer(piece_address, ByteView(answer).subspan(kMemoryHeader, n));
    done += n;
  }
  return true;
}

bool TDeviceModel::WriteMemory(std::uint16_t address, ByteView data, bool settingsBlock) {
  std::size_t done = 0;
  if (model_.transport == Transport::A) {
    while (done < data.size()) {
      const std::size_t n = std::min(data.size() - done, kCommandMemoryPiece);
      // settingsBlock only chooses the command on transport A; the feature path below writes both
      // kinds through kMemoryData.
      if (!SendCommand(settingsBlock ? Command::WriteSettings : Command::WriteFunction,
                       static_cast<std::uint16_t>(address + done), data.subspan(done, n))) {
        return false;
      }
      done += n;
    }
    return true;
  }
  while (done < data.size()) {
    const std::size_t n = std::min(data.size() - done, kFeatureMemoryPiece);
    std::array<std::uint8_t, kMemoryHeader + kFeatureMemoryPiece> request{};
    // Address plus offset is cast to 16 bits, so a range that runs past 0xFFFF wraps to low
    // addresses.
    writeU16le(request, 0, static_cast<std::uint16_t>(address + done));
    writeU16le(request, 2, static_cast<std::uint16_t>(n));
    std::copy_n(data.begin() + static_cast<long>(done), n, request.begin() + kMemoryHeader);
    if (!SetFeatureReport(feature::kMemoryData, request) || !PollMemoryAck(kWritePolls)) {
      return false;
    }
    done += n;
  }
  return true;
}

bool TDeviceModel::ReadAll() {
  // Loading the active profile and copying it into the mirror first means any block that is not
  // read keeps the profile's bytes, not zeros.
  store_.Load(ActiveProfile);
  MirrorFromProfile(ActiveProfile);
  if (!SendCommand(Command::Status)) return false;
  auto read_block = [&](const MemoryBlock& block, std::uint8_t fastReport, MutableByteView mirror) {
    if (block.length == 0) return true;
    // Keyboards first try one fast feature report that fills the whole mirror block; if it fails,
    // the block is read piece by piece.
    if (model_.isKeyboard() && fastReport != 0 && GetFeatureReport(fastReport, mirror)) return true;
    return ReadMemory(block.address, block.length);
  };
  if (!read_block(model_.settingsBlock, feature::kFastSettings, MirrorSettings())) return false;
  if (!read_block(model_.colourBlock, feature::kFastColours, MirrorColour())) return false;
  return ReadMemory(model_.functionAddress,
                    static_cast<std::size_t>(model_.functionCount) * model_.functionSize);
}

void TDeviceModel::ReadAdoptOrWrite() {
  // The mark is taken before reading, because it decides between adopting and rewriting.
  const bool pending = HostWritePending();
  if (!ReadAll()) {
    if (pending) env_.Notify(*this, DeviceNotice::UnfinishedWriteFailed);
    return;
  }
  if (!pending) {
    // A device whose blocks pass their checksums and whose records needed no identification is
    // adopted as is. Otherwise the host profile, now updated with the device data, is written
    // back.
    if (!AdoptDevice()) WriteAll(false, false);
    return;
  }
  // The device holds some part of the host's last write, each block under a
  // valid checksum: adopting it would put the older profile back, or a mix
  // of old and new blocks. The saved active profile goes to the device
  // instead, as a normal pass over the blocks that differ. Reading took the
  // status values the device reported into the profile; the file has what
  // the user saved.
  store_.Load(ActiveProfile);
  // The saved profile becomes the current one, so WriteAll and the refreshed pages work on it and
  // not on whatever was selected.
  CurrentProfile = ActiveProfile;
  const bool done = WriteAll(false, false);
  RefreshPages();
  env_.Notify(*this,
              done ? DeviceNotice::UnfinishedWriteCompleted : DeviceNotice::UnfinishedWriteFailed);
}

// Returns false when a block checksum fails, leaving the store untouched. Otherwise it copies the
// mirror into the active profile and returns true only when no record had to be identified, so the
// caller writes identified records back.
bool TDeviceModel::AdoptDevice() {
  if (!BlockChecksumsValid(model_, MirrorSettings(), MirrorColour(), MirrorFunctions())) {
    return false;
  }
  const int active = ActiveProfile;
  auto copy = [](ByteView from, MutableByteView to) {
    std::copy(from.begin(), from.end(), to.begin());
  };
  copy(MirrorSettings(), store_.SettingsBlock(active));
  copy(MirrorColour(), store_.ColourBlock(active));
  copy(MirrorFunctions(), store_.FunctionBlocks(active));

  bool identified_all = true;
  const std::size_t per_block = RecordsPerBlock();
  MutableByteView blocks = store_.FunctionBlocks(active);
  MutableByteView image = store_.Image(active);
  for (int slot = 0; slot < model_.buttons; ++slot) {
    const std::size_t s = static_cast<std::size_t>(slot);
    // Records are packed per_block to a function block, 254 bytes apart. With per_block 3, slot 4
    // sits in block 1 at position 1, so at = functionSize + 254.
    const std::size_t at = (s / per_block) * model_.functionSize + (s % per_block) * 254u;
    // Stops at the first slot whose record would run past the function blocks; later buttons keep
    // their stored assignments.
    if (at + record_layout::kFunctionRecordSize > blocks.size()) break;
    MutableByteView device_record = blocks.subspan(at, record_layout::kFunctionRecordSize);
    auto record = *FunctionRecord::Decode(device_record);
    if (record.TextId == 0 && env_.identifier && env_.identifier->Identify(*this, slot, record)) {
      identified_all = false;
      record.Encode(device_record);
    }
    MutableByteView whole =
        image.subspan(store_.Layout().assignments + s * record_layout::kAssignmentRecordSize,
                      record_layout::kAssignmentRecordSize);
    MutableByteView assigned =
        whole.subspan(record_layout::kMacroHeaderSize, record_layout::kFunctionRecordSize);
    // Each device record is compared with the function part of the stored assignment, which
    // follows the macro header.
    const bool changed = !std::equal(device_record.begin(), device_record.end(), assigned.begin());
    if (changed) std::copy(device_record.begin(), device_record.end(), assigned.begin());
    // Keyboards hand a changed macro to the store; mice every macro and hot
    // key, so that what was recorded on another computer gets a name here.
    const std::uint8_t kind = record.kind();
    const bool adopt = model_.isKeyboard()
                           ? changed && kind == static_cast<std::uint8_t>(FunctionKind::Macro)
                           : kind == static_cast<std::uint8_t>(FunctionKind::Macro) ||
                                 kind == static_cast<std::uint8_t>(FunctionKind::HotKey);
    if (adopt && env_.adoptMacro) {
      auto full = *AssignmentRecord::Decode(whole);
      env_.adoptMacro(*this, full);
      full.Encode(whole);
    }
  }
  // Records may have been rewritten by identification, so the block checksums are recomputed
  // before the profile is saved.
  store_.UpdateBlockChecksums(active);
  store_.Save(active);
  return identified_all;
}

// This is the reverse of AdoptDevice's copy: the function part of each assignment is packed into
// the function blocks at the same offsets, then block and profile checksums are renewed.
void TDeviceModel::RefreshProfileBlocks(int index) {
  const int p = ProfileIndex(index);
  if (p < 0) return;
  const std::size_t per_block = RecordsPerBlock();
  MutableByteView blocks = store_.FunctionBlocks(p);
  ByteView image = store_.Image(p);
  for (int slot = 0; slot < model_.buttons; ++slot) {
    const std::size_t s = static_cast<std::size_t>(slot);
    const std::size_t at = (s / per_block) * model_.functionSize + (s % per_block) * 254u;
    if (at + record_layout::kFunctionRecordSize > blocks.size()) break;
    ByteView assigned =
        image.subspan(store_.Layout().assignments + s * record_layout::kAssignmentRecordSize +
                          record_layout::kMacroHeaderSize,
                      record_layout::kFunctionRecordSize);
    std::copy(assigned.begin(), assigned.end(), blocks.begin() + static_cast<long>(at));
  }
  store_.UpdateBlockChecksums(p);
  store_.UpdateProfileChecksum(p);
}

// ---- Reports ----

bool TDeviceModel::HandleDeviceData(std::uint8_t reportId, ByteView data) {
  // Only reports with the command report id and exactly the answer length are taken; anything else
  // returns false for other handlers.
  if (reportId != OutputReportId() || data.size() != kAnswerLength) return false;
  switch (data[0]) {
    case CodeOf(DeviceEvent::Status):  // answered or sent by itself
      OnStatusEvent(data);
      break;
    case CodeOf(Command::ReadMemory): {
      const std::uint16_t address = *readU16le(data, 1);
      // A command read answer carries its address in bytes 1-2 and its count in byte 3, capped at
      // the piece size, with the payload after the header.
      const std::size_t count = std::min<std::size_t>(data[3], kCommandMemoryPiece);
      StoreMemoryAnswer(address, data.subspan(kMemoryHeader, count));
      break;
    }
    case CodeOf(DeviceEvent::HostKey):
      if (env_.hostFunction) env_.hostFunction(model_.index, data[1]);
      break;
    default:
      // Any other code goes to OnDeviceEvent, which does nothing here; the report still counts as
      // taken.
      OnDeviceEvent(static_cast<DeviceEvent>(data[0]), data);
      break;
  }
  return true;
}

void TDeviceModel::OnDeviceEvent(DeviceEvent, ByteView) {}

// ---- Profile buffers ----

MutableByteView TDeviceModel::ButtonFunction(int button, int profile) {
  const int p = ProfileIndex(profile);
  if (p < 0 || button < 0 || button >= model_.buttons) return {};
  // Assignment records are indexed by SlotOfButton, while launch paths and texts below are indexed
  // by the button itself.
  const std::size_t slot = static_cast<std::size_t>(SlotOfButton(button));
  return store_.Image(p).subspan(
      store_.Layout().assignments + slot * record_layout::kAssignmentRecordSize,
      record_layout::kAssignmentRecordSize);
}

HostSlotBuffer TDeviceModel::ButtonLaunchPath(int button, int profile) {
  const int p = ProfileIndex(profile);
  if (p < 0 || button < 0 || button >= model_.buttons) return {};
  const std::size_t at =
      store_.Layout().launchPaths + static_cast<std::size_t>(button) * kHostSlotSize;
  // The host slot carried with the buffer is the button index.
  return {store_.Image(p).subspan(at, kHostSlotSize), button};
}

HostSlotBuffer TDeviceModel::ButtonText(int button, int profile) {
  const int p = ProfileIndex(profile);
  if (p < 0 || button < 0 || button >= model_.buttons) return {};
  const std::size_t at = store_.Layout().texts + static_cast<std::size_t>(button) * kHostSlotSize;
  return {store_.Image(p).subspan(at, kHostSlotSize), button};
}

ProfileLink TDeviceModel::LinkedProgram(int profile) {
  const int p = ProfileIndex(profile);
  if (p < 0) return {};
  MutableByteView image = store_.Image(p);
  return {image, image.subspan(store_.Layout().linkedProgram, kHostSlotSize)};
}

bool TDeviceModel::ProgramLinkActive(int profile) {
  const int p = ProfileIndex(profile);
  if (p < 0) return false;
  // A zero linkOff byte means the link is enabled; it is active only if the linked program also
  // exists.
  return store_.Image(p)[store_.Layout().linkOff] == 0 && LinkedProgramExists(p);
}

void TDeviceModel::SetProgramLinkEnabled(int profile, bool on) {
  const int p = ProfileIndex(profile);
  if (p < 0) return;
  store_.Image(p)[store_.Layout().linkOff] = on ? 0 : 1;
}

bool TDeviceModel::IsForeignFile(const std::string& path) const {
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) {
    if (path == store_.FileName(i)) return false;
  }
  return true;
}

bool TDeviceModel::TransferProfile(bool import, int profile, const std::string& path) {
  const int p = ProfileIndex(profile);
  if (p < 0 || path.empty()) return false;
  if (!import) {
    store_.UpdateProfileChecksum(p);
    // The profile checksum is renewed first, so the exported file passes ChecksumValid when it is
    // imported.
    return WriteFileAtomic(path, store_.Image(p), FileAccess::Shared);
  }
  // At most one byte more than an image is read, and the data is copied only when ChecksumValid
  // accepts it; the pages then show the imported profile.
  auto data = ReadWholeFile(path, store_.Layout().size + 1);
  if (!data || !store_.ChecksumValid(*data)) return false;
  std::copy(data->begin(), data->end(), store_.Image(p).begin());
  RefreshPages();
  return true;
}

std::vector<std::string> TDeviceModel::DeleteSettingsFiles() {
  write_pending_ = false;  // the mark goes with the settings file
  std::vector<std::string> files = {SettingsFileName()};
  for (int i = 0; i < static_cast<int>(kProfileCount); ++i) files.push_back(store_.FileName(i));
  // Each file that RemoveFile reports removed is dropped from the list, leaving only those still
  // on disk.
  std::erase_if(files, [](const std::string& path) { return RemoveFile(path); });
  return files;
}

std::span<const PageEntry> TDeviceModel::PageTable() const {
  static const PageEntry kAll[] = {{kPagePerformance, kPagePerformance},
                                   {kPageBacklight, kPageBacklight},
                                   {kPageAssignment, kPageAssignment}};
  static const PageEntry kNoLight[] = {{kPagePerformance, kPagePerformance},
                                       {kPageAssignment, kPageAssignment}};
  static const PageEntry kAssignOnly[] = {{kPageAssignment, kPageAssignment}};
  // One page means assignment only and two means performance and assignment; any other count gets
  // all three pages.
  switch (model_.pageCount()) {
    case 1:
      return kAssignOnly;
    case 2:
      return kNoLight;
    default:
      return kAll;
  }
}

std::string TDeviceModel::FirmwareFileTitle() const {
  return std::string(model_.fileCode) + " F/W file";
}

// ---- Firmware ----

void TDeviceModel::LoadFirmwareInfo() {
  // The base fills the defaults first; an installed firmware file within the model's version range
  // then replaces the file name and version.
  TClassDevice::LoadFirmwareInfo();
  const std::optional<InstalledFirmware> found = FindInstalledFirmware(
      {model_.firmwarePrefix, model_.firmwareNameDated}, model_.minFirmware, model_.maxFirmware);
  if (!found) return;
  FirmwareFileName = found->path;
  FirmwareVersion = found->version;
}

std::string TDeviceModel::FirmwareFileMask() const {
  return velkor::FirmwareFileMask({model_.firmwarePrefix, model_.firmwareNameDated});
}

std::optional<std::string> TDeviceModel::FirmwareIdentity() const {
  // An empty identity text means the model's images carry none.
  if (model_.firmwareIdentity.empty()) return std::nullopt;
  return std::string(model_.firmwareIdentity);
}

std::optional<velkor::FirmwareFileName> TDeviceModel::ParseFirmwareFileName(
    const std::string& name) const {
  return velkor::ParseFirmwareFileName(name, {model_.firmwarePrefix, model_.firmwareNameDated});
}

std::string TDeviceModel::DeviceImagePath() const {
  return skin_folder_ + std::string(model_.fileCode) + "/Device_Image.bmp";
}

WideText TDeviceModel::GetDisplayName() const {
  // Models without a display name show their code.
  return Utf16FromUtf8(model_.displayName.empty() ? model_.code : model_.displayName);
}

std::string TDeviceModel::ProfileFileExtension() const {
  return "." + std::string(model_.fileCode);
}

std::string TDeviceModel::ProfileFileFilter() const {
  return std::string(model_.fileCode) + " Profile";
}

void TDeviceModel::UpdatePageTexts() {
  // Pages that were not built, or whose skin file yields no layout, are skipped. Elements with a
  // negative text id keep their captions.
  for (int i = 0; i < PageCount() && i < static_cast<int>(Pages.size()); ++i) {
    PageWindow* page = Pages[static_cast<std::size_t>(i)].get();
    const std::optional<ModelSkinLayout> layout = ModelFileLayout(PageFile(i));
    if (!page || !layout) continue;
    for (const SkinElementSpec& e : ModelLayoutElements(*layout)) {
      if (e.textId >= 0) page->SetCaption(std::string(e.name), TextById(e.textId));
    }
  }
}

}  // namespace velkor
