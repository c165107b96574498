// What travels over the control socket, and the caller's side of it. A connection carries one request packet and one
// answer byte. One that owns a window goes on with a PostRequest packet for each private message that the window gets.

#ifndef QUORIX_PLATFORM_DDE_CONTROL_PROTOCOL_H
#define QUORIX_PLATFORM_DDE_CONTROL_PROTOCOL_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/kernel/descriptor.h"

namespace win16 {

// Connects to a DDE service, pokes one item and disconnects.
struct PokeRequest {
  std::string service, topic, item, data;
};

// Posts to the top-level window of a class.
struct PostRequest {
  std::string windowClass;
  uint16_t message = 0;
  uint16_t wParam = 0;
  int32_t lParam = 0;
};

// Gives the caller a window on the desktop, by which the program can find it, until either side closes.
struct WindowRequest {
  std::string title;
};

using ControlRequest = std::variant<PokeRequest, PostRequest, WindowRequest>;
constexpr size_t kMaxControlRequest = 4096;

enum class ControlAnswer : uint8_t {
  Done,
  Refused,
  NoRecipient,  // No such service, topic or window.
  Malformed,
};

std::vector<uint8_t> EncodeControlRequest(const ControlRequest& request);
std::optional<ControlRequest> DecodeControlRequest(Bytes packet);

std::filesystem::path ControlSocketPath(const std::filesystem::path& home);

// A new socket, bound or connected to the control socket's address. None, with errno set, on failure.
Descriptor BindControlSocket(const std::filesystem::path& home);
Descriptor ConnectControlSocket(const std::filesystem::path& home);

// Whether the program at the other end of a connected socket runs as the same user as this one.
bool PeerIsOurUser(const Descriptor& socket);

// The caller's side of one connection.
class ControlCall {
 public:
  // Waits for the answer. Throws std::system_error when no server runs in `home`, when it belongs to another user, or
  // when it does not answer.
  ControlCall(const std::filesystem::path& home, const ControlRequest& request);

  ControlAnswer answer() const { return answer_; }
  // After a WindowRequest: waits for the window's next message. None once the window has gone.
  std::optional<PostRequest> nextMessage();

 private:
  Descriptor server_;
  ControlAnswer answer_{};
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_DDE_CONTROL_PROTOCOL_H
