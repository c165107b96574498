// A font server's side of its talk with the live server, while two clients open, list and draw with its fonts and
// come and go. A packet is its type, its data byte, which waiting request it answers, a 16-bit length and its body.

#include <deque>

#include "fuzz/support/choices.h"
#include "fuzz/support/core_requests.h"
#include "fuzz/support/live_server.h"
#include "include/wire/opcodes.h"
#include "platform/kernel/clock.h"
#include "server/fonts/served/fs_protocol.h"

namespace quorix::fuzz {
namespace {

constexpr int kMostSteps = 100;

// It stays in the default font path, since building another path takes longer than a whole input.
const Descriptor listener = NewListener();

std::string FontServerName() { return "tcp/127.0.0.1:" + std::to_string(PortOf(listener)) + "/one+two"; }

class FontServer {
 public:
  // True when it has greeted a new connection, and the server has that to read.
  bool listen(Choices& choices) {
    while (Descriptor caller = Accept(listener)) talk_ = {std::move(caller)};
    Receive(talk_.socket, talk_.input);
    ByteReader in(talk_.input);
    if (talk_.read == 0 && in.read<xfs::ClientPrefix>()) return greet(choices);
    in.seek(talk_.read);
    while (const auto header = in.read<xfs::RequestHeader>()) {
      if (!in.skip(header->length * size_t{4} - sizeof *header)) break;
      talk_.read = in.position();
      ++talk_.sequence;
      if (header->opcode >= xfs::Opcode::ListFonts && header->opcode < xfs::Opcode::CloseFont) {
        talk_.waiting.push_front(talk_.sequence);
      }
    }
    return false;
  }

  void sendPacket(Choices& choices) {
    const auto type = static_cast<xfs::PacketType>(choices.below(4));
    const uint8_t data = choices.byte(), age = choices.byte();
    const uint16_t sequence = age < talk_.waiting.size() ? talk_.waiting[age] : age % 16;
    const Bytes body = choices.bytes(choices.word());
    const auto length = static_cast<uint32_t>(2 + Padded(body.size()) / 4);
    send(ByteWriter().write(xfs::PacketHeader{type, data, sequence, length}).list(body).pad().bytes());
  }

  void send(Bytes bytes) const {
    if (talk_.read > 0) Send(talk_.socket, bytes);
  }
  void hangUp() { talk_ = {}; }

 private:
  struct Talk {
    Descriptor socket;
    std::vector<uint8_t> input;
    size_t read = 0;
    uint16_t sequence = 0;
    std::deque<uint16_t> waiting;  // The requests that have a reply, the newest first.
  };

  // Never the input's own bytes: their alternates would send the server to other hosts.
  bool greet(Choices& choices) {
    talk_.read = sizeof(xfs::ClientPrefix);
    const uint16_t major = choices.among({2, 1, 2, 3});
    send(ByteWriter().write(xfs::SetupHeader{.major = major}).write(xfs::SetupAccept{3, UINT16_MAX}).bytes());
    return true;
  }

  Talk talk_;
};

class Session {
 public:
  explicit Session(Bytes input) : choices_(input) {}

  bool step() {
    for (auto& client : clients_) {
      if (client && !client->listen()) client.reset();
    }
    if (++steps_ <= 2) return begin();
    if (steps_ > kMostSteps) return false;
    if (fontServer_.listen(choices_)) return true;
    if (choices_.exhausted()) return false;
    act();
    return true;
  }

 private:
  enum class Action { Packet, Open, List, ListWithInfo, Use, Wait, Noise, HangUp, SetPath, Leave };

  bool begin() {
    if (steps_ == 1) {
      clients_ = {XClient(std::endian::little), XClient(std::endian::big)};
      return true;
    }
    // Where memory runs out on purpose, the server may have turned it away.
    if (!clients_[0]) return true;
    XClient& first = *clients_[0];
    Furnish(first, resources_);
    first.flush();
    return true;
  }

  void act() {
    const auto action = static_cast<Action>(choices_.below(10));
    if (action == Action::Packet) return fontServer_.sendPacket(choices_);
    if (action == Action::Wait) return win16::AdvanceTickCount(choices_.among({1'000, 11'000}));
    if (action == Action::Noise) return fontServer_.send(choices_.bytes(choices_.below(16)));
    if (action == Action::HangUp) return fontServer_.hangUp();

    auto& client = clients_[choices_.below(2)];
    if (!client) return;
    if (action == Action::Leave) return client.reset();
    if (action == Action::Open) askAbout(*client, opcode::OpenFont);
    if (action == Action::List) askAbout(*client, opcode::ListFonts);
    if (action == Action::ListWithInfo) askAbout(*client, opcode::ListFontsWithInfo);
    if (action == Action::Use) SendCoreRequest(*client, resources_, choices_);
    if (action == Action::SetPath && choices_.oneIn(16)) setPath(*client, choices_.oneIn(2));
    client->flush();
  }

  void askAbout(XClient& client, uint8_t code) {
    const std::string_view name = choices_.among({"served", "other", "serv*"});
    ByteWriter body(client.order());
    if (code == opcode::OpenFont) {
      body.write(resources_.add('F', client));
    } else {
      body.write<uint16_t>(3);
    }
    client.request(code, 0, body.write(static_cast<uint16_t>(name.size())).pad().list(name).bytes());
  }

  void setPath(XClient& client, bool served) const {
    std::vector<std::string> names{ServerHome() / "FONTS"};
    if (served) names.push_back(FontServerName());
    ByteWriter body(client.order());
    body.write(static_cast<uint16_t>(names.size())).pad();
    for (const std::string& name : names) body.write(static_cast<uint8_t>(name.size())).list(name);
    client.request(opcode::SetFontPath, 0, body.bytes());
  }

  Choices choices_;
  FontServer fontServer_;
  std::array<std::optional<XClient>, 2> clients_;
  Resources resources_;
  int steps_ = 0;
};

}  // namespace
}  // namespace quorix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorix::fuzz;
  Session session({data, size});
  RunOnLiveServer({.fontServer = FontServerName()}, [&] { return session.step(); });
  return 0;
}
