/*
 * Resolves model codes typed by a user to registry rows. A single code matches by code or by file
 * code. A list is split on commas, blanks and tabs, and each model is kept once.
 */
#include "core/models/model_list.h"

#include "core/util/text.h"

namespace velkor {

const ModelInfo* ResolveModel(std::string_view code) {
  // A registry code is tried before any file code.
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
    // Consecutive separators give empty pieces, which are skipped, so "Q420, V323" works.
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

}  // namespace velkor
