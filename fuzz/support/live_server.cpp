#include "fuzz/support/live_server.h"

#include <poll.h>

#include <fstream>
#include <optional>
#include <semaphore>
#include <thread>

#include "frontend/panner/panner.h"
#include "frontend/window_manager/local_wm.h"
#include "fuzz/support/choices.h"
#include "fuzz/support/failing_allocations.h"
#include "fuzz/support/loopback.h"
#include "platform/dde/control_socket.h"
#include "platform/gdi/display.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/process.h"
#include "platform/user/console.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/windows/root_timer.h"
#include "server/os/connections.h"
#include "server/os/dispatch_state.h"
#include "server/os/network/socket_slots.h"
#include "tests/platform/temporary_folder.h"

namespace quorix::fuzz {
namespace {

using namespace win16;

constexpr uint32_t kEscapeKey = 0xFF1B;
constexpr uint32_t kStepMs = 10;
constexpr int kMostSecondsToReset = 300;
// A few brushes and contexts are made at first use and kept. A leak passes this within a few inputs.
constexpr size_t kMostCachedObjects = 4;

class LiveServer;
// Set in the server's thread alone, and only while the server itself runs there.
thread_local LiveServer* running = nullptr;

class LiveServer {
 public:
  explicit LiveServer(const ServerSetup& setup) : thread_([this, setup] { serve(setup); }) {
    targetsTurn_.acquire();
    run([this] { return noteStart(); });
  }

  ~LiveServer() {
    ending_ = true;
    serversTurn_.release();
    thread_.join();
  }

  void play(const std::function<bool()>& step) {
    failedGeneration_ = serverGeneration;
    run(step);
    reset();
    failedGeneration_.reset();
    TallyOutOfMemoryLines(home_.path() / "winqorix.log");
    run([this] { return restoreDesktop(); });
    Require(Connections().empty() && SocketSlotsInUse() == socketSlots_, "a reset gives every socket slot back");
    Require(GdiObjectCount() <= gdiObjects_ + kMostCachedObjects, "GDI objects do not pile up");
  }

  // In the server's thread. What the steps do themselves never runs out of memory.
  void takeStep() {
    SpareAllocations();
    AdvanceTickCount(kStepMs);
    if (ending_) return GiveUp();
    if (!step_ || !(*step_)()) {
      step_ = nullptr;
      targetsTurn_.release();
      serversTurn_.acquire();
    }
    if (failedGeneration_) FailAllocationsUntilGenerationEnds(*failedGeneration_);
  }

 private:
  void serve(const ServerSetup& setup) {
    PlatformOptions() = {.screenWidth = kScreenWidth,
                         .screenHeight = kScreenHeight,
                         .screenDepth = setup.depth,
                         .home = home_.path(),
                         .ports = {{kXPort, 0}}};
    PrepareHome(home_.path(), InstallationFolder() / "share" / "quorix");
    std::ofstream(home_.path() / "winQorix.ini")
        << "[Startup]\nStartupOption=4\n[Fonts]\nTrueType=1\nGDIRaster=1\nServers=" << setup.fontServer << '\n';
    const ControlSocket controlSocket(home_.path());
    OpenDisplay(kScreenWidth, kScreenHeight, setup.depth);
    OpenDesktop(KeyboardLayout::German);
    const ScopedValue watched(running, this);
    const int status = WinMain(kProgramInstance, {}, {}, SW_SHOWNORMAL);
    Require(ending_ && status == EXIT_SUCCESS, "the server runs until it is told to end");
  }

  void run(const std::function<bool()>& step) {
    step_ = &step;
    serversTurn_.release();
    targetsTurn_.acquire();
  }

  bool noteStart() {
    // Its menu would end the server, and start other programs.
    ShowWindow(winControlHwnd, SW_HIDE);
    settings_ = windowSettings;
    // It keeps its pictures from the first opening on.
    for (const bool open : {true, false}) SetPannerOpen(open);
    gdiObjects_ = GdiObjectCount();
    socketSlots_ = SocketSlotsInUse();
    return false;
  }

  // Escape leaves menus and drags, Cancel dialogs, and time ends the waits for peers.
  void reset() {
    run([generation = serverGeneration, seconds = 0]() mutable {
      if (serverGeneration != generation) return false;
      dispatchException |= DE_RESET;
      Require(++seconds < kMostSecondsToReset, "the server can be reset");
      for (const bool down : {true, false}) InjectKey(kEscapeKey, down);
      if (seconds > 1) PostMessage(HWND_BROADCAST, WM_COMMAND, IDCANCEL);
      AdvanceTickCount(1000);
      return true;
    });
  }

  bool restoreDesktop() const {
    SetPannerOpen(false);
    SetManageMode(settings_.manageMode);
    const bool rootChanged = windowSettings.rootWinMode != settings_.rootWinMode;
    windowSettings = settings_;
    if (rootChanged) SetRootWindowMode();
    if (OpenClipboard(winControlHwnd)) {
      EmptyClipboard();
      CloseClipboard();
    }
    return false;
  }

  const TemporaryFolder home_;
  WindowSettings settings_;
  size_t gdiObjects_ = 0;
  size_t socketSlots_ = 0;
  // Where allocations fail (see failing_allocations.h): while the server runs between the steps of an input.
  std::optional<int> failedGeneration_;
  const std::function<bool()>* step_ = nullptr;
  bool ending_ = false;
  std::binary_semaphore targetsTurn_{0}, serversTurn_{0};
  std::thread thread_;
};

}  // namespace

void RunOnLiveServer(const ServerSetup& setup, const std::function<bool()>& step) {
  // Unlike a static object, this ends before any of the server's own.
  thread_local LiveServer server(setup);
  server.play(step);
}

uint16_t ServerPort() {
  static const uint16_t port = FindListeningPort();
  return port;
}

const std::filesystem::path& ServerHome() { return PlatformOptions().home; }

}  // namespace quorix::fuzz

// The linker sends the event loop's one call of poll here. A poll that would sleep means that all is done.
extern "C" int __real_poll(pollfd* descriptors, nfds_t count, int timeoutMs);

extern "C" int __wrap_poll(pollfd* descriptors, nfds_t count, int timeoutMs) {
  auto* server = quorix::fuzz::running;
  const int ready = __real_poll(descriptors, count, server ? 0 : timeoutMs);
  if (!server || ready != 0 || timeoutMs == 0) return ready;
  const quorix::ScopedValue paused(quorix::fuzz::running, static_cast<decltype(server)>(nullptr));
  server->takeStep();
  return 0;
}
