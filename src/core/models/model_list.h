// Models named on a command line: one code, or a list such as
// "Q420,V323 v650" or "all". Both programs read their --simulate and model
// operands through these, so a code means the same model everywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/models/model_info.h"

namespace velkor {

// A model by its code in any case; the file code ("V655") names its model
// too. nullptr when unknown.
const ModelInfo* ResolveModel(std::string_view code);

// Models of a list: codes separated by commas or blanks, "all" for every
// model, each model once in the order first named. Unknown codes are
// returned in `unknown`.
std::vector<const ModelInfo*> ResolveModelList(std::string_view list,
                                               std::vector<std::string>* unknown);

}  // namespace velkor
