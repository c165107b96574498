// Sets up the PC that the program runs on, and then runs it.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/dde/control_socket.h"
#include "platform/gdi/display.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/options.h"
#include "platform/kernel/process.h"
#include "platform/monitor/monitor.h"
#include "platform/user/desktop.h"
#include "platform/user/windows.h"

namespace win16 {
namespace {

constexpr int kFirstMonitorPort = 5900;
constexpr int kUsageStatus = 2;

int Print(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? EXIT_SUCCESS : EXIT_FAILURE;
}

int Run(const Options& options) {
  if (options.showHelp) return Print(OptionsHelp());
  if (options.showVersion) return Print("Quorix 5.6\n");

  InstallSignalHandlers();
  PrepareHome(options.home, InstallationFolder() / "share" / "quorix");
  // This comes first because it finds out that the home is in use, before the monitor reads or makes a password there.
  const ControlSocket controlSocket(options.home);
  OpenDisplay(options.screenWidth, options.screenHeight, options.screenDepth);
  OpenDesktop(options.keyboard);
  const Monitor monitor(static_cast<uint16_t>(kFirstMonitorPort + options.display), options.home);
  return WinMain(kProgramInstance, {}, options.commandLine, SW_SHOWNORMAL);
}

}  // namespace
}  // namespace win16

int main(int argc, char** argv) {
  try {
    win16::PlatformOptions() = win16::ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
    const int status = win16::Run(win16::PlatformOptions());
    // A program that fails has not taken down what it built, and its static objects are in no state to be destroyed.
    if (status != EXIT_SUCCESS) win16::ExitProcess(status);
    return status;
  } catch (const win16::BadOption& error) {
    win16::ReportToTerminal(error.what());
    return win16::kUsageStatus;
  } catch (const std::exception& error) {
    win16::ReportToTerminal(error.what());
    win16::ExitProcess(EXIT_FAILURE);
  }
}
