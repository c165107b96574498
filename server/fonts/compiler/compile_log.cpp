/*
 * Turns a severity and a message into one finished line of text and hands it to the caller's log
 * function: a Warning with the message "x" is sent as "WARNING:2: x" and a line break.
 */
#include "server/fonts/compiler/compile_log.h"

#include <string>

namespace quorix {

std::string_view ErrorLevelWord(ErrorLevel level) {
  switch (level) {
    case ErrorLevel::Note:
    case ErrorLevel::Warning:
      return "WARNING";
    case ErrorLevel::Error:
      return "ERROR";
    case ErrorLevel::SystemError:
      return "SYSTEM ERROR";
    case ErrorLevel::ProgramError:
      return "PROGRAM ERROR";
    case ErrorLevel::Fatal:
      return "FATAL ERROR";
    case ErrorLevel::FatalProgramError:
      return "FATAL PROGRAM ERROR";
    case ErrorLevel::FatalSystemError:
      return "FATAL SYSTEM ERROR";
  }
  // Reached by a number cast to ErrorLevel that matches no enumerator.
  return "Unknown Error level: ERROR";
}

void ReportError(const CompileLog& log, ErrorLevel level, std::string_view message) {
  const std::string number = std::to_string(static_cast<int>(level));
  log(std::string(ErrorLevelWord(level)) + ":" + number + ": " + std::string(message) + "\n");
}

}  // namespace quorix
