#include "tools/velkorctl/command_line.h"

#include <CLI/CLI.hpp>
#include <array>
#include <memory>
#include <vector>

#include "core/texts/language_setting.h"
#include "core/util/text.h"

#ifndef VELKOR_VERSION
#define VELKOR_VERSION "0.0.0"
#endif

namespace velkor::cli {

namespace {

constexpr const char* kLanguageChoices =
    "en, zh-Hans, zh-Hant, de, ja, or 0 (English), 1 (Simplified Chinese), "
    "2 (Traditional Chinese), 3 (German), 4 (Japanese)";
// The LANG of "language set" that forgets the stored choice.
constexpr std::string_view kSystemLanguage = "system";

// A CLI11 check: `message` for a value that `accepts` refuses.
template <typename Accepts>
CLI::Validator Check(Accepts accepts, std::string (*message)(const std::string&)) {
  return CLI::Validator(
      [accepts, message](std::string& value) {
        return accepts(value) ? std::string() : message(value);
      },
      "");
}

CLI::Validator OperandCheck(OperandKind kind) {
  switch (kind) {
    case OperandKind::Model:
      return Check([](const std::string& v) { return ResolveModel(v) != nullptr; },
                   [](const std::string& v) {
                     return "unknown model \"" + v + "\" (velkorctl models lists them)";
                   });
    case OperandKind::Profile:
      return Check([](const std::string& v) { return ParseProfileNumber(v).has_value(); },
                   [](const std::string& v) { return "profile number \"" + v + "\" is not 1..5"; });
    case OperandKind::Language:
      return Check(
          [](const std::string& v) {
            return LanguageOfCode(v) || EqualsNoCase(v, kSystemLanguage);
          },
          [](const std::string& v) {
            return "unknown language \"" + v + "\"; LANG is " + kLanguageChoices + ", or system";
          });
    case OperandKind::Text:
      break;
  }
  return CLI::Validator();
}

// A command of the table as CLI11 parses it, with the places its values
// land in.
struct BoundCommand {
  const CommandEntry* entry = nullptr;
  CLI::App* app = nullptr;
  std::array<std::string, kMaxOperands> operands;
  std::array<CLI::Option*, kMaxOperands> operandOptions{};
  std::array<std::string, kMaxOptions> values;
  std::array<CLI::Option*, kMaxOptions> options{};

  CommandArgs Args() const {
    CommandArgs args;
    for (std::size_t i = 0; i < operandOptions.size(); ++i) {
      if (!operandOptions[i] || operandOptions[i]->count() == 0) continue;
      const std::string& word = operands[i];
      args.operands.push_back(word);
      switch (entry->operands[i].kind) {
        case OperandKind::Model:
          args.model = ResolveModel(word);
          break;
        case OperandKind::Profile:
          args.profile = ParseProfileNumber(word).value_or(-1);
          break;
        case OperandKind::Language:
          args.language = LanguageOfCode(word).value_or(kFollowLocale);
          break;
        case OperandKind::Text:
          break;
      }
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (!options[i] || options[i]->count() == 0) continue;
      const std::string_view names = entry->options[i].names;
      args.options[std::string(names.substr(0, names.find(',')))] =
          entry->options[i].value.empty() ? std::string() : values[i];
    }
    return args;
  }
};

class LineParser {
 public:
  LineParser() {
    app_.set_help_flag("-h,--help");
    app_.set_version_flag("--version", std::string("velkorctl ") + VELKOR_VERSION);
    // Options the commands do not know go up to the tool's own, so global
    // options stand anywhere; a repeated option counts as its last value.
    app_.fallthrough();
    app_.require_subcommand(1);
    app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    app_.add_flag("--json", options_.json)->disable_flag_override();
    config_dir_ = app_.add_option("--config-dir", config_dir_value_)
                      ->check(Check([](const std::string& v) { return !v.empty(); },
                                    [](const std::string&) {
                                      return std::string("--config-dir needs a folder");
                                    }));
    firmware_dir_ = app_.add_option("--firmware-dir", firmware_dir_value_)
                        ->check(Check([](const std::string& v) { return !v.empty(); },
                                      [](const std::string&) {
                                        return std::string("--firmware-dir needs a folder");
                                      }));
    simulate_ = app_.add_option("--simulate", simulate_value_)->check(SimulateCheck());
    lang_ = app_.add_option("--lang", lang_value_)
                ->check(Check([](const std::string& v) { return LanguageOfCode(v).has_value(); },
                              [](const std::string& v) {
                                return "--lang: unknown language \"" + v + "\"; it takes " +
                                       kLanguageChoices;
                              }));

    help_ = app_.add_subcommand("help");
    help_->add_option("COMMAND", help_words_);

    for (const CommandEntry& entry : CommandTable()) Bind(entry);
  }

