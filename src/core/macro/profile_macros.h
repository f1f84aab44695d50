// Macro assignments that arrive with an imported profile join the macro
// store under their names, so the macro list offers them too; both the
// window and the command-line tool import through this.
#pragma once

#include <functional>

namespace velkor {

class MacroStore;
class TClassDevice;

// Every button of `profile` whose assignment holds a macro: the macro is
// adopted and the record rewritten as the store names it. `store` is asked
// for only when a button holds one.
void AdoptProfileMacros(TClassDevice& model, int profile,
                        const std::function<MacroStore&()>& store);

}  // namespace velkor
