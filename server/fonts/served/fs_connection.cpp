#include "server/fonts/served/fs_connection.h"

#include <algorithm>
#include <utility>

#include "platform/kernel/clock.h"
#include "platform/kernel/text.h"
#include "platform/user/dialogs/dialogs.h"
#include "server/fonts/served/fs_replies.h"
#include "server/os/client_output.h"
#include "server/os/log.h"
#include "server/os/network/hosts.h"
#include "server/os/network/sockets.h"

namespace quorix {
namespace {

using win16::GetTickCount;
using win16::TickReached;

constexpr uint32_t kPatienceMs = 10000;
constexpr uint32_t kFirstRetryMs = 5000, kLongestRetryMs = 80000;
constexpr int kBlockedWriteRetryMs = 50;
constexpr int kPacketsBetweenKeepAlives = 120;
constexpr size_t kReadSize = 32752;
// So that a server that never stops talking cannot keep the clients waiting.
constexpr int kReadsAtOnce = 32;
// Twice what the largest font that we can compile needs.
constexpr size_t kLargestPacket = 32 << 20;

void DiscardDriverMessages(int socket) {
  while (NetDrvGetLastError(socket)) continue;
}

}  // namespace

std::optional<FsAddress> ParseFsAddress(std::string_view name) {
  if (name.starts_with(kFontServerPrefix)) name.remove_prefix(kFontServerPrefix.size());
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const int port = win16::LeadingInteger(name.substr(colon + 1));
  if (port == 0 || !std::in_range<uint16_t>(port)) return std::nullopt;
  return FsAddress{std::string(name.substr(0, colon)), port};
}

uint16_t FsConnection::send(xfs::Opcode opcode, uint8_t data, Bytes body) {
  if (lost_) return 0;
  if (!awaitsServer()) deadline_ = GetTickCount() + kPatienceMs;
  const auto length = static_cast<uint16_t>((sizeof(xfs::RequestHeader) + Padded(body.size())) / 4);
  ByteWriter request;
  request.write(xfs::RequestHeader{opcode, data, length}).list(body).pad();
  std::ranges::copy(request.bytes(), std::back_inserter(output_));
  return ++sequence_;
}

bool FsConnection::awaitsServer() const {
  if (state_ != State::Connected) return state_ != State::Closed;
  return !output_.empty() || owner_.awaitsReplies();
}

void FsConnection::poll() {
  if (state_ == State::Closed && (lost_ ? TickReached(GetTickCount(), retryTime_) : !output_.empty())) startOpen();
  flush();
  const auto overdue = [this] { return awaitsServer() && TickReached(GetTickCount(), deadline_); };
  // It may be we who were busy.
  if (overdue()) receive();
  if (overdue()) lose("is not responding", true);
}

std::optional<int> FsConnection::timeUntilPoll() const {
  if (warningDue_) return 0;
  if (state_ == State::Closed && lost_) return win16::TicksUntil(retryTime_);
  if (state_ == State::Connected && !output_.empty()) return kBlockedWriteRetryMs;
  return awaitsServer() ? std::optional(win16::TicksUntil(deadline_)) : std::nullopt;
}

void FsConnection::showWarning() {
  if (!std::exchange(warningDue_, false)) return;
  FlushAllOutput();
  const std::string text =
      ResString(StringId::FontServer) + " '" + address_.text() + "' " + ResString(StringId::IsNotResponding);
  win16::MessageBox({}, text, ResString(StringId::FontServerConnection), win16::MB_ICONEXCLAMATION);
}

void FsConnection::restart() {
  closeSocket();
  lost_ = false;
  attempt_ = 0;
  owner_.onConnectionEnd();
  output_.clear();
  sequence_ = 0;
}

void FsConnection::stopRetrying() {
  if (lost_) restart();
}

void FsConnection::startOpen() {
  state_ = State::Resolving;
  deadline_ = GetTickCount() + kPatienceMs;
  const auto onLookup = [this](NetEvent event, IpAddress) {
    if (event == NetEvent::LookupDone) connect();
    if (event == NetEvent::LookupFailed) lose("cannot be found", true);
  };
  const auto lookup = NetDrvInitConnection(target().host, onLookup, this);
  if (!lookup) return lose("cannot be found", true);
  host_ = lookup->host;
  if (lookup->address) connect();
}

void FsConnection::connect() {
  state_ = State::Connecting;
  socket_ = NetDrvOpen(host_, target().host, target().port);
  if (socket_ < 0) return lose("cannot be reached", true);
  const auto onConnect = [this](int) {
    state_ = State::SettingUp;
    const xfs::ClientPrefix prefix;
    if (NetDrvWrite(socket_, BytesOf(prefix)) != sizeof prefix) lose("cannot be reached", true);
  };
  const auto onError = [this](int) {
    if (!isOpen()) lose("cannot be reached", true);
  };
  const auto onClosed = [this](int) {
    receive();
    if (state_ != State::Closed) lose("closed the connection", state_ != State::Connected);
  };
  NetSetCallbacks(socket_, {onConnect, onError, onClosed, [this](int) { receive(); }});
}

void FsConnection::flush() {
  while (state_ == State::Connected && !output_.empty()) {
    const int taken = NetDrvWrite(socket_, output_);
    if (taken < 0) return lose("cannot be written to", false);
    if (taken == 0) return;
    output_.erase(output_.begin(), output_.begin() + taken);
  }
}

void FsConnection::receive() {
  for (int reads = 0; reads < kReadsAtOnce && isOpen(); ++reads) {
    const size_t held = input_.size();
    input_.resize(held + kReadSize);
    const int count = NetDrvRead(socket_, std::span(input_).subspan(held));
    if (count < 0) return lose("cannot be read from", state_ != State::Connected);
    input_.resize(held + count);
    if (count == 0) break;
    deadline_ = GetTickCount() + kPatienceMs;
    if (state_ == State::SettingUp) takeSetupReply();
    if (state_ == State::Connected) takePackets();
  }
}

void FsConnection::takeSetupReply() {
  const auto setup = FsReadSetupReply(input_);
  if (!setup) return;
  if (!setup->accepted) return lose("refused the connection", true);
  input_.erase(input_.begin(), input_.begin() + static_cast<ptrdiff_t>(setup->size));
  protocolMajor_ = setup->major;
  if (attempt_ == 0) {
    alternates_.clear();
    for (const std::string& name : setup->alternates) {
      if (const auto address = ParseFsAddress(name)) alternates_.push_back(*address);
    }
  }
  state_ = State::Connected;
  lost_ = false;
  packetsSinceKeepAlive_ = 0;
}

void FsConnection::takePackets() {
  ByteReader in(input_);
  size_t taken = 0;
  while (const auto header = in.read<xfs::PacketHeader>()) {
    const size_t size = header->length * size_t{4};
    if (size < sizeof *header || size > kLargestPacket) return lose("sent a packet of impossible length", false);
    const auto body = in.bytes(size - sizeof *header);
    if (!body) break;
    taken = in.position();

    const bool isEvent = header->type == xfs::PacketType::Event;
    if ((isEvent && header->data == xfs::kKeepAliveEvent) || ++packetsSinceKeepAlive_ > kPacketsBetweenKeepAlives) {
      packetsSinceKeepAlive_ = 0;
      send(xfs::Opcode::Noop, 0, {});
    }
    if (!isEvent) owner_.onPacket({*header, *body});
  }
  input_.erase(input_.begin(), input_.begin() + static_cast<ptrdiff_t>(taken));
}

// Only the first failure is reported; the attempts to get the server back go on in silence.
void FsConnection::lose(std::string_view reason, bool warn) {
  DiscardDriverMessages(socket_ < 0 ? kAnySocket : socket_);
  closeSocket();
  output_.clear();
  sequence_ = 0;
  if (!std::exchange(lost_, true)) {
    ErrorF("Font server '%s' %s\n", address_.text().c_str(), std::string(reason).c_str());
    warningDue_ = warn;
    retryDelay_ = kFirstRetryMs;
    attempt_ = 0;
    owner_.onConnectionEnd();
  } else if (++attempt_ > alternates_.size()) {
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetryMs);
    attempt_ = 0;
  }
  retryTime_ = GetTickCount() + (attempt_ == 0 ? retryDelay_ : 0);
}

void FsConnection::closeSocket() {
  if (state_ == State::Resolving) NetRemoveLookupHandlersFor(this);
  if (socket_ >= 0) NetDrvForceClose(std::exchange(socket_, -1));
  state_ = State::Closed;
  input_ = std::vector<uint8_t>();
}

}  // namespace quorix
