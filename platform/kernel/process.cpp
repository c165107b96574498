#include "platform/kernel/process.h"

#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/kernel/event_loop.h"
#include "platform/kernel/files.h"
#include "platform/kernel/text.h"

namespace win16 {
namespace {

constexpr unsigned kExecNotFound = 2;
constexpr unsigned kExecNoMemory = 8;
constexpr unsigned kExecInvalid = 11;
constexpr unsigned kExecStarted = 33;

// The program's path and its arguments. A path may hold blanks, so each blank in turn is tried as its end.
std::vector<std::string> SplitCommand(std::string_view commandLine) {
  for (const std::string_view word : SplitWords(commandLine)) {
    const auto end = static_cast<size_t>(word.data() + word.size() - commandLine.data());
    const auto program = ResolvePath(TrimBlanks(commandLine.substr(0, end)), GetWindowsDirectory());
    std::error_code error;
    if (!is_regular_file(program, error)) continue;
    std::vector<std::string> words{program.native()};
    for (const std::string_view argument : SplitWords(commandLine.substr(end))) words.emplace_back(argument);
    return words;
  }
  return {};
}

std::vector<std::string> ChildEnvironment() {
  const std::string homeKey = "QUORIX_HOME=";
  std::vector<std::string> entries{homeKey + GetWindowsDirectory().native()};
  for (char** entry = environ; *entry; ++entry) {
    if (!std::string_view(*entry).starts_with(homeKey)) entries.emplace_back(*entry);
  }
  return entries;
}

std::vector<char*> NullTerminatedList(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Children are collected when the next one starts, which keeps their number from growing.
void CollectEndedChildren(std::vector<pid_t>& children) {
  std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

void Catch(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

unsigned WinExec(std::string_view commandLine, int /*showCommand*/) {
  static std::vector<pid_t> children;
  CollectEndedChildren(children);

  std::vector<std::string> words = SplitCommand(commandLine);
  if (words.empty()) return kExecNotFound;
  std::vector<std::string> environment = ChildEnvironment();
  pid_t child = 0;
  const int error = posix_spawn(&child, words.front().c_str(), nullptr, nullptr, NullTerminatedList(words).data(),
                                NullTerminatedList(environment).data());
  if (error != 0) return error == ENOMEM || error == EAGAIN ? kExecNoMemory : kExecInvalid;
  children.push_back(child);
  return kExecStarted;
}

std::optional<std::string> GetEnvironmentVariable(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return value;
}

void FillRandomBytes(std::span<uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = getrandom(bytes.data(), bytes.size(), 0);
    if (count < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "no random bytes");
    if (count > 0) bytes = bytes.subspan(static_cast<size_t>(count));
  }
}

void ReportToTerminal(std::string_view message) {
  std::fprintf(stderr, "winqorix: %s\n", std::string(message).c_str());
}

void InstallSignalHandlers() {
  PrepareForTermination();
  for (const int signal : {SIGINT, SIGTERM}) Catch(signal, [](int) { RequestTermination(); });
  // Caught and not ignored, so that the programs we start do not inherit the choice.
  Catch(SIGPIPE, [](int) {});
}

void ExitProcess(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace win16
