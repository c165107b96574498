#include "platform/kernel/options.h"

#include <arpa/inet.h>

#include <charconv>
#include <optional>

#include "platform/kernel/files.h"
#include "platform/kernel/process.h"
#include "platform/kernel/text.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

constexpr int kLargestPort = 65535;
constexpr int kLargestDisplay = kLargestPort - kXPort;
constexpr int kSmallestScreenSide = 64;
constexpr int kLargestScreenSide = 8192;

std::optional<int> NumberBetween(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) return {};
  return value;
}

bool SetDisplay(Options& options, std::string_view value) {
  const auto display = NumberBetween(value, 0, kLargestDisplay);
  options.display = display.value_or(0);
  return display.has_value();
}

bool SetListenAddress(Options& options, std::string_view value) {
  return inet_pton(AF_INET, std::string(value).c_str(), options.listenAddress.data()) == 1;
}

bool SetScreen(Options& options, std::string_view value) {
  const auto parts = SplitWords(value, "x");
  if (parts.size() != 3) return false;
  options.screenWidth = NumberBetween(parts[0], kSmallestScreenSide, kLargestScreenSide).value_or(0);
  options.screenHeight = NumberBetween(parts[1], kSmallestScreenSide, kLargestScreenSide).value_or(0);
  options.screenDepth = NumberBetween(parts[2], 4, 24).value_or(0);
  const int depth = options.screenDepth;
  return options.screenWidth && options.screenHeight && (depth == 4 || depth == 8 || depth == 24);
}

bool SetKeyboard(Options& options, std::string_view value) {
  options.keyboard = value == "de" ? KeyboardLayout::German : KeyboardLayout::Us;
  return value == "de" || value == "us";
}

bool SetHome(Options& options, std::string_view value) {
  std::error_code error;
  options.home = fs::absolute(value, error);
  return !error;
}

bool AddPort(Options& options, std::string_view value) {
  const auto parts = SplitWords(value, "=");
  if (parts.size() != 2) return false;
  const auto from = NumberBetween(parts[0], 1, kLargestPort);
  const auto to = NumberBetween(parts[1], 0, kLargestPort);
  if (from && to) options.ports[static_cast<uint16_t>(*from)] = static_cast<uint16_t>(*to);
  return from && to;
}

struct ValueOption {
  std::string_view name;
  bool (*set)(Options&, std::string_view);
  std::string_view expected;
};

constexpr ValueOption kValueOptions[] = {
    {"--display", SetDisplay, "a number from 0 to 59535"},
    {"--listen", SetListenAddress, "an IPv4 address such as 127.0.0.1"},
    {"--screen", SetScreen, "WxHxD, with sides from 64 to 8192 and a depth of 4, 8 or 24"},
    {"--keyboard", SetKeyboard, "us or de"},
    {"--home", SetHome, "a folder"},
    {"--port", AddPort, "FROM=TO, two port numbers"},
};

// Takes the option's value from the front of `rest`.
void ApplyValueOption(Options& options, std::string_view name, std::span<const std::string_view>& rest) {
  const auto* option = std::ranges::find(kValueOptions, name, &ValueOption::name);
  if (option == std::end(kValueOptions)) throw BadOption("unknown option " + std::string(name) + "; try --help");
  const std::string demand = std::string(name) + " needs " + std::string(option->expected);
  if (rest.empty()) throw BadOption(demand);
  if (!option->set(options, rest.front())) throw BadOption(demand + ", not '" + std::string(rest.front()) + "'");
  rest = rest.subspan(1);
}

fs::path DefaultHome() {
  const fs::path config = GetEnvironmentVariable("XDG_CONFIG_HOME").value_or("");
  if (config.is_absolute()) return config / "quorix";
  const fs::path user = GetEnvironmentVariable("HOME").value_or("");
  if (user.is_absolute()) return user / ".config" / "quorix";
  throw BadOption("neither XDG_CONFIG_HOME nor HOME is set; name a folder with --home");
}

}  // namespace

int Options::mappedPort(int port) const {
  const auto entry = ports.find(static_cast<uint16_t>(port));
  return entry == ports.end() ? port : entry->second;
}

int Options::namedPort(int port) const {
  for (const auto& [named, used] : ports) {
    if (used == port) return named;
  }
  return ports.contains(static_cast<uint16_t>(port)) ? 0 : port;
}

int Options::listeningPort(int port) const {
  return mappedPort(port == kXPort && !ports.contains(kXPort) ? kXPort + display : port);
}

Options& PlatformOptions() {
  static Options& options = *new Options;  // Never destroyed, since static objects may write settings at exit.
  return options;
}

Options ParseOptions(std::span<const std::string_view> arguments) {
  Options options;
  while (!arguments.empty()) {
    const std::string_view argument = arguments.front();
    arguments = arguments.subspan(1);
    if (argument == "--help") {
      options.showHelp = true;
    } else if (argument == "--version") {
      options.showVersion = true;
    } else if (argument.starts_with("--")) {
      ApplyValueOption(options, argument, arguments);
    } else {
      options.commandLine.append(options.commandLine.empty() ? "" : " ").append(argument);
    }
  }
  if (options.home.empty() && !options.showHelp && !options.showVersion) options.home = DefaultHome();
  return options;
}

std::string_view OptionsHelp() {
  return R"(Usage: winqorix [OPTION]... [-t] [-c] [START-UP WORD]
An X11 display server whose screen is shown to a VNC viewer.

  --display N        serve X on port 6000+N and the monitor on 5900+N (default 0)
  --listen ADDRESS   accept X clients at this IPv4 address (default 127.0.0.1); beyond
                     loopback, only this machine and those in the file HOSTS get in
  --screen WxHxD     size and depth; D is 24, 8 or 4 (default 1280x800x24)
  --keyboard us|de   the keyboard map that X programs see (default us); what a viewer
                     types comes out the same with either
  --home DIR         settings, log and fonts (default $XDG_CONFIG_HOME/quorix)
  --port FROM=TO     use port TO wherever the server names port FROM; may be repeated
  --help             show this text
  --version          show the version
  -t                 offer Start Trace in the Quorix menu
  -c                 start that trace at once, into zalt.cap in the current folder

A start-up word chooses what the server does as it starts, and again after each reset,
in place of the setting StartupOption:
  SAIBQJ876 ID       start the application with this id in the application list; with
                     no such entry, or one that lacks its host, user or command, open
                     the application starter to fill it in
  ZALT_SKW           log in over the serial line, whose transport this build lacks:
                     the server ends at once
SAIBQJ876 takes the word after it as its id, whatever that word is. The first word
that is none of these ends them: it and every word after it are ignored.
)";
}

void PrepareHome(const fs::path& home, const fs::path& shipped) {
  if (!fs::exists(home)) {
    fs::create_directories(home);
    fs::permissions(home, fs::perms::owner_all);
  }
  RemoveStrayTemporaries(home);
  if (!fs::is_directory(shipped)) return;
  for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
    const fs::path place = home / entry.path().lexically_relative(shipped);
    if (fs::exists(place)) continue;
    fs::remove(place);  // A dangling link.
    if (entry.is_directory()) {
      fs::create_directory(place);
    } else {
      fs::create_symlink(entry.path(), place);
    }
  }
}

fs::path InstallationFolder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

}  // namespace win16
