#include "ui/command_line.h"

#include "core/models/model_list.h"
#include "core/util/decimal.h"
#include "core/util/text.h"

namespace velkor::ui {

namespace {

std::optional<std::vector<const ModelInfo*>> ModelList(std::string_view list, std::string* error) {
  std::vector<std::string> unknown;
  std::vector<const ModelInfo*> models = ResolveModelList(list, &unknown);
  if (!unknown.empty()) {
    if (error) *error = "--simulate: unknown model \"" + unknown.front() + "\"";
    return std::nullopt;
  }
  if (models.empty()) {
    if (error) *error = "--simulate needs model codes or \"all\"";
    return std::nullopt;
  }
  return models;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error) {
  CommandLine line;
  auto fail = [error](std::string why) -> std::optional<CommandLine> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::size_t ahead) -> const std::string* {
      return i + ahead < args.size() ? &args[i + ahead] : nullptr;
    };
    if (a == "--help" || a == "-h") {
      line.help = true;
    } else if (a == "--version") {
      line.version = true;
    } else if (a == "--simulate") {
      const std::string* list = value(1);
      if (!list) return fail("--simulate needs model codes or \"all\"");
      line.simulate = ModelList(*list, error);
      if (!line.simulate) return std::nullopt;
      ++i;
    } else if (a == "--config-dir") {
      const std::string* dir = value(1);
      if (!dir || dir->empty()) return fail("--config-dir needs a folder");
      line.configDir = *dir;
      ++i;
    } else if (a == "--sim") {
      const std::string* action = value(1);
      const std::string* code = value(2);
      if (!action || !code) return fail("--sim needs plug CODE, unplug CODE or key CODE N");
      const ModelInfo* model = ResolveModel(*code);
      if (!model) return fail("--sim: unknown model \"" + *code + "\"");
      SimCommand command;
      command.code = std::string(model->code);
      if (*action == "plug") {
        command.action = SimAction::Plug;
      } else if (*action == "unplug") {
        command.action = SimAction::Unplug;
      } else if (*action == "key") {
        const std::string* n = value(3);
        const std::optional<long> key = n ? ParseDecimal(*n, 0, 255) : std::nullopt;
        if (!key) return fail("--sim key needs a key number from 0 to 255");
        command.action = SimAction::Key;
        command.key = static_cast<std::uint8_t>(*key);
        ++i;
      } else {
        return fail("--sim: \"" + *action + "\" is not plug, unplug or key");
      }
      line.sim = command;
      i += 2;
    } else if (a.size() > 1 && a[0] == '-') {
      return fail("unknown option " + a + " (see --help)");
    } else if (a == "Destroy") {
      line.destroy = true;
    } else if (a == "DestroyDelete") {
      line.destroyDelete = true;
    } else if (a == "Hide") {
      line.hide = true;
    } else if (a == "Demo") {
      line.demo = true;
    } else if (a == "Beta") {
      line.beta = true;
    }
    // Any other word is ignored, as the command words always were.
  }
  if (!line.destroy) line.destroyDelete = false;
  return line;
}

std::string HelpText() {
  return "Usage: velkor [options] [Destroy [DestroyDelete]] [Hide] [Demo]\n"
         "\n"
         "The Velkor device utility: a tray icon and the configuration window for\n"
         "Velkor keyboards and mice. One runs per user; starting it again shows the\n"
         "running one's window.\n"
         "\n"
         "Words:\n"
         "  Destroy            end the running velkor (ended by signal after 5 s)\n"
         "  Destroy DestroyDelete\n"
         "                     also delete the settings on its way out\n"
         "  Hide               do not show the window when the first device arrives\n"
         "  Demo               every model available without hardware\n"
         "\n"
         "Options:\n"
         "  --simulate CODES|all   virtual devices of these models (comma-separated)\n"
         "                         instead of the real ones\n"
         "  --config-dir DIR       the settings folder (default: config/ beside the\n"
         "                         program when there, else $XDG_CONFIG_HOME/velkor/config)\n"
         "  --sim plug CODE | --sim unplug CODE | --sim key CODE N\n"
         "                         ask a running --simulate velkor to plug or unplug a\n"
         "                         virtual device or make it report host key N\n"
         "  --help, --version\n";
}

}  // namespace velkor::ui
