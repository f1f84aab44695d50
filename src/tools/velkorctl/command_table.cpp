// Every command with its form, its help lines, its operands and options.
#include "tools/velkorctl/command_table.h"

#include "tools/velkorctl/commands.h"

namespace velkor::cli {

namespace {

using K = OperandKind;

constexpr OperandSpec kModel{"MODEL", K::Model};
constexpr OperandSpec kProfile{"N", K::Profile};
constexpr OperandSpec kFile{"FILE"};
constexpr OperandSpec kName{"NAME"};

constexpr CommandEntry kCommands[] = {
    {.group = "models",
     .usage = "models",
     .summary = "the nineteen models and their facts",
     .run = RunModels},
    {.group = "devices",
     .usage = "devices",
     .summary = "connected devices: model, product, firmware,\n"
                "enabled, update pending",
     .run = RunDevices},
    {.group = "udev-rules",
     .usage = "udev-rules",
     .summary = "udev rules that give the logged-in user access\n"
                "to the devices (install as\n"
                "/etc/udev/rules.d/70-velkor.rules)",
     .run = RunUdevRules},

    {.group = "profile",
     .name = "list",
     .usage = "profile list MODEL",
     .summary = "the five profiles of a model",
     .run = RunProfileList,
     .operands = {kModel}},
    {.group = "profile",
     .name = "show",
     .usage = "profile show MODEL N",
     .summary = "name, linked program, buttons and settings",
     .run = RunProfileShow,
     .operands = {kModel, kProfile}},
    {.group = "profile",
     .name = "export",
     .usage = "profile export MODEL N FILE",
     .summary = "write profile N to a file",
     .run = RunProfileExport,
     .operands = {kModel, kProfile, kFile}},
    {.group = "profile",
     .name = "import",
     .usage = "profile import MODEL N FILE",
     .summary = "take a profile file of that model as profile N\n"
                "(written to the device when N is active)",
     .run = RunProfileImport,
     .operands = {kModel, kProfile, kFile}},
    {.group = "profile",
     .name = "reset",
     .usage = "profile reset MODEL N",
     .summary = "profile N back to the defaults",
     .run = RunProfileReset,
     .operands = {kModel, kProfile}},
    {.group = "profile",
     .name = "activate",
     .usage = "profile activate MODEL N",
     .summary = "make N the active profile and write it to\n"
                "the device when one is connected",
     .run = RunProfileActivate,
     .operands = {kModel, kProfile}},
    {.group = "profile",
     .name = "check",
     .usage = "profile check FILE",
     .summary = "which model's profile image a file is",
     .run = RunProfileCheck,
     .operands = {kFile}},

    {.group = "apply",
     .usage = "apply MODEL",
     .summary = "write the active profile to the connected device",
     .run = RunApply,
     .operands = {kModel}},

    {.group = "macro",
     .name = "list",
     .usage = "macro list",
     .summary = "the stored macros",
     .run = RunMacroList},
    {.group = "macro",
     .name = "show",
     .usage = "macro show NAME",
     .summary = "one macro and its actions",
     .run = RunMacroShow,
     .operands = {kName}},
    {.group = "macro",
     .name = "export",
     .usage = "macro export NAME FILE",
     .summary = "write a macro to a .macro file",
     .run = RunMacroExport,
     .operands = {kName, kFile}},
    {.group = "macro",
     .name = "import",
     .usage = "macro import FILE",
     .summary = "add the macro of a .macro file",
     .run = RunMacroImport,
     .operands = {kFile}},
    {.group = "macro",
     .name = "delete",
     .usage = "macro delete NAME",
     .summary = "remove a macro",
     .run = RunMacroDelete,
     .operands = {kName}},

    {.group = "firmware",
     .name = "check",
     .usage = "firmware check MODEL FILE",
     .summary = "check a firmware file for a model: version and\n"
                "sum, or why it would be refused",
     .run = RunFirmwareCheck,
     .operands = {kModel, kFile}},
    {.group = "firmware",
     .name = "flash",
     .usage = "firmware flash MODEL (FILE | --builtin) [--yes]",
     .summary = "update the connected device's firmware with\n"
                "FILE or the model's installed image, after\n"
                "the same checks; asks first unless --yes\n"
                "(without a terminal --yes is required)",
     .run = RunFirmwareFlash,
     .operands = {kModel, OperandSpec{"FILE", K::Text, true}},
     .options = {CommandOption{"--builtin", {}}, CommandOption{"--yes", {}}}},

    {.group = "lightsync",
     .name = "show",
     .usage = "lightsync show",
     .summary = "the light synchronisation setting",
     .run = RunLightSyncShow},
    {.group = "lightsync",
     .name = "set",
     .usage = "lightsync set [--effect E] [--color RRGGBB] [--brightness B] [--speed S]\n"
              "              [--mode single|cycle] [--devices MASK]",
     .summary = "store it and apply it to the connected lit\n"
                "devices; E: 0 all-light, 1 breathe,\n"
                "2 colorful-cycle, 3 light-trails; B, S: 0..3;\n"
                "MASK: a number, or names such as keyboard,mouse",
     .run = RunLightSyncSet,
     .options = {CommandOption{"--effect", "E"}, CommandOption{"--color,--colour", "RRGGBB"},
                 CommandOption{"--brightness", "B"}, CommandOption{"--speed", "S"},
                 CommandOption{"--mode", "MODE"}, CommandOption{"--devices", "MASK"}}},

    {.group = "language",
     .name = "show",
     .usage = "language show",
     .summary = "the language of the texts and where it comes\n"
                "from",
     .run = RunLanguageShow},
    {.group = "language",
     .name = "set",
     .usage = "language set LANG",
     .summary = "keep LANG as the language of the texts (en,\n"
                "zh-Hans, zh-Hant, de, ja or 0..4), or system to\n"
                "follow the locale again",
     .run = RunLanguageSet,
     .operands = {OperandSpec{"LANG", K::Language}}},
};

}  // namespace

std::span<const CommandEntry> CommandTable() { return kCommands; }

}  // namespace velkor::cli
