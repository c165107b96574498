// What travels over the control socket, and the caller's side of it. A connection carries one request packet and one
// answer byte.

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

using ControlRequest = std::variant<PokeRequest, PostRequest>;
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

// Waits for the answer. Throws std::system_error when no server runs in `home`, or when it does not answer.
ControlAnswer SendControlRequest(const std::filesystem::path& home, const ControlRequest& request);

}  // namespace win16

#endif  // QUORIX_PLATFORM_DDE_CONTROL_PROTOCOL_H
