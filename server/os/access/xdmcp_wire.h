// The packets of the X Display Manager Control Protocol, version 1, as far as a display sends and receives them.

#ifndef QUORIX_SERVER_OS_ACCESS_XDMCP_WIRE_H
#define QUORIX_SERVER_OS_ACCESS_XDMCP_WIRE_H

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "include/basics.h"
#include "platform/kernel/host_file.h"

namespace quorix::xdmcp {

inline constexpr int kPort = 177;
inline constexpr size_t kLargestPacket = 8192;

enum class Opcode : uint16_t {
  BroadcastQuery = 1,
  Query = 2,
  IndirectQuery = 3,
  Willing = 5,
  Unwilling = 6,
  Request = 7,
  Accept = 8,
  Decline = 9,
  Manage = 10,
  Refuse = 11,
  Failed = 12,
  KeepAlive = 13,
  Alive = 14,
};

using Packet = std::vector<uint8_t>;

// Any of the three queries. No authentication is offered.
Packet QueryPacket(Opcode opcode);
Packet RequestPacket(uint16_t display, win16::IpAddress address, std::string_view authorization);
Packet ManagePacket(uint32_t session, uint16_t display, std::string_view displayClass);
Packet KeepAlivePacket(uint16_t display, uint32_t session);

struct Willing {
  std::string authentication, hostName, status;
};
struct Unwilling {};
struct Accept {
  uint32_t session;
  std::string authentication, authenticationData, authorization, authorizationData;
};
struct Decline {
  std::string status, authentication, authenticationData;
};
struct Refuse {
  uint32_t session;
};
struct Failed {
  uint32_t session;
  std::string status;
};
struct Alive {
  uint8_t running;
  uint32_t session;
};
using Message = std::variant<Willing, Unwilling, Accept, Decline, Refuse, Failed, Alive>;

// Nothing for another version or opcode, or when the fields do not fill exactly the length that the header gives.
std::optional<Message> ParsePacket(Bytes datagram);

}  // namespace quorix::xdmcp

#endif  // QUORIX_SERVER_OS_ACCESS_XDMCP_WIRE_H