  ParsedLine Parse(int argc, const char* const* argv) {
    ParsedLine line;
    try {
      app_.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
      if (const CLI::App* group = Group()) {
        const std::string text = CommandHelp(group->get_name());
        line.output = text.empty() ? HelpText() : text;
      } else if (const std::vector<std::string> extra = Extras(); !extra.empty()) {
        line.usageError = UnknownWord(extra.front(), "command");
      } else {
        line.output = HelpText();
      }
      return line;
    } catch (const CLI::CallForVersion& e) {
      line.output = std::string(e.what()) + "\n";
      return line;
    } catch (const CLI::ArgumentMismatch& e) {
      line.usageError = ValueMismatch(e);
      return line;
    } catch (const CLI::ValidationError& e) {
      line.usageError = Refusal(e);
      return line;
    } catch (const CLI::RequiredError&) {
      line.usageError = WrongWords(false);
      return line;
    } catch (const CLI::ExtrasError&) {
      line.usageError = WrongWords(true);
      return line;
    } catch (const CLI::ParseError& e) {
      line.usageError = e.what();
      return line;
    }
    line.options = Options();
    if (*help_) {
      if (help_words_.empty()) {
        line.output = HelpText();
      } else if (std::string text = CommandHelp(help_words_.front()); !text.empty()) {
        line.output = std::move(text);
      } else {
        line.usageError = UnknownWord(help_words_.front(), "command");
      }
      return line;
    }
    const BoundCommand* command = Selected();
    if (!command) {
      line.usageError = "no command given";
      return line;
    }
    line.command = command->entry;
    line.args = command->Args();
    return line;
  }

