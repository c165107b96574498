// One connection to the live server. It frames requests truly whatever they hold, and checks that all it is sent is
// framed as truly.

#ifndef QUORIX_FUZZ_SUPPORT_X_CLIENT_H
#define QUORIX_FUZZ_SUPPORT_X_CLIENT_H

#include "fuzz/support/loopback.h"

namespace quorix::fuzz {

class XClient {
 public:
  explicit XClient(std::endian order, std::string_view authorization = {}, std::string_view cookie = {});

  // Reads all that has come. False once the connection has ended.
  bool listen();
  // Whether the set-up has been accepted.
  bool admitted() const { return idBase_ != 0; }

  std::endian order() const { return order_; }
  XID newId() { return idBase_ + ++ids_; }

  // `body` follows the length field, and is padded here. Requests go out together at the next flush.
  void request(uint8_t opcode, uint8_t data, Bytes body);
  // A request with a length that none can have.
  void misframedRequest(uint8_t opcode, uint16_t length);
  void flush();

 private:
  bool takeSetup(ByteReader& in);
  bool takePacket(ByteReader& in) const;

  Descriptor socket_;
  std::endian order_;
  ByteWriter output_;
  std::vector<uint8_t> input_;
  XID idBase_ = 0, ids_ = 0;
  size_t requests_ = 0;
};

// Of the clients made so far, how many there were and how many were let in.
struct ClientCounts {
  size_t made = 0, admitted = 0;
};
ClientCounts CountClients();

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_X_CLIENT_H
