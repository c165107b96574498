#include "server/os/log.h"

#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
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

// Past this size the log starts again with its newest part, so that nobody outside can fill the disk through it.
constexpr size_t kLogLimit = size_t{1} << 20;
constexpr size_t kKeptOnTrim = kLogLimit / 2;
// A line that repeats the one before is not written again: the line after it counts the repeats, and is rewritten
// in place with each one, so that the log neither grows nor falls behind.
constexpr std::string_view kRepeatsFormat = "(%u more of the same)";
constexpr size_t kRepeatsWidth = 29;  // Room for any count, so that the line keeps its length.

struct Log {
  win16::File file;
  std::filesystem::path path;
  size_t size = 0;
  std::string recent;  // The newest part written, for a trim.
  std::string lastLine;
  bool atLineStart = true;
  uint32_t repeats = 0;
  std::optional<size_t> repeatsLine;  // Where the count of repeats starts, in the file and in `recent`.
};

Log logFile;

void Trim();

// The file is flushed after each write, so that what was written is there even when the process is killed.
void Put(std::string_view text) {
  if (!logFile.file) return;
  std::fwrite(text.data(), 1, text.size(), logFile.file.get());
  std::fflush(logFile.file.get());
  logFile.size += text.size();
  logFile.recent += text;
  if (logFile.recent.size() > 2 * kKeptOnTrim) {
    const size_t dropped = logFile.recent.size() - kKeptOnTrim;
    logFile.recent.erase(0, dropped);
    if (logFile.repeatsLine) *logFile.repeatsLine -= std::min(*logFile.repeatsLine, dropped);
  }
  if (logFile.size > kLogLimit) Trim();
}

// The newest part is written over the start of the file rather than into an emptied one, so that a kill half way
// through loses nothing, and whoever writes through the log's handle still reaches it.
void Trim() {
  std::string_view kept = logFile.recent;
  if (kept.size() > kKeptOnTrim) kept.remove_prefix(kept.size() - kKeptOnTrim);
  if (const size_t end = kept.find('\n'); end != std::string_view::npos) kept.remove_prefix(end + 1);
  char notice[128];
  std::snprintf(notice, sizeof notice, "The log reached %zu KB: only its newest part is kept.\n", kLogLimit >> 10);
  std::string text = notice + std::string(kept);
  if (!win16::RewriteFile(*logFile.file, text)) {
    logFile.file.reset();
    return;
  }
  logFile.size = text.size();
  logFile.recent = std::move(text);
}

std::string RepeatsLine(uint32_t repeats) {
  std::string line(kRepeatsWidth + 1, '\0');
  const int length = std::snprintf(line.data(), line.size(), kRepeatsFormat.data(), repeats);
  line.resize(static_cast<size_t>(std::max(length, 0)));
  line.resize(kRepeatsWidth, ' ');
  return line + '\n';
}

void CountRepeat() {
  if (!logFile.file) return;
  const std::string line = RepeatsLine(++logFile.repeats);
  // The count is the last line of the file and of `recent` as long as repeats come one after another.
  if (!logFile.repeatsLine) {
    Put(line);
    logFile.repeatsLine = logFile.recent.size() - std::min(logFile.recent.size(), line.size());
    return;
  }
  const size_t inRecent = *logFile.repeatsLine;
  const size_t inFile = logFile.size - (logFile.recent.size() - inRecent);
  std::fseek(logFile.file.get(), static_cast<long>(inFile), SEEK_SET);
  std::fwrite(line.data(), 1, line.size(), logFile.file.get());
  std::fflush(logFile.file.get());
  logFile.recent.replace(inRecent, line.size(), line);
}

void PutLine(std::string_view line) {
  if (line == logFile.lastLine) return CountRepeat();
  logFile.repeats = 0;
  logFile.repeatsLine.reset();
  Put(line);
  logFile.lastLine = line;
}

// Whole lines are compared with the one before; a piece without its end is written as it comes.
void Write(std::string_view text) {
  for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
    if (logFile.atLineStart) {
      PutLine(text.substr(0, end + 1));
    } else {
      Put(text.substr(0, end + 1));
      logFile.atLineStart = true;
    }
  }
  if (text.empty()) return;
  logFile.repeats = 0;
  logFile.repeatsLine.reset();
  Put(text);
  logFile.lastLine.clear();
  logFile.atLineStart = false;
}

[[gnu::format(printf, 1, 0)]] void WriteLog(const char* format, std::va_list values) {
  if (!logFile.file) return;
  std::va_list copy;
  va_copy(copy, values);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return;
  // A line that finds no memory is lost, since the log is what tells of memory running out.
  try {
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, values);
    text.pop_back();
    Write(text);
  } catch (const std::bad_alloc&) {
  }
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
  logFile = {.path = win16::ResolvePath("winqorix.log", ServerDirectory)};
  logFile.file = win16::CreatePrivateFile(logFile.path);
  LogNoteF("Starting %s at %s\n\n", kProductName, win16::LocalTimeText().c_str());
  LogNoteF("Made in 1995 by Orrindale\n");
  LogNoteF("Version Number %d, Release %s, Build %d\n", kReleaseNumber, "release", kBuildNumber);
  LogNoteF("Version Profile %s\n", kVersionProfile);
}

int LogFileHandle() { return logFile.file ? win16::FileHandle(*logFile.file) : -1; }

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

void LogOutOfMemory(const char* step) { ErrorF("Out of memory %s\n", step); }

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
