#include "tests/platform/net/driver_fixture.h"

#include "platform/kernel/event_loop.h"

namespace win16 {

void NetDriver::SetUp() {
  ASSERT_TRUE(library);
  GetProcAddress<int(NetParamBlock*)>(library.get(), kNetSetupEntryName)(&block);
  ring = reinterpret_cast<NetDriverBlock*>(block.result)->eventQueue;
  PlatformOptions().ports[kXPort] = xPort;
}

void NetDriver::TearDown() {
  if (library) call(NetEntry::Stop);
}

int NetDriver::start(HWND window) {
  HostRecord local;
  NetText line{}, table{};
  return call(NetEntry::Start, {.count = window.value, .buffer = &local, .buffer2 = &line, .buffer3 = &table});
}

int NetDriver::call(NetEntry entry, const NetParamBlock& values) {
  block = values;
  return GetProcAddress<int()>(library.get(), kNetEntryNames[static_cast<size_t>(entry)])();
}

int NetDriver::transfer(NetEntry entry, int socket, Bytes bytes) {
  return call(entry, {.count = static_cast<int32_t>(bytes.size()),
                      .buffer = const_cast<uint8_t*>(bytes.data()),
                      .socket = static_cast<int16_t>(socket)});
}

std::string NetDriver::read(int socket, size_t most) {
  std::string text(most, '\0');
  text.resize(std::max(transfer(NetEntry::Read, socket, AsBytes(text)), 0));
  return text;
}

std::string NetDriver::messages() {
  std::string all;
  NetText text{};
  while (call(NetEntry::GetLastError, {.buffer = &text, .socket = kAnySocket}) == 1) all += text.data();
  return all;
}

int NetDriver::open(std::string name, int port, int highestLocalPort, int lowestLocalPort) {
  IpAddress address{};
  const int outcome = call(NetEntry::InitConnection, {.buffer = name.data(), .buffer2 = &address});
  const intptr_t host = block.result;
  if (outcome > 0) {
    EXPECT_EQ(nextEvent(), (Event{NetEvent::LookupDone, outcome}));
  }
  return call(NetEntry::Open, {.count = port,
                               .extra1 = highestLocalPort,
                               .extra2 = lowestLocalPort,
                               .buffer = reinterpret_cast<void*>(host),
                               .buffer2 = name.data()});
}

NetDriver::Event NetDriver::nextEvent() {
  while (!call(NetEntry::Events)) PollDescriptors(std::nullopt);
  ByteReader reader(ring->records);
  reader.seek(ring->head);
  const Event event{*reader.read<NetEvent>(), *reader.read<int16_t>()};
  if (event.type == NetEvent::Accepted) reader.skip(sizeof(int16_t));
  if (event.type >= NetEvent::LookupDone) lookedUp = *reader.read<IpAddress>();
  ring->head = static_cast<int16_t>(reader.position());
  return event;
}

bool NetDriver::quiet() {
  PollDescriptors(0);
  return !call(NetEntry::Events);
}

TestSocket NetDriver::connectPeer(IpAddress from) {
  TestSocket peer(SOCK_STREAM, from);
  peer.connectTo(xPort);
  return peer;
}

std::pair<TestSocket, int> NetDriver::acceptPeer(IpAddress from) {
  TestSocket peer = connectPeer(from);
  const Event event = nextEvent();
  EXPECT_EQ(event.type, NetEvent::Accepted);
  return {std::move(peer), event.subject};
}

}  // namespace win16
