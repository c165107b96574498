// The way in for the user's other programs: DDE pokes and posted messages arrive on a Unix socket in the home folder,
// for its owner only. They are acted on only while messages are being pumped.

#ifndef QUORIX_PLATFORM_DDE_CONTROL_SOCKET_H
#define QUORIX_PLATFORM_DDE_CONTROL_SOCKET_H

#include <filesystem>
#include <memory>

namespace win16 {

class ControlSocket {
 public:
  // Throws std::system_error, with a line fit for the user, when the socket cannot be made or another running program
  // has the same home. A socket left behind by a dead one is replaced.
  explicit ControlSocket(const std::filesystem::path& home);
  ~ControlSocket();

 private:
  class Server;
  std::unique_ptr<Server> server_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_DDE_CONTROL_SOCKET_H
