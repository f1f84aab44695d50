// Recognising a function record read from a device or a profile as one of
// the assignment menu's templates, so that it gets the name of its menu item.
#pragma once

#include <span>

#include "core/assign/assignment_menu.h"
#include "core/device/device_environment.h"
#include "core/records/function_record.h"

namespace velkor {

// Whether `templ` describes `record`: the kinds (bits 0..6) must agree; a
// macro template then takes any macro, any other template needs the same
// RepeatCount, ActionCount and leading ActionCount action words.
bool TemplateMatches(const FunctionRecord& templ, const FunctionRecord& record);

// The first item, in menu order with each submenu searched before the item
// itself, whose template matches `record`; nullptr when none does. Hidden
// items count: a record is named even when its item is not offered.
const AssignMenuItem* FindTemplate(std::span<const AssignMenuItem> items,
                                   const FunctionRecord& record);

// Names a record whose TextId is 0 from its template, or turns it into
// "Button off" when it matches none. Returns false, and leaves the record
// alone, when it already has a TextId.
bool IdentifyFunction(FunctionRecord& record);

// IdentifyFunction for the device code's adopt step.
class AssignmentIdentifier : public RecordIdentifier {
 public:
  bool Identify(const TClassDevice& model, int button, FunctionRecord& record) override;
};

}  // namespace velkor
