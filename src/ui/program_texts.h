// The language the program's texts start in: the kept setting of the
// configuration folder, else the user's locale.
#pragma once

#include <string>

namespace velkor::ui {

void ChooseStartLanguage(const std::string& configFolder);

}  // namespace velkor::ui
