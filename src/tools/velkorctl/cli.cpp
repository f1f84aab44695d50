/*
 * Implements the shared command context: stdout and stderr output helpers, plus lazily built state
 * that each command pulls in only when it needs it. That state is the configuration folder, the
 * device id table, the instance lock, and two device layers, each cached in a member after its
 * first successful call. The constructor fixes the text language and the firmware folders before
 * any model exists. Ids() feeds both OfflineModels() and Devices(), and Devices() also runs
 * RecoverMacroStore() before it binds. Finish() saves simulator state, then destroys both layers
 * before releasing the lock and flushing stdout.
 */
#include "tools/velkorctl/cli.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/firmware/firmware_folder.h"
#include "core/macro/macro_store.h"
#include "core/texts/language_setting.h"
#include "core/texts/text_tables.h"
#include "core/util/files.h"

namespace velkor::cli {

namespace {

// Returns $HOME when it is set and non-empty, else the passwd home of the real user id, else "/".
// Callers therefore always get a path to append to; with HOME unset and pw_dir "/home/a", the
// result is "/home/a".
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

}  // namespace

// The language setting is recorded before ChooseTextList runs, which is handed the environment's
// language. language_source_ keeps its Locale default unless --lang is given or the stored value
// names an existing text list.
Cli::Cli(GlobalOptions options) : options_(std::move(options)) {
  // The stored choice is only looked at: the tool changes it with
  // "language set" alone, never as a side effect of reading it.
  int language = kFollowLocale;
  // --lang is taken as given, without a TextList check; the stored value counts only when TextList
  // finds a list for it.
  if (options_.language) {
    language = *options_.language;
    language_source_ = LanguageSource::Option;
  } else if (language = PeekLanguageSetting(ConfigFolder()); TextList(language)) {
    language_source_ = LanguageSource::Stored;
  }
  Texts().setLanguageSetting(language);
  Texts().ChooseTextList(LanguageOfEnvironment());
  // Before any model is made: binding a device looks for its firmware.
  if (options_.firmwareDir) SetFirmwareFolders({*options_.firmwareDir});
}

Cli::~Cli() = default;

// Writes the bytes as they are, with no newline added. It goes through stdio, so Finish's fflush
// pushes out anything still buffered.
void Cli::Out(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// A string_view need not end in NUL, so "%.*s" with the size as precision prints exactly the
// view's bytes.
int Cli::Fail(std::string_view message) {
  std::fprintf(stderr, "%s: %.*s\n", kProgramName, static_cast<int>(message.size()),
               message.data());
  return kExitFailed;
}

// Exit code 2 separates bad command lines from refusals and failures, which use 1.
int Cli::Usage(std::string_view message) {
  std::fprintf(stderr, "%s: %.*s\nTry '%s --help' for more information.\n", kProgramName,
               static_cast<int>(message.size()), message.data(), kProgramName);
  return kExitUsage;
}

void Cli::Warn(std::string_view message) {
  std::fprintf(stderr, "%s: warning: %.*s\n", kProgramName, static_cast<int>(message.size()),
               message.data());
}

// Converts the UTF-16 text table entry to UTF-8 for stdout and stderr.
std::string Cli::Text(int id) { return Utf8FromUtf16(TextById(id)); }

// Computed once and cached in config_folder_. Later calls return a reference to the same member,
// so environment changes during the run do not move it.
const std::string& Cli::ConfigFolder() {
  if (!config_folder_) {
    if (options_.configDir) {
      config_folder_ = WithTrailingSlash(*options_.configDir);
    } else if (const std::string portable = ExeFolder() + "config"; FolderExists(portable)) {
      config_folder_ = portable + "/";
    } else {
      const char* xdg = std::getenv("XDG_CONFIG_HOME");
      // XDG_CONFIG_HOME is used only when it is absolute. For example, "/x" gives
      // "/x/velkor/config/", while "cfg" or an unset variable gives
      // "<home>/.config/velkor/config/".
      const std::string base = xdg && xdg[0] == '/' ? std::string(xdg) : HomeFolder() + "/.config";
      config_folder_ = WithTrailingSlash(base) + "velkor/config/";
    }
  }
  return *config_folder_;
}

bool Cli::PrepareConfigFolder() {
  const std::string& folder = ConfigFolder();
  if (MakeFolders(folder)) return true;
  Fail("cannot create the configuration folder " + folder);
  return false;
}

// ReadMacros only inspects the store. LoadMacros(false) runs only when the store reads as damaged;
// it either finds the store readable again or sets the file aside and reports its backup path.
bool Cli::RecoverMacroStore() {
  MacroStore store(ConfigFolder());
  if (store.ReadMacros() != MacroLoadResult::Damaged) return true;
  if (store.LoadMacros(false) != MacroLoadResult::Damaged) return true;  // mended meanwhile
  const std::string& backup = store.damagedStoreBackup();
  // An empty backup path means the damaged store could not be set aside. Returning false keeps
  // Devices() from binding over it.
  if (backup.empty()) {
    Fail(store.storePath() + " is damaged and cannot be kept aside; nothing was changed");
    return false;
  }
  Warn(store.storePath() + " was damaged: it is kept as " + backup +
       " and the macros start again from an empty store");
  return true;
}

// Has three states: loaded (ids_ set), failed (ids_failed_), and not yet tried. Remembering a
// failure makes later calls return nullptr without printing the message again. With no devices
// file, the built-in table is used, which cannot fail.
const DeviceIds* Cli::Ids() {
  if (ids_) return &*ids_;
  if (ids_failed_) return nullptr;
  const std::string file = FindDeviceIdsFile();
  if (file.empty()) {
    ids_ = BuiltinDeviceIds();
    return &*ids_;
  }
  std::string error;
  ids_ = LoadDeviceIds(file, &error);
  if (!ids_) {
    ids_failed_ = true;
    Fail("the device id file is broken: " + error);
    return nullptr;
  }
  return &*ids_;
}

// Safe to call repeatedly: once the lock is held, later calls return true at once.
bool Cli::Lock() {
  if (lock_.Held()) return true;
  std::string detail;
  switch (lock_.Acquire(kProgramName, &detail)) {
    case InstanceLock::Status::Held:
      return true;
    case InstanceLock::Status::Busy:
      Fail("another Velkor program is using the devices and the configuration" +
           (detail.empty() ? std::string() : " (" + detail + ")") +
           "; close it or wait until it has finished, then try again");
      return false;
    case InstanceLock::Status::Failed:
      // A Failed status breaks out of the switch to the generic message that carries the detail.
      break;
  }
  Fail("cannot take the instance lock: " + detail);
  return false;
}

// Returns nullptr when Ids() fails, which has already printed its message, or when the layer
// cannot be built. A failed build is not cached, so a later call tries again.
DeviceLayer* Cli::OfflineModels() {
  if (offline_) return offline_.get();
  const DeviceIds* ids = Ids();
  if (!ids) return nullptr;
  std::string error;
  offline_ = DeviceLayer::Offline(ConfigFolder(), *ids, &error);
  if (!offline_) Fail("cannot create the models: " + error);
  return offline_.get();
}

// The order matters: ids first, then macro store recovery, then the backend, because binding may
// adopt device macros into the store.
DeviceLayer* Cli::Devices() {
  if (devices_) return devices_.get();
  const DeviceIds* ids = Ids();
  if (!ids || !RecoverMacroStore()) return nullptr;
  std::string error;
  if (options_.simulate) {
    std::vector<std::string> unknown;
    const std::vector<const ModelInfo*> models = ResolveModelList(*options_.simulate, &unknown);
    devices_ = DeviceLayer::Simulated(ConfigFolder(), SimulatorStateFolder(ConfigFolder()), *ids,
                                      models, &error);
  } else {
    devices_ = DeviceLayer::Hidraw(
        ConfigFolder(), *ids, [](const std::string& warning) { Warn(warning); }, &error);
  }
  // A failed start is not cached, so each later call retries and prints its own message.
  if (!devices_) Fail("cannot start the devices: " + error);
  return devices_.get();
}

// A save failure turns a success code into kExitFailed but leaves an existing failure code
// unchanged.
int Cli::Finish(int code) {
  if (devices_ && devices_->Simulated()) {
    std::string error;
    if (!devices_->SaveSimulatorState(&error)) {
      Fail(error);
      if (code == kExitOk) code = kExitFailed;
    }
  }
  // Both layers are destroyed while the lock is still held, before it is released.
  devices_.reset();
  offline_.reset();
  lock_.Release();
  std::fflush(stdout);
  return code;
}

}  // namespace velkor::cli
