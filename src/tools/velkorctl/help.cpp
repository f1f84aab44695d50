// The help texts.
#include <string_view>

#include "tools/velkorctl/commands.h"

namespace velkor::cli {

namespace {

constexpr std::string_view kIntro =
    "Usage: velkorctl [OPTIONS] COMMAND [ARGUMENTS]\n"
    "\n"
    "The command-line tool of the Velkor keyboard and mouse utility: models,\n"
    "connected devices, profiles, macros, firmware and light synchronisation.\n"
    "\n"
    "Options (anywhere on the line):\n"
    "  --config-dir DIR   configuration folder (default: <program folder>/config/\n"
    "                     when it exists, else $XDG_CONFIG_HOME/velkor/config/)\n"
    "  --simulate CODES   plug simulated devices first: model codes separated by\n"
    "                     commas, or \"all\"; they keep their memory between runs\n"
    "                     in <configuration folder>/simulator/\n"
    "  --firmware-dir DIR where installed firmware images are looked for\n"
    "                     (firmware flash --builtin; default: $VELKOR_FIRMWARE_DIR,\n"
    "                     else <program folder>/firmware/ and\n"
    "                     <program folder>/../share/velkor/firmware/)\n"
    "  --json             machine-readable output on stdout (nothing on stdout\n"
    "                     when the command is refused; a firmware flash that ran\n"
    "                     reports its outcome either way)\n"
    "  --lang N           language of texts: 0 English, 1 Simplified Chinese,\n"
    "                     2 Traditional Chinese, 3 German, 4 Japanese\n"
    "  --help             this help (or a command's: velkorctl COMMAND --help)\n"
    "  --version          the version\n"
    "\n";

struct CommandHelpEntry {
  std::string_view name;
  std::string_view text;
};

constexpr CommandHelpEntry kCommands[] = {
    {"models", "  models                         the nineteen models and their facts\n"},
    {"devices",
     "  devices                        connected devices: model, product, firmware,\n"
     "                                 enabled, update pending\n"},
    {"udev-rules",
     "  udev-rules                     udev rules that give the logged-in user access\n"
     "                                 to the devices (install as\n"
     "                                 /etc/udev/rules.d/70-velkor.rules)\n"},
    {"profile",
     "  profile list MODEL             the five profiles of a model\n"
     "  profile show MODEL N           name, linked program, buttons and settings\n"
     "  profile export MODEL N FILE    write profile N to a file\n"
     "  profile import MODEL N FILE    take a profile file of that model as profile N\n"
     "                                 (written to the device when N is active)\n"
     "  profile reset MODEL N          profile N back to the defaults\n"
     "  profile activate MODEL N       make N the active profile and write it to\n"
     "                                 the device when one is connected\n"
     "  profile check FILE             which model's profile image a file is\n"},
    {"apply",
     "  apply MODEL                    write the active profile to the connected device\n"},
    {"macro",
     "  macro list                     the stored macros\n"
     "  macro show NAME                one macro and its actions\n"
     "  macro export NAME FILE         write a macro to a .macro file\n"
     "  macro import FILE              add the macro of a .macro file\n"
     "  macro delete NAME              remove a macro\n"},
    {"firmware",
     "  firmware check MODEL FILE      check a firmware file for a model: version and\n"
     "                                 sum, or why it would be refused\n"
     "  firmware flash MODEL (FILE | --builtin) [--yes]\n"
     "                                 update the connected device's firmware with\n"
     "                                 FILE or the model's installed image, after\n"
     "                                 the same checks; asks first unless --yes\n"
     "                                 (without a terminal --yes is required)\n"},
    {"lightsync",
     "  lightsync show                 the light synchronisation setting\n"
     "  lightsync set [--effect E] [--color RRGGBB] [--brightness B] [--speed S]\n"
     "                [--mode single|cycle] [--devices MASK]\n"
     "                                 store it and apply it to the connected lit\n"
     "                                 devices; E: 0 all-light, 1 breathe,\n"
     "                                 2 colorful-cycle, 3 light-trails; B, S: 0..3;\n"
     "                                 MASK: a number, or names such as keyboard,mouse\n"},
};

constexpr std::string_view kOutro =
    "\n"
    "MODEL is a model code in any case (Q420, v323; V655 names the V650).\n"
    "N is a profile number 1..5.\n"
    "\n"
    "Exit status: 0 success, 1 refused or failed (the reason is on stderr),\n"
    "2 usage error.\n"
    "\n"
    "While another Velkor program (the tray program, or another velkorctl that\n"
    "changes something) is running, commands that change the devices or the\n"
    "configuration are refused.\n";

}  // namespace

std::string HelpText() {
  std::string text(kIntro);
  text += "Commands:\n";
  for (const CommandHelpEntry& entry : kCommands) text += entry.text;
  text += kOutro;
  return text;
}

std::string CommandHelp(const std::string& command) {
  for (const CommandHelpEntry& entry : kCommands) {
    if (entry.name == command) {
      return "Usage:\n" + std::string(entry.text) + std::string(kOutro);
    }
  }
  return {};
}

}  // namespace velkor::cli
