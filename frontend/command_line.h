// The program's own options: the start-up action, and the protocol trace.

#ifndef QUORIX_FRONTEND_COMMAND_LINE_H
#define QUORIX_FRONTEND_COMMAND_LINE_H

#include <cstdint>
#include <string_view>

#include "platform/handles.h"

namespace quorix {

// The settings file may hold other values, which do nothing.
enum class StartupAction : int16_t { StartApplication = 0, XdmLogin = 1, SerialLogin = 3, None = 4 };

// The option that starts a listed application. The application manager and the control panel know the word too.
inline constexpr std::string_view kStartAppOption = "SAIBQJ876";

struct CommandLine {
  StartupAction startupAction = StartupAction::None;
  int32_t startupAppId = -1;
  int32_t serialLoginValue = -1;
  win16::HGLOBAL serialLoginBlock;
  bool traceAtOnce = false;
  bool traceMenuEnabled = false;
};

// What is in force: the settings file supplies the action when the command line chose none.
inline CommandLine commandLine;

// An option takes the words after it whatever they are, and the first word that is no option ends the line.
CommandLine ParseCommandLine(std::string_view line);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_COMMAND_LINE_H
