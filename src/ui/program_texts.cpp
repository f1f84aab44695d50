/*
 * Stores the configuration folder's kept language setting in the text tables before a text list is
 * chosen from the environment.
 */
#include "ui/program_texts.h"

#include "core/texts/language_setting.h"
#include "core/texts/text_tables.h"

namespace velkor::ui {

void ChooseStartLanguage(const std::string& configFolder) {
  Texts().setLanguageSetting(LoadLanguageSetting(configFolder));
  Texts().ChooseTextList(LanguageOfEnvironment());
}

}  // namespace velkor::ui
