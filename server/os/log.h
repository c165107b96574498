// The log, the fatal-error path and the string table. Outside text is never a format: pass it through "%s".

#ifndef QUORIX_SERVER_OS_LOG_H
#define QUORIX_SERVER_OS_LOG_H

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

// Shows the message, logs it and ends the process with status 3.
[[noreturn, gnu::format(printf, 1, 2)]] void FatalError(const char* format, ...);
[[noreturn]] void FatalError(StringId message);

std::string ResString(StringId id);

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_LOG_H
