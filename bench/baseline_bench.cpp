// What the machine does without a server in between. bench/run sets the server's rates against these.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Times plain memory work and loopback TCP as reference rates. Two loops fill and move a 500 by
// 500 square of 32-bit pixels inside a larger buffer. Two more send data through a Peer, which
// owns both the connection and the thread at its far end. Real time is what counts for the socket
// loops, since part of their work is done by that thread.
constexpr size_t kScreenWidth = 1280, kScreenHeight = 800, kSide = 500;

void Fill500(benchmark::State& state) {
  std::vector<uint32_t> screen(kScreenWidth * kScreenHeight);
  uint32_t pixel = 0x123456;
  for (auto _ : state) {
    for (size_t y = 0; y < kSide; ++y) std::fill_n(&screen[y * kScreenWidth + 3], kSide, pixel);
    benchmark::DoNotOptimize(++pixel);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Fill500)->UseRealTime();

void Move500(benchmark::State& state) {
  std::vector<uint32_t> screen(kScreenWidth * kScreenHeight);
  for (auto _ : state) {
    for (size_t y = 0; y < kSide; ++y) {
      // Each line comes from 90 lines further down, so going from top to bottom reads a line
      // before it is overwritten.
      std::memmove(&screen[y * kScreenWidth + 3], &screen[(y + 90) * kScreenWidth + 93], kSide * sizeof(uint32_t));
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Move500)->UseRealTime();

// A loopback connection whose far end waits in poll, reads what has come, and sends back `answer` bytes.
class Peer {
 public:
  explicit Peer(size_t answer) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* name = reinterpret_cast<sockaddr*>(&address);
    // The address holds port 0, so bind picks a free port and getsockname writes it back for
    // connect to use. The connection completes in the listen queue, which lets one thread connect
    // first and accept afterwards.
    if (bind(listener, name, size) || listen(listener, 1) || getsockname(listener, name, &size) ||
        connect(near_, name, size))
      std::abort();
    const int far = accept(listener, nullptr, nullptr), on = 1;
    close(listener);
    // Without this, small messages could be held back to be merged, and Echo would time that wait.
    for (const int end : {near_, far}) setsockopt(end, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    thread_ = std::jthread([far, answer] {
      std::vector<char> buffer(128 * 1024);
      while (Receive(far, buffer)) {
        if (answer) send(far, buffer.data(), answer, 0);
      }
      close(far);
    });
  }
  // Closing the near end makes the far recv fail or return 0, which ends the thread's loop. The
  // thread member is joined after this body, so the close has to come first.
  ~Peer() { close(near_); }

  void write(const std::vector<char>& bytes) const { send(near_, bytes.data(), bytes.size(), 0); }
  void read(std::vector<char>& bytes) const { Receive(near_, bytes); }

 private:
  // Takes whatever one recv gives, which may be only part of a message. False means end of stream
  // or an error.
  static bool Receive(int end, std::vector<char>& buffer) {
    pollfd watch{end, POLLIN};
    return poll(&watch, 1, -1) > 0 && recv(end, buffer.data(), buffer.size(), 0) > 0;
  }

  int near_ = socket(AF_INET, SOCK_STREAM, 0);
  std::jthread thread_;
};

void Stream500(benchmark::State& state) {
  const Peer peer(0);
  const std::vector<char> image(kSide * kSide * sizeof(uint32_t));
  // Each round sends 500 * 500 * 4 = 1,000,000 bytes. send returns once the kernel has taken them,
  // so over many rounds the reader's pace limits the rate.
  for (auto _ : state) peer.write(image);
}
BENCHMARK(Stream500)->UseRealTime();

void Echo(benchmark::State& state) {
  const std::vector<char> request(8);
  std::vector<char> reply(32);
  const Peer peer(reply.size());
  for (auto _ : state) {
    peer.write(request);
    peer.read(reply);
  }
}
BENCHMARK(Echo)->UseRealTime();

}  // namespace
