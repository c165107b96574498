#include "server/os/access/xdmcp_wire.h"

#include "include/wire/constants.h"

namespace quorix::xdmcp {
namespace {

constexpr uint16_t kVersion = 1;
constexpr std::endian kOrder = std::endian::big;

struct Header {
  uint16_t version;
  Opcode opcode;
  uint16_t length;
};
static_assert(sizeof(Header) == 6);

// A number goes as it is, and a text as an ARRAY8: a 16-bit length and the bytes.
template <class Field>
void Write(ByteWriter& writer, Field field) {
  if constexpr (std::is_integral_v<Field>) {
    writer.write(field);
  } else {
    writer.countedText<uint16_t>(field);
  }
}

template <class Field>
void Read(ByteReader& reader, Field& field) {
  if constexpr (std::is_integral_v<Field>) {
    field = reader.read<Field>().value_or(0);
  } else {
    field = reader.countedText<uint16_t>().value_or("");
  }
}

template <class... Fields>
Packet Build(Opcode opcode, Fields... fields) {
  ByteWriter body(kOrder);
  (Write(body, fields), ...);
  return ByteWriter(kOrder)
      .write(Header{kVersion, opcode, static_cast<uint16_t>(body.size())})
      .list(body.bytes())
      .take();
}

template <class Record, class... Fields>
std::optional<Message> Parse(ByteReader body, Fields Record::*... fields) {
  Record record{};
  (Read(body, record.*fields), ...);
  if (body.failed() || body.remaining() != 0) return std::nullopt;
  return record;
}

// What stands in front of a list.
constexpr uint8_t kNoItems = 0, kOneItem = 1;

}  // namespace

Packet QueryPacket(Opcode opcode) { return Build(opcode, kNoItems); }

Packet RequestPacket(uint16_t display, win16::IpAddress address, std::string_view authorization) {
  constexpr std::string_view kNoAuthentication, kNoDisplayId;
  return Build(Opcode::Request, display, kOneItem, uint16_t{FamilyInternet}, kOneItem, address, kNoAuthentication,
               kNoAuthentication, kOneItem, authorization, kNoDisplayId);
}

Packet ManagePacket(uint32_t session, uint16_t display, std::string_view displayClass) {
  return Build(Opcode::Manage, session, display, displayClass);
}

Packet KeepAlivePacket(uint16_t display, uint32_t session) { return Build(Opcode::KeepAlive, display, session); }

std::optional<Message> ParsePacket(Bytes datagram) {
  ByteReader reader(datagram, kOrder);
  const auto header = reader.read<Header>();
  const auto body = header && header->version == kVersion ? reader.section(header->length) : std::nullopt;
  if (!body) return std::nullopt;
  switch (header->opcode) {
    case Opcode::Willing:
      return Parse(*body, &Willing::authentication, &Willing::hostName, &Willing::status);
    case Opcode::Unwilling:
      return Unwilling{};
    case Opcode::Accept:
      return Parse(*body, &Accept::session, &Accept::authentication, &Accept::authenticationData,
                   &Accept::authorization, &Accept::authorizationData);
    case Opcode::Decline:
      return Parse(*body, &Decline::status, &Decline::authentication, &Decline::authenticationData);
    case Opcode::Refuse:
      return Parse(*body, &Refuse::session);
    case Opcode::Failed:
      return Parse(*body, &Failed::session, &Failed::status);
    case Opcode::Alive:
      return Parse(*body, &Alive::running, &Alive::session);
    default:
      return std::nullopt;
  }
}

}  // namespace quorix::xdmcp
