#include "server/os/access/xdmcp.h"

#include <utility>

#include "platform/kernel/clock.h"
#include "platform/kernel/options.h"
#include "server/os/access/authorization.h"
#include "server/os/access/host_access.h"
#include "server/os/access/xdmcp_wire.h"
#include "server/os/dispatch_state.h"
#include "server/os/display_hooks.h"
#include "server/os/frontend_hooks.h"
#include "server/os/log.h"

namespace quorix {
namespace {

using xdmcp::Opcode;

constexpr std::string_view kDisplayClass = "MIT-unspecified";
constexpr unsigned kTickMs = 1000;
constexpr int kMostSends = 4;
constexpr int kChooserResends = 5;
constexpr uint32_t kFirstKeepAliveMs = 180'000;
constexpr uint32_t kLongestKeepAliveMs = 86'400'000;
constexpr size_t kLongestFatalText = 159;

// Each state but the first and RunSession awaits the answer to one message, which a time-out sends again.
enum class State {
  Off,
  CollectQuery,
  CollectBroadcastQuery,
  CollectIndirectQuery,
  AwaitRequestResponse,
  AwaitManageResponse,
  RunSession,
  AwaitAlive,
};

struct Exchange {
  State state = State::Off;
  IpAddress host{};  // The one asked, which for a direct query becomes the manager.
  uint32_t session = 0;
  std::optional<int> cookie;
  int sessionSocket = -1;
  int retries = 0;
  uint32_t deadline = 0;
  bool checksDeadline = false;  // On every second tick.
};

Exchange exchange;
int udpSocket = -1;
uint32_t keepAliveMs = kFirstKeepAliveMs;

bool IsChoosing() {
  return exchange.state == State::CollectBroadcastQuery || exchange.state == State::CollectIndirectQuery;
}

void ShowStatus(std::string_view text) { XdmStatusHook(text, false); }

void XdmcpFatal(std::string_view message, std::optional<std::string_view> status = std::nullopt) {
  XdmcpReset();
  std::string text = ResString(StringId::XdmcpFatalError) + ' ' + std::string(message);
  if (status) text.append(" ").append(*status);
  XdmStatusHook(std::string_view(text).substr(0, kLongestFatalText), true);
}

// The manager works the X port out from this.
uint16_t DisplayNumber() {
  return static_cast<uint16_t>(std::max(win16::PlatformOptions().listeningPort(win16::kXPort) - win16::kXPort, 0));
}

void Send(std::string_view name, const xdmcp::Packet& packet) {
  ShowStatus("Sending " + std::string(name) + " message");
  NetDrvUdpSendto(udpSocket, {exchange.host, xdmcp::kPort, exchange.state == State::CollectBroadcastQuery}, packet);
}

void XdmcpSendPacket() {
  exchange.deadline = win16::GetTickCount() + (2000U << std::min(exchange.retries, kMostSends));
  switch (exchange.state) {
    case State::CollectQuery:
      return Send("Query", QueryPacket(Opcode::Query));
    case State::CollectBroadcastQuery:
      return Send("Query", QueryPacket(Opcode::BroadcastQuery));
    case State::CollectIndirectQuery:
      return Send("Query", QueryPacket(Opcode::IndirectQuery));
    case State::AwaitRequestResponse:
      return Send("Request", xdmcp::RequestPacket(DisplayNumber(), NetDrvLocalAddress(), kCookieProtocol));
    case State::AwaitManageResponse:
      return Send("Manage", xdmcp::ManagePacket(exchange.session, DisplayNumber(), kDisplayClass));
    case State::AwaitAlive:
      return Send("KeepAlive", xdmcp::KeepAlivePacket(DisplayNumber(), exchange.session));
    case State::Off:
    case State::RunSession:
      return;
  }
}

void Advance(State state) {
  exchange.state = state;
  exchange.retries = 0;
  XdmcpSendPacket();
}

// However the session ends, it ends as its manager's connection closing ends it: the server resets, and the session's
// clients and cookie go with the generation. The dispatcher runs no client's set-up once a reset is asked for, so the
// access control can go with the exchange at once.
void EndSession(const char* reason) {
  ErrorF("XDMCP session ended: %s\n", reason);
  dispatchException |= DE_RESET;
  isItTimeToYield = true;
  XdmcpReset();
}

void XdmcpTimeout() {
  if (exchange.state == State::RunSession) return Advance(State::AwaitAlive);
  if (++exchange.retries < kMostSends) return XdmcpSendPacket();
  if (exchange.state == State::AwaitAlive) return EndSession("the display manager did not answer KeepAlive");
  XdmcpFatal("Timed out waiting for host response");
}

void XdmcpTimerTick() {
  if (exchange.state == State::Off) return;
  if (IsChoosing()) {
    // After these the user may take any time to choose.
    if (exchange.retries == kChooserResends) return;
    ++exchange.retries;
    return XdmcpSendPacket();
  }
  // Half a tick's allowance keeps a deadline that falls on a tick from slipping to the next one checked.
  const bool due = win16::TickReached(win16::GetTickCount() + kTickMs / 2, exchange.deadline);
  if (std::exchange(exchange.checksDeadline, !exchange.checksDeadline) && due) XdmcpTimeout();
}

void Receive(const xdmcp::Willing&) {
  if (exchange.state != State::CollectQuery) return;
  ShowStatus("Received Willing message");
  Advance(State::AwaitRequestResponse);
}

// A manager may say no at any point before the session, and the exchange is then over. Once the session runs, ending
// the exchange would drop the access control under it, so a stray datagram may not do that.
void Receive(const xdmcp::Unwilling&) {
  if (!XdmcpSessionActive()) XdmcpFatal("Manager unwilling", "Host unwilling");
}

void Receive(const xdmcp::Accept& accept) {
  if (exchange.state != State::AwaitRequestResponse) return;
  ShowStatus("Received Accept message");
  if (!accept.authentication.empty()) return XdmcpFatal("Authentication Failure", accept.authentication);
  exchange.cookie = AddAuthorization(accept.authorization, AsBytes(accept.authorizationData));
  if (!exchange.cookie) AddLocalHosts();
  exchange.session = accept.session;
  Advance(State::AwaitManageResponse);
}

void Receive(const xdmcp::Decline& decline) {
  if (XdmcpSessionActive()) return;
  ShowStatus("Received Decline message");
  if (decline.authentication.empty()) XdmcpFatal("Session declined", decline.status);
}

void Receive(const xdmcp::Refuse& refuse) {
  if (exchange.state != State::AwaitManageResponse) return;
  ShowStatus("Received Refuse message");
  if (refuse.session == exchange.session) Advance(State::AwaitRequestResponse);
}

void Receive(const xdmcp::Failed& failed) {
  if (exchange.state != State::AwaitManageResponse) return;
  ShowStatus("Received Failed message");
  if (failed.session == exchange.session) XdmcpFatal("Session failed", failed.status);
}

// A manager that has lost the session, as one started again has, says so in its answer, and the session is over.
void Receive(const xdmcp::Alive& alive) {
  if (exchange.state != State::AwaitAlive) return;
  if (!alive.running) return EndSession("the display manager says the session is not running");
  if (alive.session != exchange.session) return EndSession("the display manager answered for another session");
  exchange.state = State::RunSession;
  if (GetTimeInMillis() > keepAliveMs) keepAliveMs = std::min(keepAliveMs * 2, kLongestKeepAliveMs);
  exchange.deadline = win16::GetTickCount() + keepAliveMs;
}

// The manager answers from the port it was asked on, which needs privilege on its host: a datagram from any other
// port there is some other program's, and may neither end the session nor keep it.
bool IsFromManager(const UdpSender& sender) { return sender.address == exchange.host && sender.port == xdmcp::kPort; }

// One datagram at a time: the driver calls again while more wait, and a flood cannot hold the server here.
void XdmcpReceivePacket(int socket) {
  std::array<uint8_t, xdmcp::kLargestPacket> buffer;
  UdpSender sender;
  const int size = NetDrvUdpRecvfrom(socket, sender, buffer);
  const auto message = xdmcp::ParsePacket(Bytes(buffer).first(std::max(size, 0)));
  if (!message) return;
  if (!IsChoosing()) {
    if (IsFromManager(sender)) std::visit([](const auto& content) { Receive(content); }, *message);
  } else if (const auto* willing = std::get_if<xdmcp::Willing>(&*message)) {
    ShowStatus("Received Willing message( s ).  Wait for user to select available host.");
    AddWillingHost(willing->hostName, willing->status, sender.address);
  }
}

// A datagram that cannot go out ends the exchange before the session. A running session is not given up for that: the
// KeepAlive is tried again as for any that went unanswered, and only the manager's answers or its silence end it.
void OnUdpError(int) {
  if (!XdmcpSessionActive()) XdmcpFatal("Host not found on network");
}

bool XdmcpOpenSocket() {
  if (udpSocket >= 0) return true;
  // Managers answer to any port, and their own needs privilege.
  udpSocket = NetDrvUdpOpenPort(0);
  NetSetCallbacks(udpSocket, {.onError = OnUdpError, .onReadReady = XdmcpReceivePacket});
  return udpSocket >= 0;
}

void XdmcpStart(State query, IpAddress host) {
  exchange = {.host = host};
  AccessUsingXdmcp();
  if (!XdmcpOpenSocket()) return XdmcpFatal("UDP socket creation failed");
  XdmSetTimer(XdmcpTimerTick, kTickMs);
  Advance(query);
}

}  // namespace

void XdmcpStartDirect(IpAddress host) { XdmcpStart(State::CollectQuery, host); }

void XdmcpStartBroadcast() { XdmcpStart(State::CollectBroadcastQuery, {}); }

void XdmcpStartIndirect(IpAddress host) { XdmcpStart(State::CollectIndirectQuery, host); }

void XdmcpStop() {
  exchange = {};
  AccessNotUsingXdmcp();
  XdmKillTimer();
  ShowStatus("Waiting for user input");
}

void XdmcpReset() {
  XdmcpStop();
  NetDrvClose(std::exchange(udpSocket, -1));
}

bool XdmcpSessionActive() { return exchange.state == State::RunSession || exchange.state == State::AwaitAlive; }

void XdmcpOpenDisplay(int socket, std::optional<int> authorization) {
  if (exchange.state != State::AwaitManageResponse) return;
  const auto peer = NetDrvGetHostData(socket);
  const bool isManager = exchange.cookie ? authorization == exchange.cookie : peer && peer->address == exchange.host;
  if (!isManager) return;
  exchange.state = State::RunSession;
  exchange.sessionSocket = socket;
  // With a cookie, the cookie alone lets the session's clients in: the manager's host gets no more than any other.
  if (peer && !exchange.cookie) NewHost(peer->address);
  CloseXdmStatusDialog();
}

void XdmcpCloseDisplay(int socket) {
  if (XdmcpSessionActive() && socket == exchange.sessionSocket) EndSession("the display manager's connection closed");
}

}  // namespace quorix
