/*
 * Drives the network driver through its entry points, with plain loopback sockets as peers, and
 * checks the events, bytes and messages that come of it. start() gives a listening socket and
 * acceptPeer() a connected pair, while open() makes the driver connect outwards. Where the server
 * would use a fixed port number, PlatformOptions().ports maps it to a port that is free here.
 */
#include <gmock/gmock.h>

#include <map>

#include "platform/gdi/display.h"
#include "platform/kernel/event_loop.h"
#include "platform/user/user.h"
#include "tests/platform/net/driver_fixture.h"

namespace win16 {
namespace {

using enum NetEvent;
using testing::HasSubstr;

void Send(const TestSocket& peer, std::string_view text) {
  ASSERT_EQ(send(peer.fd(), text.data(), text.size(), 0), std::ssize(text));
}

// Takes what one recv gives, at most 65536 bytes, and waits if nothing has come yet. The end of
// the stream and an error both give an empty string: the -1 of an error is raised to 0, as resize
// would take it for a huge length.
std::string Receive(int descriptor) {
  std::string text(65536, '\0');
  text.resize(std::max<ssize_t>(recv(descriptor, text.data(), text.size(), 0), 0));
  return text;
}

TEST_F(NetDriver, has_every_entry_point_and_none_of_the_c_library) {
  for (const auto name : kNetEntryNames) EXPECT_TRUE(GetProcAddress(library.get(), name)) << name;
  EXPECT_FALSE(GetProcAddress(library.get(), "malloc"));
}

TEST_F(NetDriver, data_is_announced_after_each_read_and_the_close_comes_last) {
  start();
  auto [peer, socket] = acceptPeer();
  EXPECT_EQ(transfer(NetEntry::Read, socket, std::array<uint8_t, 1>{}), 0);
  Send(peer, "abcdef");
  // Ends one direction only: the driver sees the end of the data, but the peer can still receive,
  // which the write of "late" relies on.
  shutdown(peer.fd(), SHUT_WR);
  for (const char* part : {"abcd", "ef"}) {
    EXPECT_EQ(nextEvent(), (Event{DataReady, socket}));
    EXPECT_TRUE(quiet());
    EXPECT_EQ(read(socket, 4), part);
  }
  EXPECT_EQ(nextEvent(), (Event{Closed, socket}));
  EXPECT_TRUE(quiet());
  transfer(NetEntry::Write, socket, AsBytes(std::string_view("late")));
  EXPECT_EQ(Receive(peer.fd()), "late");
}

TEST_F(NetDriver, a_reset_is_an_error_event_and_writing_raises_no_signal) {
  start();
  auto [peer, socket] = acceptPeer();
  // With a linger time of zero, closing the peer resets the connection instead of ending it in the
  // usual way.
  const linger atOnce{1, 0};
  setsockopt(peer.fd(), SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
  peer.descriptor = {};
  EXPECT_EQ(nextEvent(), (Event{Error, socket}));
  // Writing to a reset connection raises SIGPIPE by default, which would end the whole test
  // program here.
  EXPECT_LT(transfer(NetEntry::Write, socket, BytesOf(1)), 0);
  EXPECT_THAT(messages(), HasSubstr("Cannot write to 127.0.0.1"));
}

TEST_F(NetDriver, partial_writes_lose_nothing_and_room_to_write_wakes_the_window) {
  OpenDisplay(64, 64, 24);
  OpenDesktop(KeyboardLayout::Us);
  RegisterClass({.lpszClassName = "root"});
  start(CreateWindow({.className = "root", .style = WS_POPUP}));
  auto [peer, socket] = acceptPeer();

  std::string sent(16 << 20, '\0');
  // Neighbouring marks differ, running 0, 251, 246 and so on modulo 256, so a piece that is lost
  // or out of place shows in the comparison.
  for (size_t i = 0; i < sent.size(); i += 251) sent[i] = static_cast<char>(i);
  std::string received;
  int stalls = 0;
  for (Bytes rest = AsBytes(sent); !rest.empty();) {
    call(NetEntry::MessageProc);
    while (PeekMessage(PM_REMOVE)) continue;
    const int written = transfer(NetEntry::Write, socket, rest);
    ASSERT_GE(written, 0);
    rest = rest.subspan(written);
    if (written > 0) continue;
    // The driver took nothing. The peer now reads up to what has been written so far, which makes
    // room, and the window must be told of it.
    ++stalls;
    while (received.size() < sent.size() - rest.size()) received += Receive(peer.fd());
    EXPECT_EQ(GetMessage()->message, UM_NETDRV_NOTIFY);
  }
  // Closing a TCP socket that holds unread data normally resets the connection and drops what was
  // still to be sent. The tail of the text must arrive even so.
  Send(peer, "unread");
  call(NetEntry::Close, {.socket = static_cast<int16_t>(socket)});
  for (std::string part; !(part = Receive(peer.fd())).empty();) received += part;
  EXPECT_GT(stalls, 0);
  EXPECT_TRUE(received == sent);
}

TEST_F(NetDriver, more_events_than_the_ring_holds_all_arrive_in_order) {
  constexpr size_t kPeers = 250;
  start();
  std::vector<TestSocket> peers;
  for (size_t i = 0; i < kPeers; ++i) Send(peers.emplace_back(connectPeer()), "x");
  for (size_t i = 0; i < kPeers; ++i) quiet();

  std::map<int, std::vector<NetEvent>> history;
  for (size_t i = 0; i < 3 * kPeers; ++i) {
    const Event event = nextEvent();
    history[event.subject].push_back(event.type);
    // Closed comes after the data has been read, so without this read the loop would wait for an
    // event that is held back.
    if (event.type == DataReady) read(event.subject, 8);
    peers.clear();
  }
  EXPECT_EQ(history.size(), kPeers);
  for (const auto& [socket, events] : history) EXPECT_EQ(events, (std::vector{Accepted, DataReady, Closed})) << socket;
}

TEST_F(NetDriver, no_event_names_a_socket_after_its_close) {
  start();
  auto [peer, socket] = acceptPeer();
  Send(peer, "x");
  while (quiet()) continue;
  // An event for the socket is waiting by now, and nobody has taken it. It can still be taken
  // after the close, but it then names 0.
  call(NetEntry::Close, {.socket = static_cast<int16_t>(socket)});
  EXPECT_EQ(nextEvent().subject, 0);
}

TEST_F(NetDriver, tells_the_peers_address) {
  start();
  for (const IpAddress from : {kLoopback, IpAddress{127, 0, 0, 9}}) {
    const auto [peer, socket] = acceptPeer(from);
    HostRecord record;
    NetText name{};
    ASSERT_EQ(call(NetEntry::GetHostData, {.buffer = &record, .buffer2 = &name, .socket = int16_t(socket)}), 1);
    EXPECT_EQ(std::tuple(record.family, record.length, record.address), std::tuple(0, 4, from));
    EXPECT_EQ(block.extra1, from == kLoopback);
    call(NetEntry::Close, {.socket = static_cast<int16_t>(socket)});
  }
}

TEST_F(NetDriver, a_port_in_use_is_named_with_the_remedy_and_is_free_right_after_a_close) {
  const int listener = start();
  EXPECT_LT(start(), 0);
  EXPECT_THAT(messages(), AllOf(HasSubstr(std::to_string(xPort)), HasSubstr("--display")));

  const auto [peer, socket] = acceptPeer();
  // The driver closes its ends while the peer's is still open, so the system keeps the old
  // connection on the port for a while. The new listener must be able to bind the port regardless.
  for (const int open : {socket, listener}) call(NetEntry::Close, {.socket = static_cast<int16_t>(open)});
  EXPECT_GT(start(), 0);
}

// A connection of the driver's, as the daemon takes it, and the port that it comes from.
struct Incoming {
  // Closes with the object, so a test that needs the port to stay taken must keep the whole value.
  Descriptor connection;
  uint16_t from;
};

Incoming Accept(const TestSocket& daemon) {
  sockaddr_in from{};
  socklen_t size = sizeof from;
  Descriptor connection(accept(daemon.fd(), reinterpret_cast<sockaddr*>(&from), &size));
  return {std::move(connection), ntohs(from.sin_port)};
}

constexpr uint16_t kHighestReservedPort = 1023;

// Port 1023 stands for the daemon's own, which is taken, and 1022 for any port that the system gives: a port above
// the reserved ones, and not the daemon's, can only have come from 1022.
TEST_F(NetDriver, connects_by_address_host_file_or_lookup_from_the_first_free_local_port) {
  put("hosts", "127.0.0.1 daemon\n");
  const TestSocket daemon;
  listen(daemon.fd(), 8);
  PlatformOptions().ports = {{514, daemon.port}, {1023, daemon.port}, {1022, 0}};
  // One name for each way: a literal address, a name from the hosts file in another letter case,
  // and one that takes a lookup. The last of them sets lookedUp.
  for (const char* name : {"127.0.0.1", "DAEMON", "localhost"}) {
    const int socket = open(name, 514, 1023, 600);
    EXPECT_EQ(nextEvent(), (Event{Connected, socket})) << name;
    const uint16_t from = Accept(daemon).from;
    EXPECT_GT(from, kHighestReservedPort) << name;
    EXPECT_NE(from, daemon.port) << name;
    call(NetEntry::ForceClose, {.socket = static_cast<int16_t>(socket)});
  }
  EXPECT_EQ(lookedUp, kLoopback);
}

// The second connection finds the port of the first taken, the first having been given whatever port was free.
TEST_F(NetDriver, two_connections_to_one_peer_take_different_ports_of_the_range) {
  const TestSocket daemon;
  listen(daemon.fd(), 8);
  PlatformOptions().ports = {{1023, 0}};
  const int first = open("127.0.0.1", daemon.port, 1023, 600);
  EXPECT_EQ(nextEvent(), (Event{Connected, first})) << messages();
  const Incoming taken = Accept(daemon);
  // The first connection is still open in `taken`. 1023 now leads to its port, so the driver must
  // fail there and go on to 1022, which gets a free one.
  PlatformOptions().ports = {{1023, taken.from}, {1022, 0}};
  const int second = open("127.0.0.1", daemon.port, 1023, 600);
  EXPECT_EQ(nextEvent(), (Event{Connected, second})) << messages();
  EXPECT_NE(Accept(daemon).from, taken.from);
}

TEST_F(NetDriver, a_refusal_and_a_bad_address_fail_with_a_message) {
  // Bound but not listening: a connection to the port is refused, and no other program can be
  // given the port meanwhile.
  const TestSocket notListening;
  const int socket = open("127.0.0.1", notListening.port);
  EXPECT_EQ(nextEvent(), (Event{Error, socket}));
  EXPECT_THAT(messages(), HasSubstr(std::to_string(notListening.port)));
  EXPECT_LE(open("1.2.3.999", 1), 0);
  EXPECT_THAT(messages(), HasSubstr("1.2.3.999"));
}

TEST_F(NetDriver, datagrams_go_to_the_mapped_port_and_come_back_one_by_one) {
  const TestSocket manager(SOCK_DGRAM);
  PlatformOptions().ports[177] = manager.port;
  const auto socket = static_cast<int16_t>(call(NetEntry::UdpOpenPort));
  IpAddress address{};
  std::array<char, 8> data{"query"};
  const NetParamBlock broadcast{5, 1, 177, 0, data.data(), &address, nullptr, 0, socket};
  EXPECT_EQ(call(NetEntry::UdpSendto, broadcast), 5);

  sockaddr from{};
  socklen_t size = sizeof from;
  EXPECT_EQ(recvfrom(manager.fd(), data.data(), data.size(), 0, &from, &size), 5);
  for (const size_t length : {0, 2, 7}) sendto(manager.fd(), data.data(), length, 0, &from, size);
  const auto receive = [&] {
    EXPECT_EQ(nextEvent(), (Event{DataReady, socket}));
    const int length =
        call(NetEntry::UdpRecvfrom, {.count = 8, .buffer = &data, .buffer2 = &address, .socket = socket});
    EXPECT_EQ(address, kLoopback);
    return std::pair{length, static_cast<int>(block.extra2)};
  };
  // The sender's port comes as the server names it.
  for (const int length : {0, 2, 7}) EXPECT_EQ(receive(), std::pair(length, 177));
  // Another program's port is its own, and one that --port has moved elsewhere is no one's.
  const TestSocket other(SOCK_DGRAM);
  sendto(other.fd(), data.data(), 1, 0, &from, size);
  EXPECT_EQ(receive(), std::pair(1, int{other.port}));
  // The sender's own number now stands for a port elsewhere. If it were reported as it is, a reply
  // would go to manager.port + 1, so the driver must give 0.
  PlatformOptions().ports[other.port] = manager.port + 1;
  sendto(other.fd(), data.data(), 1, 0, &from, size);
  EXPECT_EQ(receive(), std::pair(1, 0));
  EXPECT_TRUE(quiet());
}

}  // namespace
}  // namespace win16
