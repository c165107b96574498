// The log, the fatal-error path and the string table. Outside text is never a format: pass it through "%s".

#ifndef QUORIX_SERVER_OS_LOG_H
#define QUORIX_SERVER_OS_LOG_H

#include <new>
#include <string>

#include "include/string_ids.h"

namespace quorix {

// Creates winqorix.log and writes its opening lines.
void OpenLogFile();
// For a library that writes to the log itself. -1 while there is no log.
int LogFileHandle();

// Both write to the log at once, and add no newline.
[[gnu::format(printf, 1, 2)]] void ErrorF(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void LogNoteF(const char* format, ...);

// For memory that ran out in a step that the server lives through, named as in "Out of memory accepting a connection".
void LogOutOfMemory(const char* step);

// Shows the message, logs it and ends the process with status 3.
[[noreturn, gnu::format(printf, 1, 2)]] void FatalError(const char* format, ...);
[[noreturn]] void FatalError(StringId message);

// Runs one step of the loop, and false when memory ran out in it. Each step either finishes or leaves things as they
// were, so this is only the last resort that keeps the loop going; the log names the step.
template <class Step>
bool RunStep(const char* name, const Step& step) {
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
    LogOutOfMemory(name);
    return false;
  }
}

// For a step that must be done before the server can go on, such as closing every client for a reset. It is tried again
// while memory runs out in it, as each try takes up what the last left, and a thousand failures are fatal.
template <class Step>
void RetryUntilDone(const char* name, const Step& step) {
  constexpr int kMostTries = 1000;
  for (int tries = 1; !RunStep(name, step); ++tries) {
    if (tries == kMostTries) FatalError(StringId::OutOfMemory);
  }
}

std::string ResString(StringId id);

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_LOG_H
