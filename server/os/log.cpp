#include "server/os/log.h"

#include <cstdarg>
#include <utility>

#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/process.h"
#include "platform/user/dialogs/dialogs.h"
#include "server/os/core_hooks.h"
#include "server/os/display_hooks.h"
#include "server/os/file_search.h"
#include "server/os/version.h"

namespace quorix {
namespace {

constexpr int kFatalStatus = 3;
constexpr size_t kLongestFatalMessage = 1023;

win16::File logFile;

[[gnu::format(printf, 1, 0)]] void WriteLog(const char* format, std::va_list values) {
  if (!logFile) return;
  std::vfprintf(logFile.get(), format, values);
  std::fflush(logFile.get());
}

[[noreturn]] void AbortServer() {
  // Closing down may itself fail fatally.
  static bool aborting = false;
  if (!std::exchange(aborting, true)) {
    AbortDDX();
    CloseDownDevices();
  }
  win16::ExitProcess(kFatalStatus);
}

}  // namespace

void OpenLogFile() {
  logFile = win16::CreatePrivateFile(win16::ResolvePath("winqorix.log", ServerDirectory));
  LogNoteF("Starting %s at %s\n\n", kProductName, win16::LocalTimeText().c_str());
  LogNoteF("Made in 1995 by Orrindale\n");
  LogNoteF("Version Number %d, Release %s, Build %d\n", kReleaseNumber, "release", kBuildNumber);
  LogNoteF("Version Profile %s\n", kVersionProfile);
}

int LogFileHandle() { return logFile ? win16::FileHandle(*logFile) : -1; }

void ErrorF(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  WriteLog(format, values);
  va_end(values);
}

void LogNoteF(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  WriteLog(format, values);
  va_end(values);
}

void FatalError(const char* format, ...) {
  std::array<char, kLongestFatalMessage + 1> message{};
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(message.data(), message.size(), format, values);
  va_end(values);

  win16::MessageBox({}, message.data(), ResString(StringId::FatalError), win16::MB_ICONSTOP | win16::MB_OK);
  ErrorF("\nFatal %s error!\n%s\n", kProductName, message.data());
  AbortServer();
}

void FatalError(StringId message) { FatalError("%s", ResString(message).c_str()); }

std::string ResString(StringId id) {
  const int number = static_cast<int>(id);
  std::string text = win16::LoadString(win16::kProgramInstance, number);
  return text.empty() ? "<<String Resource " + std::to_string(number) + " is Missing>>" : text;
}

}  // namespace quorix
