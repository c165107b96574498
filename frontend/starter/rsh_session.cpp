// Both daemons speak the same way, every text ending with a zero:
//
//   we connect from a reserved port, listen on the next lower one and send its number;
//   the daemon connects back to it, which gives the channel for the command's error output;
//   we send the user, then the password (rexec) or the user again (rsh), then the command;
//   the daemon answers 0 and the command's output, or another byte and its reason for refusing.

#include "frontend/starter/rsh_session.h"

#include <array>
#include <memory>
#include <utility>

#include "frontend/program.h"
#include "frontend/starter/session_windows.h"
#include "include/basics.h"
#include "server/os/log.h"
#include "server/os/network/driver.h"
#include "server/os/network/hosts.h"
#include "server/os/network/sockets.h"

namespace quorix {
namespace {

using win16::HWND;

// Numbered by their ports.
enum class Daemon { Rexec = 512, Rsh = 514 };

constexpr int kHighestReservedPort = 1023, kLowestReservedPort = 600;
constexpr int kNoSocket = -1;
constexpr size_t kReadSize = 4096;

int NextReservedPort = kHighestReservedPort + 1;  // The one last used.

int TakeConnectingPort() {
  if (--NextReservedPort <= kLowestReservedPort) NextReservedPort = kHighestReservedPort;
  return NextReservedPort;
}

Daemon FirstDaemon(RshProtocolChoice choice) {
  return choice == RshProtocolChoice::RexecThenRsh || choice == RshProtocolChoice::RexecOnly ? Daemon::Rexec
                                                                                             : Daemon::Rsh;
}

std::optional<Daemon> SecondDaemon(RshProtocolChoice choice) {
  if (choice == RshProtocolChoice::RshThenRexec) return Daemon::Rexec;
  if (choice == RshProtocolChoice::RexecThenRsh) return Daemon::Rsh;
  return std::nullopt;
}

void Close(int& socket) { NetDrvClose(std::exchange(socket, kNoSocket)); }

void DropDriverMessages() {
  while (NetDrvGetLastError()) continue;
}

// A start is owned by the callbacks that it waits for, so it ends with its last lookup, prompt or socket.
class RshSession : public std::enable_shared_from_this<RshSession> {
 public:
  explicit RshSession(Launch launch)
      : launch_(std::move(launch)), daemon_(FirstDaemon(launch_.protocol)), fallback_(SecondDaemon(launch_.protocol)) {}

  ~RshSession() {
    for (volatile char& character : launch_.password) character = '\0';
  }

  void start() {
    if (launch_.output == RshOutputMode::Always) openWindow();
    lookUpHost();
  }

 private:
  void lookUpHost();
  void onLookupEvent(NetEvent event, IpAddress address);
  void onHostFound(IpAddress address);
  void onPassword(std::optional<std::string> password);
  void connect();
  void watch(int socket);
  void onConnected(int socket);
  void offerBackChannel();
  void acceptBackChannel(int socket);
  void send(const std::string& text) const;
  void receive(int socket);
  void onReply(bool accepted);
  void onError(int socket);
  void onClosed(int socket);
  void closeSockets();
  void dropConnections();
  void attemptFailed();

  void fail(const std::string& message);
  void reportLookupFailure();
  void collectDriverMessages();
  void output(std::string_view text);
  void setStatus(StringId status);
  void openWindow();
  void onWindowClosed();

