// The PC's screen, keyboard and mouse, offered to VNC viewers on the loopback address. It works from the event loop,
// on the program's one thread, for as long as the object lives.

#ifndef QUORIX_PLATFORM_MONITOR_MONITOR_H
#define QUORIX_PLATFORM_MONITOR_MONITOR_H

#include <cstdint>
#include <filesystem>
#include <memory>

namespace win16 {

class Monitor {
 public:
  // Listens on `port` (0: any free one) and writes a fresh password to monitor.password in `home`. The display must be
  // open. Throws std::system_error, with a line fit for the user, when either cannot be done.
  Monitor(uint16_t port, const std::filesystem::path& home);
  ~Monitor();

  uint16_t port() const;

 private:
  class Server;
  std::unique_ptr<Server> server_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_MONITOR_MONITOR_H
