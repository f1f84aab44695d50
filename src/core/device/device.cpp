#include "core/device/device.h"

#include <algorithm>

#include "core/device/profile_layout.h"
#include "core/skins/skin_contract_models.h"
#include "core/util/files.h"

namespace velkor {

namespace {
constexpr PageEntry kDefaultPages[] = {{kPagePerformance, kPagePerformance},
                                       {kPageBacklight, kPageBacklight},
                                       {kPageAssignment, kPageAssignment}};
}  // namespace

TClassDevice::TClassDevice(DeviceEnvironment& env, const ModelInfo& model, UsbIdPair id)
    : VendorId(id.vendorId), ProductId(id.productId), env_(env), model_(model) {
  StampTransfer();
}

TClassDevice::~TClassDevice() { DestroyPages(); }

// ---- Transfers ----

bool TClassDevice::InterfaceOpen() const { return IsAttached(); }

bool TClassDevice::IsAttached() const { return velkor::IsAttached(Device); }

bool TClassDevice::BeingProgrammed() const {
  return env_.update.target == this && env_.update.transferRunning;
}

void TClassDevice::StampTransfer() { LastTransferTick = env_.host.TickCount(); }

bool TClassDevice::WaitTransferSlot() {
  auto still_ours = [this] {
    return !env_.host.Terminating() && InterfaceOpen() &&
           TransferGeneration == static_cast<std::uint32_t>(BindCount);
  };
  // Reports go out more than 1 ms apart: the devices poll their interface
  // once a millisecond and lose a report that arrives in the same frame.
  env_.host.WaitWithEvents(
      [&] { return !still_ours() || env_.host.TickCount() - LastTransferTick > 1; },
      kAnswerTimeoutMs);
  return TransferGeneration == static_cast<std::uint32_t>(BindCount) && InterfaceOpen();
}

bool TClassDevice::TransferAllowed() const {
  return Device != nullptr && Enabled && !BeingProgrammed() && InterfaceOpen();
}

bool TClassDevice::SendCommand(Command command, std::uint16_t parameter, const std::uint8_t* data,
                               std::size_t length) {
  Busy = true;
  TransferGeneration = static_cast<std::uint32_t>(BindCount);
  bool ok = false;
  if (length <= kMaxCommandData && TransferAllowed()) {
    std::array<std::uint8_t, kCommandHeader + kMaxCommandData> buffer{};
    buffer[0] = OutputReportId();
    buffer[1] = CodeOf(command);
    writeU16le(buffer, 2, parameter);
    buffer[4] = static_cast<std::uint8_t>(length);
    if (data) std::copy(data, data + length, buffer.begin() + kCommandHeader);
    LastAnswer = kNoAnswer;
    const std::size_t out = std::min<std::size_t>(Device->Info().outputLength, buffer.size());
    bool written = false;
    if (out > 0 && WaitTransferSlot()) {
      written = Device->WriteOutput(ByteView(buffer.data(), out)) == static_cast<int>(out);
    }
    StampTransfer();
    if (written) {
      const std::uint32_t generation = TransferGeneration;
      env_.host.WaitWithEvents(
          [&] {
            return env_.host.Terminating() || generation != static_cast<std::uint32_t>(BindCount) ||
                   !InterfaceOpen() || LastAnswer == CodeOf(command);
          },
          kAnswerTimeoutMs);
      ok = generation == static_cast<std::uint32_t>(BindCount) && LastAnswer == CodeOf(command);
    }
  }
  Busy = false;
  TransferGeneration = static_cast<std::uint32_t>(BindCount);
  return ok;
}

bool TClassDevice::GetFeatureReport(std::uint8_t reportId, MutableByteView buffer) {
  TransferGeneration = static_cast<std::uint32_t>(BindCount);
  if (buffer.empty() || !TransferAllowed()) {
    StampTransfer();
    return false;
  }
  Bytes report(buffer.size() + 1, 0);
  report[0] = reportId;
  bool ok = WaitTransferSlot() && Device->GetFeature(report) && report[0] == reportId;
  if (ok) std::copy(report.begin() + 1, report.end(), buffer.begin());
  StampTransfer();
  return ok;
}

bool TClassDevice::GetFeatureReport(std::uint8_t reportId, std::size_t length) {
  Bytes scratch(length);
  return GetFeatureReport(reportId, scratch);
}

bool TClassDevice::SetFeatureReport(std::uint8_t reportId, ByteView data) {
  TransferGeneration = static_cast<std::uint32_t>(BindCount);
  if (data.empty() || !TransferAllowed()) {
    StampTransfer();
    return false;
  }
  Bytes report(data.size() + 1);
  report[0] = reportId;
  std::copy(data.begin(), data.end(), report.begin() + 1);
  const bool ok = WaitTransferSlot() && Device->SetFeature(report);
  StampTransfer();
  return ok;
}

bool TClassDevice::SendHostStamp() {
  const std::uint8_t id = HostStampReportId();
  if (id == 0) return false;
  std::array<std::uint8_t, 4> tick{};
  writeU32le(tick, 0, env_.host.TickCount());
  return SetFeatureReport(id, tick);
}

bool TClassDevice::ReceiveReport(HidDevice* device, std::uint8_t reportId, ByteView data) {
  if (env_.host.Terminating() || !Enabled || device == nullptr || device != Device ||
      !InterfaceOpen()) {
    return false;
  }
  if (!HandleDeviceData(reportId, data)) return false;
  LastAnswer = data.empty() ? kNoAnswer : data[0];
  return true;
}

bool TClassDevice::HandleDeviceData(std::uint8_t, ByteView) { return false; }

// ---- Availability ----

void TClassDevice::SetDemo(bool on) {
  Demo = on;
  LoadFirmwareInfo();
}

bool TClassDevice::IsAvailable(bool needLoaded) const {
  const bool updating = env_.update.running && env_.update.target == this;
  if (updating || IsDemo() || IsAttached()) {
    return updating || !needLoaded || SettingsLoaded;
  }
  return false;
}

void TClassDevice::LoadFirmwareInfo() {
  FirmwareFileName.clear();
  FirmwareVersion = -1;
  FirmwareImage = nullptr;
  FirmwareImageSize = 0;
}

// ---- Profiles and pages ----

int TClassDevice::SelectProfile(int index) {
  index = CheckProfileIndex(index);
  if (index < 0 || index > 4) return index;
  CurrentProfile = index;
  return ProfileChanged(index);
}

void TClassDevice::ShowPage(int index) {
  index = CheckPageIndex(index);
  if (index < 0) return;
  RequestedPage = index;
  if (index > 3) return;
  if (PageWindow* page = Pages[static_cast<std::size_t>(index)].get()) {
    for (auto& p : Pages) {
      if (p && p.get() != page) p->Hide();
    }
    page->Show();
    if (PictureWindow) PictureWindow->Show();
    CurrentPage = index;
    PageShown(index);
  }
}

void TClassDevice::DestroyPages() {
  PictureWindow.reset();
  for (auto& p : Pages) p.reset();
}

void TClassDevice::HidePages() {
  if (PictureWindow) PictureWindow->Hide();
  for (auto& p : Pages) {
    if (p) p->Hide();
  }
}

std::span<const PageEntry> TClassDevice::PageTable() const { return kDefaultPages; }

int TClassDevice::PageCount() const { return static_cast<int>(PageTable().size()); }

int TClassDevice::PageId(int i) const {
  const auto table = PageTable();
  return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)].pageId
                                                      : -1;
}

