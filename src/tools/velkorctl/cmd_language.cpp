// language show|set: the language of the texts, kept as the "Language"
// setting the tray program reads. Other commands only read it; --lang
// chooses for one run and is never kept.
#include "core/texts/language_setting.h"
#include "tools/velkorctl/commands.h"
#include "tools/velkorctl/json_output.h"

namespace velkor::cli {

namespace {

constexpr int kTextLanguageName = 1;  // entry 1 of each list: the language's own name

// The return after the switch covers values outside the three enumerators.
const char* SourceName(Cli::LanguageSource source) {
  switch (source) {
    case Cli::LanguageSource::Option:
      return "option";
    case Cli::LanguageSource::Stored:
      return "stored";
    case Cli::LanguageSource::Locale:
      return "locale";
  }
  return "locale";
}

// "de (DEUTSCH)".
std::string LanguageText(int tag) {
  // Each caller passes a tag that has a list: the current one, a kept stored one, or a set tag
  // that is not "follow".
  const char16_t* const* list = TextList(tag);
  return std::string(LanguageCode(tag)) + " (" + Utf8FromUtf16(list[kTextLanguageName]) + ")";
}

}  // namespace

// Reads only. With --lang, the current language can differ from the stored one, and both are
// shown.
int RunLanguageShow(Cli& cli, const CommandArgs&) {
  const int current = Texts().currentTextList();
  const int stored = PeekLanguageSetting(cli.ConfigFolder());
  // A stored value counts as kept only when it names an existing text list.
  const bool kept = TextList(stored) != nullptr;
  if (cli.Json()) {
    Json json;
    json["language"] = LanguageCode(current);
    json["tag"] = current;
    json["source"] = SourceName(cli.languageSource());
    json["stored"] = kept ? Json(LanguageCode(stored)) : Json();
    json["file"] = MainSettingsFile(cli.ConfigFolder());
    cli.Out(JsonText(std::move(json)));
    return kExitOk;
  }
  std::string out = "Texts in " + LanguageText(current);
  switch (cli.languageSource()) {
    case Cli::LanguageSource::Option:
      out += ", chosen with --lang for this run";
      break;
    case Cli::LanguageSource::Stored:
      out += ", the kept choice";
      break;
    case Cli::LanguageSource::Locale:
      out += ", the locale's language";
      break;
  }
  out += ".\n";
  out += kept ? "Kept choice: " + LanguageText(stored) + "\n"
              : std::string("No language is kept: the locale's language is used.\n");
  cli.Out(out);
  return kExitOk;
}

// Writes the main settings file, so it takes the lock and creates the folder first.
int RunLanguageSet(Cli& cli, const CommandArgs& args) {
  if (!cli.Lock() || !cli.PrepareConfigFolder()) return kExitFailed;
  const std::string& folder = cli.ConfigFolder();
  // Chosen against what is kept, not against this run's --lang.
  TextTables kept;
  kept.setLanguageSetting(PeekLanguageSetting(folder));
  kept.ChooseTextList(LanguageOfEnvironment());
  // NotSaved means the write failed. Saved means the value changed, and any other result means it
  // was already set.
  const LanguagePick pick = SelectLanguage(kept, args.language, folder);
  if (pick == LanguagePick::NotSaved) return cli.Fail("cannot write " + MainSettingsFile(folder));
  // A tag with no text list means the texts follow the locale, which JSON reports as a null
  // "stored".
  const bool follow = TextList(args.language) == nullptr;
  if (cli.Json()) {
    Json json;
    json["stored"] = follow ? Json() : Json(LanguageCode(args.language));
    json["changed"] = pick == LanguagePick::Saved;
    cli.Out(JsonText(std::move(json)));
    return kExitOk;
  }
  std::string out = follow ? "The texts follow the locale's language"
                           : "The texts are in " + LanguageText(args.language);
  out += pick == LanguagePick::Saved ? ".\n" : " already.\n";
  cli.Out(out);
  return kExitOk;
}

}  // namespace velkor::cli
