// How much of its rate drawing keeps while a viewer takes every update it can get. See the counter "kept".

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/descriptor.h"
#include "platform/kernel/files.h"
#include "platform/monitor/monitor.h"
#include "platform/monitor/rfb_wire.h"
#include "platform/monitor/vnc_authentication.h"
#include "platform/user/user.h"
#include "tests/platform/temporary_folder.h"

namespace win16 {
namespace {

// Compares drawing speed with and without a viewer. Each round makes a monitor, draws for a second
// with nobody connected, then starts Watch on its own thread and draws for another second. The
// viewer goes through the RFB handshake over loopback and asks for a new update after each read.
// The two variants differ only in the encoding it asks for.
constexpr int kWidth = 1280, kHeight = 800;

// Reads and discards until the monitor hangs up.
void Watch(uint16_t port, const std::string& password, rfb::Encoding encoding, size_t& received) {
  const Descriptor link(socket(AF_INET, SOCK_STREAM, 0));
  const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  if (connect(link.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
  const auto say = [&](const ByteWriter& out) { send(link.get(), out.bytes().data(), out.size(), MSG_NOSIGNAL); };
  const auto message = [](rfb::ViewerMessage type) { return ByteWriter(std::endian::big).write(type); };

  std::vector<uint8_t> buffer(4 << 20);
  VncChallenge challenge;
  say(ByteWriter().list(rfb::kVersion).write(rfb::kVncAuthentication));
  // With one security type on offer, two bytes follow the version: the count and the type. The
  // challenge comes straight after, so reading a different number here would shift it.
  recv(link.get(), buffer.data(), rfb::kVersion.size() + 2, MSG_WAITALL);
  recv(link.get(), challenge.data(), challenge.size(), MSG_WAITALL);
  // The zero byte is the shared flag of the client's initialisation message.
  say(ByteWriter().list(VncResponse(challenge, password)).zeros(1));
  say(message(rfb::ViewerMessage::SetEncodings).zeros(1).write(uint16_t{1}).write(encoding));
  // Any data prompts a request, even part of an update, so requests can run ahead of complete
  // updates. The rest of the handshake is read here too, so it prompts the first request and
  // counts as received. The flag true asks for changes only.
  for (ssize_t count = 0; (count = recv(link.get(), buffer.data(), buffer.size(), 0)) > 0; received += count) {
    say(message(rfb::ViewerMessage::UpdateRequest).write(true).write(rfb::Rectangle{0, 0, kWidth, kHeight}));
  }
}

// Scatters boxes and text over the whole screen for a second, pumping as the dispatcher does.
double DrawingsInASecond() {
  const Owned screen(CreateDC("DISPLAY"));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  int count = 0;
  for (; std::chrono::steady_clock::now() < end; ++count) {
    // 37 shares no factor with 1280, so x visits every column before it repeats, while y moves on
    // every seventh drawing. Drawing 100 lands at x = 3700 % 1280 = 1140 and y = 14 * 53 = 742.
    const int x = count % kWidth * 37 % kWidth, y = count / 7 % kHeight * 53 % kHeight;
    PatBlt(screen, x, y, 100, 100, count % 2 ? WHITENESS : BLACKNESS);
    TextOut(screen, x, y, "The quick brown fox");
    if (const auto message = PeekMessage(PM_REMOVE)) DispatchMessage(*message);
  }
  return count;
}

void DrawWhileWatched(benchmark::State& state, rfb::Encoding encoding) {
  OpenDisplay(kWidth, kHeight, 24);
  OpenDesktop(KeyboardLayout::Us);
  const TemporaryFolder home;
  double alone = 0, watched = 0;
  size_t received = 0;
  for ([[maybe_unused]] auto round : state) {
    // Declared before the monitor so that it is destroyed after it. The monitor's end closes the
    // connection, Watch returns, and the join can finish; in the other order the join would wait
    // on a live connection.
    std::jthread viewer;
    const Monitor monitor(0, home.path());
    // The monitor already exists here, so the ratio shows the cost of the viewer and not of the
    // monitor itself.
    alone += DrawingsInASecond();
    viewer = std::jthread(Watch, monitor.port(), ReadFile(home.path() / "monitor.password").value(), encoding,
                          std::ref(received));
    watched += DrawingsInASecond();
  }
  state.counters["kept"] = watched / alone;
  // Safe to read without a lock, because each round has joined its viewer thread by now.
  state.counters["bytes_sent"] = static_cast<double>(received);
}

BENCHMARK_CAPTURE(DrawWhileWatched, raw, rfb::Encoding::Raw)->Iterations(5);
BENCHMARK_CAPTURE(DrawWhileWatched, hextile, rfb::Encoding::Hextile)->Iterations(5);

}  // namespace
}  // namespace win16
