// What the server and a network driver share: the parameter block through which every call passes its values, the
// driver's description of itself, and the ring in which it reports what has happened.

#ifndef QUORIX_PLATFORM_NET_DRIVER_INTERFACE_H
#define QUORIX_PLATFORM_NET_DRIVER_INTERFACE_H

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/kernel/host_file.h"
#include "platform/kernel/options.h"

namespace win16 {

constexpr int32_t kNetDriverVersion = 7;
constexpr int kLargestSocket = 255;  // Socket numbers start at 1.
constexpr int kAnySocket = -1;

// Posted to the window given to start_net, which hands them back through message_proc.
constexpr unsigned UM_NETDRV_NOTIFY = 1124;   // Something happened on a socket.
constexpr unsigned UM_NETDRV_NOTIFY2 = 1125;  // A name lookup has ended.

// The entry points after setup_ovl, which takes the address of the block and leaves that of a NetDriverBlock in
// `result`. The others take nothing and return an int. Texts end in a zero byte.
enum class NetEntry {
  // count: window; buffer: HostRecord out; buffer2, buffer3: NetText with the working and the program directory, and
  // afterwards a line for the log and the host table's path; count out: most sockets. Gives the X listener.
  Start,
  Stop,
  Reset,
  Listen,  // count: port. Gives the socket.
  Write,   // socket, buffer, count. Gives the bytes taken, 0 when it would block, negative on an error.
  Read,    // The same. The end of the stream is an event.
  // buffer: a lookup's host value; buffer2: its name; count: port; extra1, extra2: highest and lowest local port, or 0.
  // Gives the socket, or at most 0.
  Open,
  Close,           // socket.
  Events,          // buffer: the SocketMask in use. Fills the ring, and gives 0 when it is empty.
  GetAllHostData,  // count: a HostTableStep; buffer: HostRecord out; buffer2: NetText out. Gives 1 with an entry.
  // socket; buffer: the peer's HostRecord out; buffer2: NetText out; extra1 out: 1 when the peer is this machine.
  // Gives 1 when known.
  GetHostData,
  // buffer: name; buffer2: IpAddress out; result out: the host value. Gives a lookup handle or a LookupOutcome.
  InitConnection,
  GetLastError,  // socket or kAnySocket; buffer: NetText out. Gives 1 with a message.
  UdpOpenPort,   // count: port, or 0 for any. Gives the socket.
  UdpSendto,     // socket, buffer, count; buffer2: IpAddress; extra1: 1 to broadcast; extra2: port. Gives the bytes.
  // socket, buffer, count; buffer2: the sender's IpAddress out; extra2 out: its port. Gives one datagram's size, or 0.
  UdpRecvfrom,
  ForceClose,   // socket.
  MessageProc,  // count: window; extra1: message; extra2: wParam; extra3: lParam.
};

constexpr std::string_view kNetSetupEntryName = "setup_ovl";
// In the order of NetEntry.
constexpr auto kNetEntryNames = std::to_array<std::string_view>(
    {"start_net", "stop_net", "reset_net", "listen", "write", "read", "open", "close", "events", "get_all_host_data",
     "get_hostdata", "init_connection", "get_last_error", "udp_open_port", "udp_sendto", "udp_recvfrom",
     "tcp_force_close_port", "message_proc"});

enum HostTableStep { kFirstHost = 1, kNextHost = 2, kEndHosts = 3 };
enum LookupOutcome { kHostNotFound = -2, kHostKnown = -1 };

// The members that may carry an address are as wide as one.
struct NetParamBlock {
  int32_t count = 0, extra1 = 0, extra2 = 0;
  intptr_t extra3 = 0;
  void* buffer = nullptr;
  void* buffer2 = nullptr;
  void* buffer3 = nullptr;
  intptr_t result = 0;
  int16_t socket = 0;
};

// Long enough for a path of the host.
using NetText = std::array<char, 4096>;
// Bit n stands for socket n.
using SocketMask = std::array<uint32_t, (kLargestSocket + 1) / 32>;

struct HostRecord {
  int16_t family = 0;  // As X numbers them: 0 is the Internet.
  int16_t length = 0;
  IpAddress address{};
};
static_assert(sizeof(HostRecord) == 8);

// Each record in the ring is its type and then the body named here. Socket 0 is one that has been closed since.
enum class NetEvent : int16_t {
  Connected = 1,  // SocketEvent
  Accepted,       // AcceptEvent
  Closed,         // SocketEvent, once every byte has been read.
  Error,          // SocketEvent
  DataReady,      // SocketEvent. It comes again after each read that leaves data behind.
  DataReady2,     // SocketEvent
  ReadyMask,      // MaskEvent
  Skip8,          // Eight bytes.
  LookupDone,     // LookupEvent
  LookupFailed,   // LookupEvent
  LookupMessage,  // LookupEvent
  Wrap,           // The next record is at the start.
  Overflow,
  Skip14,  // Eight bytes.
};

struct SocketEvent {
  int16_t socket;
};
struct AcceptEvent {
  int16_t socket, listener;
};
struct MaskEvent {
  int16_t bitCount;
  std::array<uint8_t, sizeof(SocketMask)> bits;
};
struct LookupEvent {
  int16_t handle;
  IpAddress address;
};
static_assert(sizeof(SocketEvent) == 2 && sizeof(AcceptEvent) == 4 && sizeof(MaskEvent) == 34 &&
              sizeof(LookupEvent) == 6);

// The driver writes at `tail` and the server reads at `head`. It is empty when they are equal.
struct NetEventQueue {
  int16_t head = 0, tail = 0, unused = 0;
  std::array<uint8_t, 2048> records{};
};
static_assert(sizeof(NetEventQueue) == 6 + 2048);

struct NetDriverBlock {
  int32_t version = kNetDriverVersion;
  std::array<char, 24> description{};
  std::array<char, 12> name{};
  NetEventQueue* eventQueue = nullptr;
  bool relistenAfterAccept = false;   // The X port needs a new listener after each connection.
  bool separateAcceptSocket = false;  // An accepted connection is a new socket, not the listener itself.
  bool idleHook = false;              // The driver posts messages, so the server may sleep.
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_NET_DRIVER_INTERFACE_H
