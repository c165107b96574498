// The program's entry point, and what it may ask of the process it runs in.

#ifndef QUORIX_PLATFORM_KERNEL_PROCESS_H
#define QUORIX_PLATFORM_KERNEL_PROCESS_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/handles.h"

namespace win16 {

// Defined by the program. It gets the arguments that the platform did not take, joined by blanks, and its result is
// the exit status.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, std::string_view commandLine, int showCommand);

// Starts a program without a shell and does not wait for it. The first word that names a file is the program (a bare
// name lies in the home folder) and the words after it are its arguments. The child finds the home folder in
// QUORIX_HOME. Gives more than 32 when started, 2 when not found, 8 without memory and 11 when the file cannot run.
unsigned WinExec(std::string_view commandLine, int showCommand);

std::optional<std::string> GetEnvironmentVariable(std::string_view name);

// From the system's source of secrets.
void FillRandomBytes(std::span<uint8_t> bytes);

// One line on standard error, after the program's name.
void ReportToTerminal(std::string_view message);

// Makes SIGINT and SIGTERM a request to end (see TerminationRequested), and a broken pipe a plain error.
void InstallSignalHandlers();

// Ends the process from any depth of calls. Open files are flushed; static objects are not destroyed.
[[noreturn]] void ExitProcess(int status);

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_PROCESS_H
