#include "fuzz/support/x_client.h"

#include "fuzz/support/choices.h"
#include "fuzz/support/live_server.h"
#include "include/wire/constants.h"

namespace quorix::fuzz {
namespace {

constexpr uint8_t kReply = 1, kSentFlag = 0x80;
constexpr size_t kPacketSize = 32;

ClientCounts counts;

struct Prefix {
  uint8_t type, detail;
  uint16_t sequence;
  uint32_t length;
};

}  // namespace

XClient::XClient(std::endian order, std::string_view authorization, std::string_view cookie)
    : socket_(ConnectTo(ServerPort())), order_(order), output_(order) {
  output_.write(order == std::endian::big ? 'B' : 'l').zeros(1).write<uint16_t>(11).zeros(2);
  output_.write(static_cast<uint16_t>(authorization.size())).write(static_cast<uint16_t>(cookie.size())).pad();
  output_.list(authorization).pad().list(cookie).pad();
  flush();
  ++counts.made;
}

ClientCounts CountClients() { return counts; }

bool XClient::listen() {
  const bool open = Receive(socket_, input_);
  ByteReader in(input_, order_);
  size_t taken = 0;
  while (admitted() ? takePacket(in) : takeSetup(in)) taken = in.position();
  input_.erase(input_.begin(), input_.begin() + static_cast<ptrdiff_t>(taken));
  return open && socket_;
}

bool XClient::takeSetup(ByteReader& in) {
  const auto prefix = in.read<std::array<uint16_t, 4>>();
  auto body = prefix && input_.front() == kReply ? in.section(prefix->back() * size_t{4}) : std::nullopt;
  if (body) idBase_ = body->read<std::array<XID, 2>>().value().back();
  if (body) ++counts.admitted;
  return admitted();
}

bool XClient::takePacket(ByteReader& in) const {
  const auto prefix = in.read<Prefix>();
  if (!prefix) return false;
  const bool numbered = (prefix->type & ~kSentFlag) != KeymapNotify;
  Require(!numbered || prefix->sequence <= requests_, "each packet follows a request that was sent");
  return in.skip(kPacketSize - sizeof *prefix + (prefix->type == kReply ? prefix->length * size_t{4} : 0));
}

void XClient::request(uint8_t opcode, uint8_t data, Bytes body) {
  ++requests_;
  output_.write(opcode).write(data).write(static_cast<uint16_t>(1 + Padded(body.size()) / 4)).list(body).pad();
}

void XClient::misframedRequest(uint8_t opcode, uint16_t length) {
  ++requests_;
  output_.write(opcode).zeros(1).write(length).zeros(length == 0 ? 0 : (length - 1) * size_t{4});
}

// After a part of a request the server would take the rest for others.
void XClient::flush() {
  if (output_.size() > 0 && !Send(socket_, output_.bytes())) socket_ = {};
  output_.clear();
}

}  // namespace quorix::fuzz