int TClassDevice::PageTextId(int i) const {
  const auto table = PageTable();
  return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)].textId
                                                      : -1;
}

std::string TClassDevice::PageFile(int i) const {
  std::string_view file;
  switch (PageId(i)) {
    case kPagePerformance:
      file = kSkinPerformanceFile;
      break;
    case kPageBacklight:
      file = kSkinBacklightFile;
      break;
    case kPageAssignment:
      file = kSkinAssignmentFile;
      break;
    default:
      return {};
  }
  return std::string(model_.fileCode) + "/" + std::string(file);
}

int TClassDevice::BuildPages(const std::string& skinFolder, int left, int top) {
  DestroyPages();
  CurrentPage = 0;
  PageWindowFactory* factory = env_.pageWindows;
  const int count = std::min(PageCount(), static_cast<int>(Pages.size()));
  if (!factory || count == 0) return 0;
  int built = 0;
  for (int i = 0; i < count; ++i) {
    PageWindowRequest request{skinFolder, PageFile(i), left, top,
                              [this, i](const PageEvent& e) { OnPageEvent(i, e); }};
    std::unique_ptr<PageWindow> page = factory->Create(request);
    if (!page) {
      DestroyPages();
      return 0;
    }
    page->Hide();
    Pages[static_cast<std::size_t>(i)] = std::move(page);
    built |= 1 << i;
  }
  return built;
}

void TClassDevice::SetPagesFont(const WideText& face, int charset) {
  if (PictureWindow) PictureWindow->SetFont(face, charset);
  for (auto& p : Pages) {
    if (p) p->SetFont(face, charset);
  }
}

void TClassDevice::OnWindowShow(bool) {
  if (IsAttached() || IsDemo()) SelectProfile(ActiveProfile);
}

void TClassDevice::Apply(bool makeActive) {
  if (makeActive) AppliedProfile = CurrentProfile;
}

