#include "platform/user/console_listener.h"

#include <utility>

#include "platform/user/desktop.h"

namespace win16 {
namespace {

ConsoleListener theListener;

}  // namespace

void SetConsoleListener(ConsoleListener listener) { theListener = std::move(listener); }

const ConsoleListener& TheConsoleListener() { return theListener; }

bool SomeoneIsWatching() { return theListener.someoneIsWatching && theListener.someoneIsWatching(); }

void MessageBeep(unsigned /*kind*/) {
  if (theListener.beep) theListener.beep();
}

}  // namespace win16
