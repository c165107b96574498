// The whole program but its monitor, running inside the fuzzer on a small screen. It takes turns with the target, so
// the two never run at once and an input plays the same way each time.

#ifndef QUORIX_FUZZ_SUPPORT_LIVE_SERVER_H
#define QUORIX_FUZZ_SUPPORT_LIVE_SERVER_H

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace quorix::fuzz {

constexpr int kScreenWidth = 320, kScreenHeight = 240;

struct ServerSetup {
  int depth = 24;
  std::string fontServer;  // None when empty.
};

// Calls `step` each time the server would go to sleep, inside modal loops too, until that answers false. Then the
// server must reset, and give its GDI objects back. The first call starts it, and only its setup counts.
void RunOnLiveServer(const ServerSetup& setup, const std::function<bool()>& step);

// These are for the steps.
uint16_t ServerPort();
const std::filesystem::path& ServerHome();

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_LIVE_SERVER_H
