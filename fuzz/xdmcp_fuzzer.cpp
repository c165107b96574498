// A display manager's packets to the live server, in every state of the exchange. A packet is its opcode, a length byte
// and its fields; the header is made to fit, or else the whole datagram is the input's own.

#include "fuzz/support/choices.h"
#include "fuzz/support/live_server.h"
#include "fuzz/support/x_client.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/options.h"
#include "server/os/access/authorization.h"
#include "server/os/access/xdmcp.h"
#include "server/os/access/xdmcp_wire.h"

namespace quorix::fuzz {
namespace {

constexpr IpAddress kLoopback{127, 0, 0, 1};
constexpr int kMostSteps = 100;

class DisplayManager {
 public:
  explicit DisplayManager(Bytes input) : choices_(input) {}

  bool step() {
    AnswerLastSender(socket_);
    if (session_) session_->listen();
    if (choices_.exhausted() || steps_ > kMostSteps) return false;
    act(steps_++ == 0 ? Action::Query : static_cast<Action>(choices_.below(6)));
    return true;
  }

 private:
  enum class Action { Packet, Datagram, Wait, Connect, Disconnect, Query };

  void act(Action action) {
    switch (action) {
      case Action::Packet:
        return sendPacket();
      case Action::Datagram:
        return send(choices_.bytes(choices_.byte()));
      case Action::Wait:
        return win16::AdvanceTickCount(choices_.among({2'000, 200'000}));
      case Action::Connect:
        session_ = XClient(std::endian::big, kCookieProtocol, AsText(choices_.bytes(choices_.below(32))));
        return;
      case Action::Disconnect:
        return session_.reset();
      case Action::Query:
        win16::PlatformOptions().ports[xdmcp::kPort] = PortOf(socket_);
        return choices_.among({XdmcpStartDirect, XdmcpStartIndirect})(kLoopback);
    }
  }

  void sendPacket() {
    const uint16_t version = 1, opcode = choices_.below(16);
    const Bytes fields = choices_.bytes(choices_.byte());
    send(ByteWriter(std::endian::big).write(version).write(opcode).write<uint16_t>(fields.size()).list(fields).bytes());
  }

  void send(Bytes datagram) {
    // The server's own buffer is larger than the packet, and would hide a read past its end.
    xdmcp::ParsePacket(std::vector(datagram.begin(), datagram.end()));
    Send(socket_, datagram);
  }

  Choices choices_;
  const Descriptor socket_ = NewDatagramSocket();
  std::optional<XClient> session_;
  int steps_ = 0;
};

}  // namespace
}  // namespace quorix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorix::fuzz;
  DisplayManager manager({data, size});
  RunOnLiveServer({}, [&] { return manager.step(); });
  return 0;
}
