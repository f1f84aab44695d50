// What the computer does for the two button functions a device cannot carry
// out itself: start a program and type a text. The platform layer supplies
// the real ones; tests record the calls.
#pragma once

#include "core/util/text.h"

namespace velkor {

class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // Opens `path` as the desktop would (a program runs, a document opens in
  // its application), without arguments or working folder. False when it
  // could not be started; nobody is told.
  virtual bool Launch(const WideText& path) = 0;
};

class TextTyper {
 public:
  virtual ~TextTyper() = default;
  // Types `text` into the control that has the keyboard focus, whichever
  // program it belongs to. False when there is no such control.
  virtual bool Type(const WideText& text) = 0;
};

}  // namespace velkor
