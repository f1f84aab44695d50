// What every command works with: the global options, output on stdout
// (text or JSON) and messages on stderr, the configuration folder, the
// device id table, the instance lock and the models over the chosen device
// backend. Everything is set up on first use, so a command that only reads
// a file never touches the devices or creates a folder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/device_ids.h"
#include "platform/instance/instance_lock.h"
#include "tools/velkorctl/args.h"
#include "tools/velkorctl/device_layer.h"

namespace velkor::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // refused or failed; the reason is on stderr
inline constexpr int kExitUsage = 2;

inline constexpr const char* kProgramName = "velkorctl";

class Cli {
 public:
  explicit Cli(GlobalOptions options);
  ~Cli();
  Cli(const Cli&) = delete;
  Cli& operator=(const Cli&) = delete;

  const GlobalOptions& Options() const { return options_; }
  bool Json() const { return options_.json; }

  // ---- Output ----
  static void Out(std::string_view text);
  // "velkorctl: <message>" on stderr; returns kExitFailed.
  static int Fail(std::string_view message);
  // The message and a pointer to --help on stderr; returns kExitUsage.
  static int Usage(std::string_view message);
  static void Warn(std::string_view message);
  // A text of the current language's list, as UTF-8.
  static std::string Text(int id);

  // Where the language of this run's texts comes from.
  enum class LanguageSource : unsigned char {
    Option,  // --lang
    Stored,  // the choice kept in the configuration folder
    Locale,  // no choice: the locale's language
  };
  LanguageSource languageSource() const { return language_source_; }

  // ---- Configuration folder ----
  // --config-dir, else "<program folder>/config/" when it exists (a
  // portable installation), else "$XDG_CONFIG_HOME/velkor/config/"
  // ("~/.config/velkor/config/"); with a trailing '/'.
  const std::string& ConfigFolder();
  // Creates the folder; false (message printed) when it cannot be.
  bool PrepareConfigFolder();

  // ---- Macro store ----
  // For commands that change the configuration: a damaged "macro.nox" is
  // kept aside and an empty store started, as the program does when it
  // loads the store, and the user is told. Reading commands only report
  // the damage. False (message printed) when it cannot be kept aside.
  bool RecoverMacroStore();

  // ---- Device ids ----
  // The devices file when one is found, else the built-in table; nullptr
  // (message printed) when the file is broken.
  const DeviceIds* Ids();

  // ---- Instance lock ----
  // Takes the per-user lock for a command that changes the devices or the
  // configuration; false (message printed) when another program holds it.
  bool Lock();

  // ---- Models ----
  // Over no device: for reading profiles and model facts. Writes nothing.
  DeviceLayer* OfflineModels();
  // Over the real devices or, with --simulate, the simulator, bound. Call
  // Lock() and PrepareConfigFolder() first: binding writes profile files
  // and may adopt a device's macros into the store (RecoverMacroStore runs
  // first).
  DeviceLayer* Devices();

  // Ends the run: saves the simulator's devices. Returns `code`, or
  // kExitFailed when saving failed.
  int Finish(int code);

 private:
  GlobalOptions options_;
  LanguageSource language_source_ = LanguageSource::Locale;
  std::optional<std::string> config_folder_;
  std::optional<DeviceIds> ids_;
  bool ids_failed_ = false;
  InstanceLock lock_;
  std::unique_ptr<DeviceLayer> offline_;
  std::unique_ptr<DeviceLayer> devices_;
};

}  // namespace velkor::cli
