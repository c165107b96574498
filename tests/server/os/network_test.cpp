// The server's side of the real driver, with a clock that the tests move.

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <algorithm>

#include "platform/kernel/clock.h"
#include "platform/kernel/descriptor.h"
#include "platform/kernel/event_loop.h"
#include "platform/kernel/files.h"
#include "server/os/connections.h"
#include "server/os/file_search.h"
#include "server/os/log.h"
#include "server/os/network/event_ring.h"
#include "server/os/network/hosts.h"
#include "server/os/network/socket_slots.h"
#include "tests/failing_allocations.h"
#include "tests/platform/kernel/temporary_home.h"
#include "tests/platform/net/test_socket.h"

namespace quorix {
namespace {

using testing::HasSubstr;
using win16::TestSocket;

// Runs the real driver on a port held for the test. Nothing happens by itself: events move only
// when a test polls and drains, and timeouts pass when it advances the clock.
class Network : public win16::TemporaryHome {
 protected:
  Network() {
    // The port must be set before the sockets are created, as they listen on it.
    win16::PlatformOptions().ports[win16::kXPort] = xPort;
    InitDirectories();
    OpenLogFile();
    NetDrvLoad();
    CreateWellKnownSockets();
  }

  ~Network() override {
    // A minute makes the connections that are still silent stale, so they are closed while the
    // driver is still loaded.
    win16::AdvanceTickCount(60'000);
    CloseStaleConnections();
    NetDrvUnload();
  }

  // Each pass waits for descriptors, lets the driver put its events in the ring, drains the ring
  // and then serves the callback sockets. There is no limit on passes, so a condition that never
  // holds hangs the test.
  template <class Condition>
  static void serveUntil(Condition done) {
    while (!done()) {
      win16::PollDescriptors(10);
      NetDrvEvents();
      DrainEventRing();
      ServeCallbackSockets();
    }
  }

  // False when the condition still does not hold after a couple of seconds.
  template <class Condition>
  static bool serveAWhileFor(Condition done) {
    constexpr int kPasses = 200;
    constexpr int kPassMs = 10;
    for (int pass = 0; pass < kPasses && !done(); ++pass) {
      win16::PollDescriptors(kPassMs);
      NetDrvEvents();
      DrainEventRing();
      ServeCallbackSockets();
    }
    return done();
  }

  static int connectTo(const TestSocket& daemon) {
    // The system completes the connection from the backlog, so onConnect arrives although nobody
    // has accepted yet; tests accept later, if they need the peer's end.
    listen(daemon.fd(), 1);
    const int socket = NetDrvOpen(NetDrvInitConnection("127.0.0.1", {}, nullptr)->host, "", daemon.port);
    bool connected = false;
    NetSetCallbacks(socket, {.onConnect = [&](int) { connected = true; }});
    serveUntil([&] { return connected; });
    return socket;
  }

  // A result of 0 is the end of the stream; an open connection with nothing to read gives -1. A
  // byte that is waiting is consumed by the check.
  static bool wasClosed(const TestSocket& peer) {
    char byte = 0;
    return recv(peer.fd(), &byte, 1, MSG_DONTWAIT) == 0;
  }

  std::string log() const { return win16::ReadFile(home / "winqorix.log").value(); }

  // Members are initialized in the order they are declared, so the hold must stay ahead of the
  // port that is read from it.
  const win16::PortHold xPortHold;
  const uint16_t xPort = xPortHold.port;
};

TEST_F(Network, silent_connections_give_way_to_newcomers_and_last_one_minute) {
  std::array<TestSocket, 63> silent;
  for (const TestSocket& peer : silent) peer.connectTo(xPort);
  serveUntil([&] { return Connections().size() == silent.size(); });

  const TestSocket newcomer;
  newcomer.connectTo(xPort);
  // The newcomer would be the 64th connection, so the one that has been silent longest is closed
  // and the number stays at 63.
  serveUntil([&] { return wasClosed(silent.front()); });
  EXPECT_TRUE(std::ranges::none_of(std::span(silent).subspan(1), wasClosed));
  EXPECT_FALSE(wasClosed(newcomer));
  EXPECT_EQ(Connections().size(), silent.size());

  win16::AdvanceTickCount(60'000);
  const TestSocket late;
  late.connectTo(xPort);
  // The newcomer has sent nothing either, so after the minute it goes with the others and only the
  // late one remains.
  serveUntil([&] { return std::ranges::all_of(silent, wasClosed) && wasClosed(newcomer); });
  EXPECT_EQ(Connections().size(), 1U);
}

// The newcomer's arrival closes those that have been silent a minute, and that must not need memory: what runs out
// there would leave the newcomer neither answered nor closed.
TEST_F(Network, a_newcomer_while_memory_is_out_is_closed_when_a_silent_connection_goes_first) {
  const TestSocket silent;
  silent.connectTo(xPort);
  serveUntil([&] { return Connections().size() == 1; });
  win16::AdvanceTickCount(60'000);
  const TestSocket newcomer;
  newcomer.connectTo(xPort);
  // The ring is filled but not drained here, so that the arrival is handled only once memory is
  // out.
  while (!RingHoldsNewConnection()) {
    win16::PollDescriptors(10);
    NetDrvEvents();
  }
  {
    // Refuses allocations from the very first; the block ends before the checks, which need memory
    // themselves.
    const FailingAllocations none(0);
    RunStep("handling the network's events", DrainEventRing);
  }
  // Uses the loop with a limit, because a newcomer left open would make serveUntil run for ever.
  EXPECT_TRUE(serveAWhileFor([&] { return wasClosed(newcomer); }));
  EXPECT_TRUE(wasClosed(silent));
  EXPECT_TRUE(Connections().empty());
}

TEST_F(Network, bytes_kept_for_a_slow_peer_still_go_out_after_the_close) {
  const TestSocket daemon;
  const int socket = connectTo(daemon);
  std::vector<uint8_t> piece(30'000);
  // The peer does not read yet, so writing goes on until no more is taken, which leaves bytes
  // waiting at the time of the close.
  size_t taken = 0;
  while (const int count = NetDrvWrite(socket, piece)) taken += count;
  NetDrvClose(socket);

  const win16::Descriptor peer(accept(daemon.fd(), nullptr, nullptr));
  size_t received = 0;
  serveUntil([&] {
    // Reads until the end of the stream; a momentary lack of data gives -1 and leads to another
    // pass.
    ssize_t count = 0;
    while ((count = recv(peer.get(), piece.data(), piece.size(), MSG_DONTWAIT)) > 0) received += count;
    return count == 0;
  });
  EXPECT_EQ(received, taken);
}

TEST_F(Network, a_close_over_bytes_that_never_go_out_is_forced_on_the_fifth_attempt) {
  const TestSocket daemon;
  const int socket = connectTo(daemon);
  const win16::Descriptor peer(accept(daemon.fd(), nullptr, nullptr));
  const std::vector<uint8_t> piece(30'000);
  while (NetDrvWrite(socket, piece) > 0) continue;
  // This is the first attempt, which is why the loop counts from 2.
  NetDrvClose(socket);
  // The clock runs on beneath the advances, so each wait is read rather than assumed; an attempt made too early
  // would start a new wait of the whole delay.
  for (int attempt = 2; attempt <= 5; ++attempt) {
    const int wait = CallbackSocketsTimeout().value_or(-1);
    EXPECT_GT(wait, 4'000) << attempt;
    EXPECT_LE(wait, 5'000) << attempt;
    // Stops a second short of the deadline. Serving now must not make an attempt: a wait of 4990
    // leaves at most 1000, whereas an early attempt would set it back to nearly 5000.
    win16::AdvanceTickCount(std::max(wait - 1'000, 0));
    ServeCallbackSockets();
    const int rest = CallbackSocketsTimeout().value_or(-1);
    EXPECT_GE(rest, 0) << attempt;
    EXPECT_LE(rest, 1'000) << attempt;
    win16::AdvanceTickCount(std::max(rest, 0));
    ServeCallbackSockets();
  }
  EXPECT_FALSE(CallbackSocketsTimeout());
  std::vector<uint8_t> scrap(1 << 20);
  while (recv(peer.get(), scrap.data(), scrap.size(), MSG_DONTWAIT) > 0) continue;
  // The forced close resets the connection, so the peer finds an error and not an orderly end
  // after the bytes that did arrive.
  EXPECT_EQ(errno, ECONNRESET);
}

TEST_F(Network, a_lookup_is_answered_once_unless_it_is_cancelled) {
  std::vector<IpAddress> answers;
  const auto note = [&](NetEvent, IpAddress address) { answers.push_back(address); };
  ASSERT_TRUE(NetDrvInitConnection("localhost", note, this));
  // Cancels by owner, so only the first lookup goes; the second was made with a null owner and is
  // still answered.
  NetRemoveLookupHandlersFor(this);
  ASSERT_TRUE(NetDrvInitConnection("localhost", note, nullptr));
  serveUntil([&] { return !answers.empty(); });
  // Events sent by hand after the answer must find no handler; otherwise an empty address would
  // join the list.
  for (const int16_t handle : {1, 2}) NetDispatchLookupEvent(NetEvent::LookupDone, {handle, {}});
  EXPECT_THAT(answers, testing::ElementsAre(win16::kLoopback));
}

// Our own driver writes none of these records.
TEST_F(Network, the_ring_is_read_across_a_wrap_and_emptied_at_an_unknown_event) {
  const auto socket = static_cast<int16_t>(NetDrvUdpOpenPort(0));
  int reads = 0;
  NetSetCallbacks(socket, {.onReadReady = [&](int) { ++reads; }});
  win16::MaskEvent mask{.bitCount = 256};
  // Sets the socket's own bit: socket 10 would be bit 2 of byte 1.
  mask.bits[socket / 8] = static_cast<uint8_t>(1 << socket % 8);
  const auto beforeWrap = ByteWriter()
                              .write(NetEvent::Skip8)
                              .zeros(8)
                              .write(NetEvent::ReadyMask)
                              .write(mask)
                              .write(NetEvent::Overflow)
                              .write(NetEvent::Wrap)
                              .take();
  // The mask before the wrap gives the first read and DataReady2 the second. Event 15 is unknown
  // and empties the ring, so the DataReady behind it is lost and the count stays at 2.
  const auto afterWrap = ByteWriter()
                             .write(NetEvent::DataReady2)
                             .write(socket)
                             .write(NetEvent{15})
                             .write(NetEvent::DataReady)
                             .write(socket)
                             .take();
  win16::NetEventQueue& ring = *NetDriverInfo().eventQueue;
  // The tail is smaller than the head, so reading starts at 100, follows the Wrap record to the
  // start and ends after the second part.
  ring = {.head = 100, .tail = static_cast<int16_t>(afterWrap.size())};
  std::ranges::copy(beforeWrap, ring.records.begin() + ring.head);
  std::ranges::copy(afterWrap, ring.records.begin());

  // A look for new connections walks the same records and takes none.
  EXPECT_FALSE(RingHoldsNewConnection());
  EXPECT_EQ(ring.head, 100);
  DrainEventRing();
  EXPECT_EQ(reads, 2);
  EXPECT_THAT(log(), HasSubstr("Network driver event queue overflow\n"
                               "Unknown event in network driver event queue: 15\nEvent queue flushed. Events lost\n"));
  NetDrvClose(socket);
}

}  // namespace
}  // namespace quorix
