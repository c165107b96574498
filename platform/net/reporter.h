// How the driver tells the server things: events for the ring, messages for the log, and a posted window message that
// ends the server's sleep. Events wait here while the ring is full, so none is ever lost.

#ifndef QUORIX_PLATFORM_NET_REPORTER_H
#define QUORIX_PLATFORM_NET_REPORTER_H

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/handles.h"
#include "platform/net/driver_interface.h"

namespace win16::net {

class Reporter {
 public:
  NetEventQueue& ring() { return ring_; }
  void setWindow(HWND window) { window_ = window; }

  void report(NetEvent type, SocketEvent body) { queue(type, BytesOf(body), UM_NETDRV_NOTIFY); }
  void report(NetEvent type, AcceptEvent body) { queue(type, BytesOf(body), UM_NETDRV_NOTIFY); }
  void report(NetEvent type, LookupEvent body) { queue(type, BytesOf(body), UM_NETDRV_NOTIFY2); }
  // Posts the message, unless one has been posted since the last publish.
  void wake(unsigned message);

  // Makes the events of a closed socket name none, since its number will be used again.
  void withdraw(int socket);

  // Moves waiting events into the ring. False when the server has seen them all.
  bool publish();

  void addMessage(int socket, std::string text);
  std::optional<std::string> takeMessage(int socket);

 private:
  struct Message {
    int socket;
    std::string text;
  };

  void queue(NetEvent type, Bytes body, unsigned message);

  NetEventQueue ring_;
  std::vector<uint8_t> waiting_;  // Records as the ring will hold them.
  std::deque<Message> messages_;
  HWND window_;
  bool posted_ = false;
};

}  // namespace win16::net

#endif  // QUORIX_PLATFORM_NET_REPORTER_H
