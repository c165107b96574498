// The command-line options that belong to the platform, and the home folder that they name.

#ifndef QUORIX_PLATFORM_KERNEL_OPTIONS_H
#define QUORIX_PLATFORM_KERNEL_OPTIONS_H

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace win16 {

enum class KeyboardLayout { Us, German };

constexpr int kXPort = 6000;

struct Options {
  int display = 0;
  std::array<uint8_t, 4> listenAddress{127, 0, 0, 1};
  int screenWidth = 1280;
  int screenHeight = 800;
  int screenDepth = 24;
  KeyboardLayout keyboard = KeyboardLayout::Us;
  std::filesystem::path home;
  std::map<uint16_t, uint16_t> ports;  // The port that the server names, and the one that the driver uses for it.
  bool showHelp = false;
  bool showVersion = false;
  std::string commandLine;  // What is left for WinMain.

  bool listensOnLoopback() const { return listenAddress[0] == 127; }
  // The port that --port puts in the place of the one named.
  int mappedPort(int port) const;
  // The port that the server names for one that the driver uses, or 0 where --port has put another in its place.
  int namedPort(int port) const;
  // The same, after --display has moved the X port.
  int listeningPort(int port) const;
};

// The options in force. `main` sets them once, and so may a test.
Options& PlatformOptions();

struct BadOption : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes the arguments after the program's name. Throws BadOption with one line for the user.
Options ParseOptions(std::span<const std::string_view> arguments);

std::string_view OptionsHelp();

// Creates the home folder and links in the files below `shipped` that are missing or dangling there. Folders are real,
// so that the program can write beside the links. Throws std::filesystem::filesystem_error.
void PrepareHome(const std::filesystem::path& home, const std::filesystem::path& shipped);

// The folder that holds bin/, lib/ and share/.
std::filesystem::path InstallationFolder();

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_OPTIONS_H