 private:
  static CLI::Validator SimulateCheck() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
          if (TrimBlanks(value).empty()) return "--simulate needs model codes or \"all\"";
          std::vector<std::string> unknown;
          ResolveModelList(value, &unknown);
          if (unknown.empty()) return {};
          return "--simulate: unknown model \"" + unknown.front() +
                 "\" (velkorctl models lists them)";
        },
        "");
  }

  void Bind(const CommandEntry& entry) {
    CLI::App* parent = &app_;
    if (entry.grouped()) {
      CLI::App*& group = groups_[entry.group];
      if (!group) {
        group = app_.add_subcommand(std::string(entry.group));
        group->require_subcommand(1);
      }
      parent = group;
    }
    auto bound = std::make_unique<BoundCommand>();
    bound->entry = &entry;
    bound->app = parent->add_subcommand(std::string(entry.grouped() ? entry.name : entry.group));
    for (std::size_t i = 0; i < entry.operands.size() && !entry.operands[i].name.empty(); ++i) {
      const OperandSpec& spec = entry.operands[i];
      CLI::Option* option = bound->app->add_option(std::string(spec.name), bound->operands[i]);
      if (!spec.optional) option->required();
      if (spec.kind != OperandKind::Text) option->check(OperandCheck(spec.kind));
      bound->operandOptions[i] = option;
    }
    for (std::size_t i = 0; i < entry.options.size() && !entry.options[i].names.empty(); ++i) {
      const CommandOption& spec = entry.options[i];
      bound->options[i] =
          spec.value.empty()
              ? bound->app->add_flag(std::string(spec.names))->disable_flag_override()
              : bound->app->add_option(std::string(spec.names), bound->values[i]);
    }
    commands_.push_back(std::move(bound));
  }

  GlobalOptions Options() const {
    GlobalOptions options = options_;
    if (config_dir_->count() > 0) options.configDir = config_dir_value_;
    if (firmware_dir_->count() > 0) options.firmwareDir = firmware_dir_value_;
    if (simulate_->count() > 0) options.simulate = simulate_value_;
    if (lang_->count() > 0) options.language = LanguageOfCode(lang_value_);
    return options;
  }

  // The command word that was given, nullptr for none.
  const CLI::App* Group() const {
    const std::vector<CLI::App*> given = app_.get_subcommands();
    return given.empty() ? nullptr : given.front();
  }

  const BoundCommand* Selected() const {
    for (const auto& command : commands_) {
      if (*command->app) return command.get();
    }
    return nullptr;
  }

  // Words nothing took, without the "--" that ended option parsing.
  std::vector<std::string> Extras() const {
    std::vector<std::string> extra;
    for (std::string& word : app_.remaining(true)) {
      if (word != "--") extra.push_back(std::move(word));
    }
    return extra;
  }

  static bool IsOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

  static std::string UnknownWord(const std::string& word, const std::string& what) {
    if (IsOption(word)) return "unknown option " + word;
    return "unknown " + what + " \"" + word + "\"";
  }

  // An option without its value ("--speed: 1 required TEXT missing"), or
  // a flag with one ("yes was given a disallowed flag override").
  static std::string ValueMismatch(const CLI::ArgumentMismatch& error) {
    const std::string text = error.what();
    constexpr std::string_view kOverride = " was given a disallowed flag override";
    if (text.ends_with(kOverride)) {
      std::string name = text.substr(0, text.size() - kOverride.size());
      if (!name.starts_with("-")) name.insert(0, "--");
      return name + " takes no value";
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || !text.ends_with(" missing")) return text;
    return text.substr(0, colon) + " needs a value";
  }

  // Our checks say what they refused in full; CLI11 puts the option's or
  // operand's name in front ("N: profile number ...").
  static std::string Refusal(const CLI::ValidationError& error) {
    const std::string text = error.what();
    const std::size_t colon = text.find(": ");
    if (colon == std::string::npos || text.find(' ') < colon) return text;
    return text.substr(colon + 2);
  }

  // A line with a word too many or too few, in the terms of the help.
  std::string WrongWords(bool tooMany) const {
    const std::vector<std::string> extra = Extras();
    const CLI::App* group = Group();
    if (!group) return extra.empty() ? "no command given" : UnknownWord(extra.front(), "command");
    if (!Selected()) {
      if (!extra.empty()) return UnknownWord(extra.front(), group->get_name() + " subcommand");
      std::string names;
      for (const CLI::App* sub : group->get_subcommands([](const CLI::App*) { return true; })) {
        names += (names.empty() ? "" : ", ") + sub->get_name();
      }
      return group->get_name() + " needs a subcommand (" + names + ")";
    }
    if (!extra.empty() && IsOption(extra.front())) return "unknown option " + extra.front();
    return std::string(tooMany ? "too many arguments" : "missing arguments") +
           "; the form is: velkorctl " + UsageLine(*Selected()->entry);
  }

  CLI::App app_{"", "velkorctl"};
  GlobalOptions options_;
  CLI::Option* config_dir_ = nullptr;
  CLI::Option* firmware_dir_ = nullptr;
  CLI::Option* simulate_ = nullptr;
  CLI::Option* lang_ = nullptr;
  std::string config_dir_value_, firmware_dir_value_, simulate_value_, lang_value_;
  CLI::App* help_ = nullptr;
  std::vector<std::string> help_words_;
  std::map<std::string_view, CLI::App*> groups_;
  std::vector<std::unique_ptr<BoundCommand>> commands_;
};

}  // namespace

ParsedLine ParseCommandLine(int argc, const char* const* argv) {
  LineParser parser;
  return parser.Parse(argc, argv);
}

}  // namespace velkor::cli