ProfileLink TClassDevice::LinkedProgram(int) { return {}; }

namespace {
// The UTF-16 text at the start of a buffer, up to its NUL.
std::u16string WideAt(ByteView buffer) {
  std::u16string out;
  for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8));
    if (c == 0) break;
    out += c;
  }
  return out;
}
}  // namespace

bool TClassDevice::LinkedProgramExists(int profile) {
  const MutableByteView program = LinkedProgram(profile).program;
  if (program.empty()) return false;
  const std::string path = Utf8FromUtf16(WideAt(program));
  return !path.empty() && (FileExists(path) || IsWindowsPath(path));
}

int TClassDevice::ProfileForProgram(int profile, const StartedProgram& program) {
  if (!LinkedProgramExists(profile)) return -1;
  const MutableByteView linked = LinkedProgram(profile).program;
  return LinkedPathMatches(Utf8FromUtf16(WideAt(linked)), program) ? AppliedProfile : -1;
}

// ---- Identity and binding ----

bool TClassDevice::MatchesIds(std::uint16_t vendorId, std::uint16_t productId) const {
  return vendorId == VendorId && productId == ProductId;
}

bool TClassDevice::AcceptsInterface(HidDevice& device) {
  const HidInfo& info = device.Info();
  if (!device.PluggedIn()) return false;
  const bool own = MatchesIds(info.vendorId, info.productId);
  const bool alternate = alternate_ && info.vendorId == alternate_->vendorId &&
                         info.productId == alternate_->productId;
  if (!own && !alternate) return false;
  return info.usagePage == model_.usagePage && info.usage == model_.usagePage &&
         info.inputLength == kReportLength && info.outputLength == kReportLength &&
         info.HasReport(HidReportType::Input, OutputReportId()) &&
         info.HasReport(HidReportType::Output, OutputReportId());
}

bool TClassDevice::AcceptsLoaderInterface(HidDevice& device) {
  const LoaderKind kind = UpdateProtocolKind();
  if (!UsesFeatureLoader(kind) || !loader_ || !device.PluggedIn()) return false;
  const HidInfo& info = device.Info();
  const std::uint16_t usage = LoaderUsage(kind);
  if (info.vendorId != loader_->vendorId || info.productId != loader_->productId ||
      info.usagePage != usage || info.usage != usage ||
      info.featureLength != kLoaderFeatureLength ||
      !info.HasReport(HidReportType::Feature, kLoaderBlockReport)) {
    return false;
  }
  std::array<std::uint8_t, 1 + kLoaderIdReportLength> report{kLoaderShortReport};
  if (!device.GetFeature(report) || report[0] != kLoaderShortReport) return false;
  return *readU16le(report, 1) == ProductId && *readU16le(report, 3) == VendorId;
}

bool TClassDevice::MatchInterface(HidDevice& device) {
  DeviceVersion = -1;
  if (AcceptsInterface(device)) return true;
  DeviceVersion = 0;
  if (AcceptsLoaderInterface(device)) return true;
  DeviceVersion = -1;
  return false;
}

int TClassDevice::Rebind() {
  if (env_.host.Terminating()) return 0;
  int result = 0;
  if (Device != nullptr && !Device->PluggedIn()) {
    env_.BusyUi(false);
    env_.hid.CheckIn(Device);
    Device = nullptr;
    DeviceVersion = -1;
    ProductName.clear();
    SettingsLoaded = false;
    Busy = false;
    UpdateDeselected = true;
    UpdatePending = false;
    FirmwareList.clear();
    LoadFirmwareInfo();
    OnDetached();
    StampTransfer();
    env_.BusyUi(true);
    result = -1;
  }
  if (Device != nullptr) return 0;

  Device = env_.hid.CheckOut([this](HidDevice& d) { return MatchInterface(d); });
  if (!IsDemo() && !IsAttached()) return result;

  env_.BusyUi(false);
  if (IsAttached()) {
    ++BindCount;
    StampTransfer();
    Busy = false;
    const HidInfo& info = Device->Info();
    if (DeviceVersion < 0) DeviceVersion = info.version;
    ProductName = info.product;
    const bool ownIds = (info.vendorId == VendorId && info.productId == ProductId) ||
                        (alternate_ && info.vendorId == alternate_->vendorId &&
                         info.productId == alternate_->productId);
    Enabled =
        ownIds && DeviceVersion >= MinFirmwareVersion() && DeviceVersion <= MaxFirmwareVersion();
    LoadFirmwareInfo();
  } else {
    Enabled = true;
  }
  OnAttached();
  if (IsAttached()) SendHostStamp();
  Matched = true;
  env_.BusyUi(true);
  return 1;
}

}  // namespace velkor
