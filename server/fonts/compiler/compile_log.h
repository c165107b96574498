// How the font readers and the compiler complain. They only format the lines: the server sends them to its log, and
// the build tool to the terminal.

#ifndef QUORIX_SERVER_FONTS_COMPILER_COMPILE_LOG_H
#define QUORIX_SERVER_FONTS_COMPILER_COMPILE_LOG_H

#include <functional>
#include <string_view>

namespace quorix {

using CompileLog = std::function<void(std::string_view text)>;

enum class ErrorLevel {
  Note = 1,
  Warning = 2,
  Error = 4,
  SystemError = 5,
  ProgramError = 99,
  Fatal = 100,
  FatalProgramError = 101,
  FatalSystemError = 102,
};

std::string_view ErrorLevelWord(ErrorLevel level);

void ReportError(const CompileLog& log, ErrorLevel level, std::string_view message);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_COMPILER_COMPILE_LOG_H
