#include "core/assign/identify.h"

#include <algorithm>
#include <optional>

namespace velkor {

namespace {

const AssignMenuItem* SearchUnder(std::span<const AssignMenuItem> items,
                                  std::optional<AssignItem> parent, const FunctionRecord& record) {
  for (const AssignMenuItem& item : items) {
    if (item.parent != parent) continue;
    if (const AssignMenuItem* found = SearchUnder(items, item.id, record)) return found;
    if (item.hasTemplate && TemplateMatches(item.templ, record)) return &item;
  }
  return nullptr;
}

}  // namespace

bool TemplateMatches(const FunctionRecord& templ, const FunctionRecord& record) {
  if (templ.kind() != record.kind()) return false;
  if (templ.kind() == static_cast<std::uint8_t>(FunctionKind::Macro)) return true;
  if (templ.RepeatCount != record.RepeatCount || templ.ActionCount != record.ActionCount) {
    return false;
  }
  const std::size_t n = templ.validActions();
  return std::equal(templ.Actions.begin(), templ.Actions.begin() + static_cast<long>(n),
                    record.Actions.begin());
}

const AssignMenuItem* FindTemplate(std::span<const AssignMenuItem> items,
                                   const FunctionRecord& record) {
  return SearchUnder(items, std::nullopt, record);
}

bool IdentifyFunction(FunctionRecord& record) {
  if (record.TextId != 0) return false;
  if (const AssignMenuItem* item = FindTemplate(AssignmentMenu(), record)) {
    record.TextId = item->templ.TextId;
  } else {
    record = ButtonOffTemplate();
  }
  return true;
}

bool AssignmentIdentifier::Identify(const TClassDevice&, int, FunctionRecord& record) {
  return IdentifyFunction(record);
}

}  // namespace velkor