  Launch launch_;
  Daemon daemon_;
  std::optional<Daemon> fallback_;  // Gone once it has been tried, or once the command runs.
  int32_t host_ = 0;
  IpAddress address_{};
  int main_ = kNoSocket, listener_ = kNoSocket, backChannel_ = kNoSocket;
  bool awaitingReply_ = false;
  StringId status_ = StringId::WaitingForInput;
  HWND window_;
};

void RshSession::lookUpHost() {
  setStatus(StringId::LookingUpHost);
  const auto lookup =
      NetDrvInitConnection(launch_.host, std::bind_front(&RshSession::onLookupEvent, shared_from_this()), this);
  if (!lookup) {
    collectDriverMessages();
    reportLookupFailure();
    return attemptFailed();
  }
  host_ = lookup->host;
  if (!lookup->address) return output(ResString(StringId::HostLookupInProgress) + "\n");
  onHostFound(*lookup->address);
}

void RshSession::onLookupEvent(NetEvent event, IpAddress address) {
  if (event == NetEvent::LookupDone) return onHostFound(address);
  collectDriverMessages();
  if (event != NetEvent::LookupFailed) return;
  output(ResString(StringId::HostLookupFailed) + "\n");
  reportLookupFailure();
}

void RshSession::onHostFound(IpAddress address) {
  address_ = address;
  if (daemon_ == Daemon::Rsh || !launch_.password.empty()) return connect();
  AskPassword(std::bind_front(&RshSession::onPassword, shared_from_this()));
}

void RshSession::onPassword(std::optional<std::string> password) {
  if (!password) return attemptFailed();
  launch_.password = std::move(*password);
  connect();
}

void RshSession::connect() {
  awaitingReply_ = true;
  setStatus(StringId::AttemptingConnection);
  main_ = NetDrvOpen(host_, launch_.host, static_cast<int>(daemon_), TakeConnectingPort(), kLowestReservedPort);
  if (main_ != kNoSocket) return watch(main_);
  collectDriverMessages();
  attemptFailed();
}

void RshSession::watch(int socket) {
  const auto self = shared_from_this();
  NetSetCallbacks(socket, {
                              .onConnect = std::bind_front(&RshSession::onConnected, self),
                              .onError = std::bind_front(&RshSession::onError, self),
                              .onClosed = std::bind_front(&RshSession::onClosed, self),
                              .onReadReady = std::bind_front(&RshSession::receive, self),
                          });
}

void RshSession::onConnected(int socket) {
  if (socket == main_) {
    offerBackChannel();
  } else {
    acceptBackChannel(socket);
  }
}

// A port may still be held, by another program or by a connection of an earlier start that is waiting out its close,
// so the ports below are tried in turn, as for the connection itself.
void RshSession::offerBackChannel() {
  for (int port = --NextReservedPort; port >= kLowestReservedPort; port = --NextReservedPort) {
    listener_ = NetDrvListen(port);
    if (listener_ != kNoSocket) {
      watch(listener_);
      return send(std::to_string(port));
    }
    if (port > kLowestReservedPort) DropDriverMessages();
  }
  collectDriverMessages();
  closeSockets();
  fail(AfterProductName(StringId::ListenFailed));
}

// With some drivers the listener itself becomes the connection.
void RshSession::acceptBackChannel(int socket) {
  if (const auto peer = NetDrvGetHostData(socket); !peer || peer->address != address_) {
    return socket == listener_ ? attemptFailed() : NetDrvForceClose(socket);
  }
  if (socket != listener_) NetDrvClose(listener_);
  listener_ = kNoSocket;
  backChannel_ = socket;
  setStatus(StringId::SendingCommand);
  send(launch_.user);
  send(daemon_ == Daemon::Rexec ? launch_.password : launch_.user);
  send(launch_.command);
}

void RshSession::send(const std::string& text) const {
  NetDrvWrite(main_, AsBytes(std::string_view(text.c_str(), text.size() + 1)));
}

// One read at a time: we are called again while more waits, and a talkative command cannot hold the server here.
void RshSession::receive(int socket) {
  std::array<uint8_t, kReadSize> buffer;
  const int count = NetDrvRead(socket, buffer);
  if (count <= 0) return;
  std::string_view text = AsText(Bytes(buffer).first(count));
  if (socket == main_ && std::exchange(awaitingReply_, false)) {
    onReply(text.front() == '\0');
    text.remove_prefix(1);
  }
  output(text);
}

void RshSession::onReply(bool accepted) {
  setStatus(accepted ? StringId::ApplicationStarted : StringId::ConnectionFailed);
  if (!accepted) return;
  fallback_.reset();
  if (launch_.output == RshOutputMode::Never) dropConnections();
}

void RshSession::onError(int) {
  // An acceptance that has not been read yet must still keep the command from being run twice.
  receive(main_);
  if (main_ == kNoSocket && backChannel_ == kNoSocket) return;  // It was accepted, and its output is not wanted.
  collectDriverMessages();
  attemptFailed();
}

void RshSession::onClosed(int socket) {
  if (socket == main_) {
    if (awaitingReply_) {
      collectDriverMessages();
      setStatus(StringId::ConnectionFailed);
    }
    Close(main_);
    Close(listener_);
  } else {
    Close(socket == listener_ ? listener_ : backChannel_);
  }
  if (main_ != kNoSocket || backChannel_ != kNoSocket) return;
  if (status_ == StringId::ConnectionFailed) return attemptFailed();
  setStatus(StringId::ApplicationCompleted);
}

void RshSession::closeSockets() {
  for (int* socket : {&main_, &listener_, &backChannel_}) Close(*socket);
}

void RshSession::dropConnections() {
  for (int* socket : {&main_, &listener_, &backChannel_}) NetDrvForceClose(std::exchange(*socket, kNoSocket));
}

void RshSession::attemptFailed() {
  closeSockets();
  if (!fallback_) return fail(AfterProductName(StringId::UnableToConnect) + " \"" + launch_.host + "\".");
  daemon_ = *std::exchange(fallback_, std::nullopt);
  lookUpHost();
}

void RshSession::fail(const std::string& message) {
  setStatus(StringId::ConnectionFailed);
  ShowStarterError(window_, message);
}

void RshSession::reportLookupFailure() {
  fail(AfterProductName(StringId::CouldNotResolve) + " \"" + launch_.host + "\". " +
       ResString(StringId::HostMayNotBeIn) + " " + ResString(StringId::ProductName) +
       ResString(StringId::HostsFileOrFormat));
}

void RshSession::collectDriverMessages() {
  while (const auto message = NetDrvGetLastError()) output(*message + "\n");
}

void RshSession::output(std::string_view text) {
  if (text.empty()) return;
  if (!window_ && launch_.output == RshOutputMode::IfReceived) openWindow();
  if (window_) AppendOutput(window_, text);
}

void RshSession::setStatus(StringId status) {
  status_ = status;
  if (window_) ShowOutputStatus(window_, ResString(status));
}

void RshSession::openWindow() {
  window_ = OpenOutputWindow([session = weak_from_this()] {
    if (const auto self = session.lock()) self->onWindowClosed();
  });
  setStatus(status_);
}

void RshSession::onWindowClosed() {
  window_ = {};
  launch_.output = RshOutputMode::Never;
  if (status_ == StringId::ApplicationStarted) dropConnections();
}

}  // namespace

void StartRshSession(Launch launch) { std::make_shared<RshSession>(std::move(launch))->start(); }

}  // namespace quorix
