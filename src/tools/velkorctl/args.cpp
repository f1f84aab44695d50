#include "tools/velkorctl/args.h"

#include <charconv>

#include "core/util/text.h"
#include "core/texts/text_tables.h"

namespace velkor::cli {

namespace {

// "--name=value" → value; nullopt when `word` is not that option with '='.
std::optional<std::string> InlineValue(std::string_view word, std::string_view name) {
  if (word.size() > name.size() && word.substr(0, name.size()) == name &&
      word[name.size()] == '=') {
    return std::string(word.substr(name.size() + 1));
  }
  return std::nullopt;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string* error) {
  out = {};
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") {
      out.words.insert(out.words.end(), args.begin() + static_cast<long>(i), args.end());
      break;
    }
    if (word == "--json") {
      out.options.json = true;
    } else if (word == "--help" || word == "-h") {
      out.options.help = true;
    } else if (word == "--version") {
      out.options.version = true;
    } else {
      // Options with a value.
      static const char* const kValued[] = {"--config-dir", "--simulate", "--lang",
                                            "--firmware-dir"};
      std::optional<std::string> value;
      const char* matched = nullptr;
      for (const char* name : kValued) {
        if (word == name) {
          if (i + 1 >= args.size()) {
            if (error) *error = std::string(name) + " needs a value";
            return false;
          }
          value = args[++i];
          matched = name;
        } else if ((value = InlineValue(word, name))) {
          matched = name;
        }
        if (matched) break;
      }
      if (!matched) {
        out.words.push_back(word);
        continue;
      }
      const std::string_view name = matched;
      if (name == "--config-dir") {
        if (value->empty()) {
          if (error) *error = "--config-dir needs a folder";
          return false;
        }
        out.options.configDir = *value;
      } else if (name == "--simulate") {
        if (TrimBlanks(*value).empty()) {
          if (error) *error = "--simulate needs model codes or \"all\"";
          return false;
        }
        out.options.simulate = *value;
      } else if (name == "--firmware-dir") {
        if (value->empty()) {
          if (error) *error = "--firmware-dir needs a folder";
          return false;
        }
        out.options.firmwareDir = *value;
      } else {
        const std::optional<long> lang = ParseNumber(*value, 0, kLanguageCount - 1);
        if (!lang) {
          if (error) {
            *error =
                "--lang takes 0 (English), 1 (Simplified Chinese), 2 (Traditional "
                "Chinese), 3 (German) or 4 (Japanese)";
          }
          return false;
        }
        out.options.language = static_cast<int>(*lang);
      }
    }
  }
  return true;
}

std::optional<std::string> CommandArgs::Value(std::string_view name) const {
  const auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

bool SplitCommandArgs(std::span<const std::string> words, std::span<const OptionSpec> spec,
                      CommandArgs& out, std::string* error) {
  out = {};
  bool literal = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (literal || word.size() < 2 || word[0] != '-') {
      out.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      literal = true;
      continue;
    }
    bool known = false;
    for (const OptionSpec& option : spec) {
      if (word == option.name) {
        known = true;
        if (!option.takesValue) {
          out.options[std::string(option.name)] = "";
        } else if (i + 1 < words.size()) {
          out.options[std::string(option.name)] = words[++i];
        } else {
          if (error) *error = std::string(option.name) + " needs a value";
          return false;
        }
      } else if (option.takesValue) {
        if (std::optional<std::string> value = InlineValue(word, option.name)) {
          known = true;
          out.options[std::string(option.name)] = *value;
        }
      }
      if (known) break;
    }
    if (!known) {
      if (error) *error = "unknown option " + word;
      return false;
    }
  }
  return true;
}

const ModelInfo* ResolveModel(std::string_view code) {
  if (const ModelInfo* model = FindModel(code)) return model;
  for (const ModelInfo& model : AllModels()) {
    if (EqualsNoCase(model.fileCode, code)) return &model;
  }
  return nullptr;
}

std::vector<const ModelInfo*> ResolveModelList(std::string_view list,
                                               std::vector<std::string>* unknown) {
  std::vector<const ModelInfo*> models;
  auto add = [&models](const ModelInfo* model) {
    for (const ModelInfo* m : models) {
      if (m == model) return;
    }
    models.push_back(model);
  };
  std::size_t pos = 0;
  while (pos < list.size()) {
    const std::size_t end = list.find_first_of(", \t", pos);
    const std::string_view code =
        list.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? list.size() : end + 1;
    if (code.empty()) continue;
    if (EqualsNoCase(code, "all")) {
      for (const ModelInfo& model : AllModels()) add(&model);
    } else if (const ModelInfo* model = ResolveModel(code)) {
      add(model);
    } else if (unknown) {
      unknown->emplace_back(code);
    }
  }
  return models;
}

std::optional<long> ParseNumber(std::string_view text, long min, long max) {
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<int> ParseProfileNumber(std::string_view text) {
  const std::optional<long> n = ParseNumber(text, 1, 5);
  if (!n) return std::nullopt;
  return static_cast<int>(*n - 1);
}

}  // namespace velkor::cli
