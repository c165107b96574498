// The connection to one font server. Nothing here waits: requests are queued and go out when poll() next runs, and
// packets are handed on only when they are whole. A lost server is tried again after 5, 10, 20, 40 and 80 seconds.

#ifndef QUORIX_SERVER_FONTS_SERVED_FS_CONNECTION_H
#define QUORIX_SERVER_FONTS_SERVED_FS_CONNECTION_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/fonts/served/fs_protocol.h"

namespace quorix {

constexpr std::string_view kFontServerPrefix = "tcp/";

struct FsAddress {
  std::string host;
  int port = 0;

  std::string text() const { return host + ":" + std::to_string(port); }
};

// From "tcp/host:port" or "host:port".
std::optional<FsAddress> ParseFsAddress(std::string_view name);

class FsConnection {
 public:
  // It hears from poll() and from the socket's callbacks, never from inside send().
  class Owner {
   public:
    virtual void onPacket(const xfs::Packet& packet) = 0;
    // No request that was sent will be answered, and the server has forgotten every id.
    virtual void onConnectionEnd() = 0;
    virtual bool awaitsReplies() const = 0;

   protected:
    ~Owner() = default;
  };

  FsConnection(FsAddress address, Owner& owner) : address_(std::move(address)), owner_(owner) {}
  ~FsConnection() { closeSocket(); }
  FsConnection(const FsConnection&) = delete;
  FsConnection& operator=(const FsConnection&) = delete;

  // False from a loss until the server is back. Requests are dropped meanwhile.
  bool usable() const { return !lost_; }
  int protocolMajor() const { return protocolMajor_; }

  // Gives the sequence number that its replies will carry. The first request opens the connection.
  uint16_t send(xfs::Opcode opcode, uint8_t data, Bytes body);

  // Opens, writes, and keeps the time limits.
  void poll();
  // In how many milliseconds poll() is needed again, whatever else happens.
  std::optional<int> timeUntilPoll() const;

  // Tells the user of a server that did not respond, if there is one to tell of. The box is modal.
  void showWarning();

  // Back to the state before the first request.
  void restart();
  // The same for a lost connection only, so that a server that is no longer wanted is left in peace.
  void stopRetrying();

 private:
  enum class State { Closed, Resolving, Connecting, SettingUp, Connected };

  bool isOpen() const { return state_ == State::SettingUp || state_ == State::Connected; }
  bool awaitsServer() const;
  const FsAddress& target() const { return attempt_ == 0 ? address_ : alternates_[attempt_ - 1]; }

  void startOpen();
  void connect();
  void flush();
  void receive();
  void takeSetupReply();
  void takePackets();
  void lose(std::string_view reason, bool warn);
  void closeSocket();

  FsAddress address_;
  Owner& owner_;
  std::vector<FsAddress> alternates_;
  size_t attempt_ = 0;  // 0 for the address itself, then each alternate in turn.

  State state_ = State::Closed;
  int32_t host_ = 0;
  int socket_ = -1;
  int protocolMajor_ = 0;
  uint16_t sequence_ = 0;
  int packetsSinceKeepAlive_ = 0;
  std::vector<uint8_t> input_, output_;
  uint32_t deadline_ = 0;

  bool lost_ = false;
  bool warningDue_ = false;
  uint32_t retryTime_ = 0, retryDelay_ = 0;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_SERVED_FS_CONNECTION_H
