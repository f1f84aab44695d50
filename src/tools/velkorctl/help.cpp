// The help texts, laid out from the command table.
#include <string_view>

#include "tools/velkorctl/command_table.h"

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
    "  --lang LANG        language of texts for this run: en, zh-Hans, zh-Hant,\n"
    "                     de, ja, or 0 English, 1 Simplified Chinese, 2 Traditional\n"
    "                     Chinese, 3 German, 4 Japanese (default: the language\n"
    "                     kept with \"language set\", else the locale's)\n"
    "  --help             this help (or a command's: velkorctl COMMAND --help)\n"
    "  --version          the version\n"
    "\n";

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
    "configuration are refused.\n"
    "\n"
    "Environment: VELKOR_DEVICES_FILE, VELKOR_FIRMWARE_DIR and VELKOR_SIM_FAULTS\n"
    "(see the README).\n";

// Forms take this many columns after their indentation; the summary starts
// in the column after.
constexpr std::size_t kIndent = 2;
constexpr std::size_t kFormWidth = 31;

// One command's lines: the form, and the summary beside it or, after a
// form too long for its column, below it.
std::string EntryText(const CommandEntry& entry) {
  const std::string indent(kIndent, ' ');
  const std::string column(kIndent + kFormWidth, ' ');
  std::string text;
  std::string_view summary = entry.summary;
  std::string_view first = summary.substr(0, summary.find('\n'));
  summary.remove_prefix(std::min(summary.size(), first.size() + 1));
  if (entry.usage.find('\n') == std::string_view::npos && entry.usage.size() < kFormWidth) {
    text = indent + std::string(entry.usage);
    text.append(kFormWidth - entry.usage.size(), ' ');
    text += std::string(first) + "\n";
  } else {
    std::string_view usage = entry.usage;
    while (!usage.empty()) {
      const std::size_t end = std::min(usage.find('\n'), usage.size());
      text += indent + std::string(usage.substr(0, end)) + "\n";
      usage.remove_prefix(std::min(usage.size(), end + 1));
    }
    text += column + std::string(first) + "\n";
  }
  while (!summary.empty()) {
    const std::size_t end = std::min(summary.find('\n'), summary.size());
    text += column + std::string(summary.substr(0, end)) + "\n";
    summary.remove_prefix(std::min(summary.size(), end + 1));
  }
  return text;
}

}  // namespace

std::string UsageLine(const CommandEntry& entry) {
  // The lines of a long form joined, their indentation dropped.
  std::string line;
  bool blank = false;
  for (const char c : entry.usage) {
    if (c == '\n' || c == ' ') {
      blank = true;
      continue;
    }
    if (blank && !line.empty()) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

std::string HelpText() {
  std::string text(kIntro);
  text += "Commands:\n";
  for (const CommandEntry& entry : CommandTable()) text += EntryText(entry);
  text += kOutro;
  return text;
}

std::string CommandHelp(std::string_view group) {
  std::string lines;
  for (const CommandEntry& entry : CommandTable()) {
    if (entry.group == group) lines += EntryText(entry);
  }
  if (lines.empty()) return {};
  return "Usage:\n" + lines + std::string(kOutro);
}

}  // namespace velkor::cli
