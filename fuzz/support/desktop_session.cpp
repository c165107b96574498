#include "fuzz/support/desktop_session.h"

#include <random>

#include "frontend/window_manager/local_wm.h"
#include "fuzz/support/core_requests.h"
#include "fuzz/support/image_requests.h"
#include "fuzz/support/live_server.h"
#include "fuzz/support/user.h"
#include "server/os/request_buffer.h"

namespace quorix::fuzz {
namespace {

constexpr int kMostSteps = 200;

class DesktopSession {
 public:
  DesktopSession(Emphasis emphasis, Bytes input) : emphasis_(emphasis), choices_(input) {}

  bool step() {
    listen();
    if (steps_++ == 0) return begin();
    if (furnishNewcomers()) return true;
    if (choices_.exhausted() || steps_ > kMostSteps) return end();
    act();
    return true;
  }

 private:
  struct Seat {
    std::optional<XClient> client;
    bool furnished = false;
  };

  bool begin() {
    const auto usual = emphasis_ == Emphasis::Core ? ManageMode::LocalUntilRemote : ManageMode::RemoteOnly;
    SetManageMode(choices_.among({usual, ManageMode::RemoteOnly, ManageMode::LocalOnly}));
    for (size_t seat = 0; seat < 2; ++seat) connect(seat);
    return true;
  }

  // One more step lets the server see the user go.
  bool end() {
    user_.leave();
    return !std::exchange(ended_, true);
  }

  void connect(size_t seat) { seats_[seat] = {XClient(seat % 2 ? std::endian::big : std::endian::little)}; }

  void listen() {
    for (Seat& seat : seats_) {
      if (seat.client && !seat.client->listen()) seat = {};
    }
  }

  bool furnishNewcomers() {
    bool any = false;
    for (Seat& seat : seats_) {
      if (!seat.client || !seat.client->admitted() || std::exchange(seat.furnished, true)) continue;
      Furnish(*seat.client, resources_);
      seat.client->flush();
      any = true;
    }
    return any;
  }

  void act() {
    const uint32_t action = choices_.below(32);
    if (action == 31) return changeCompany();
    if (action >= (emphasis_ == Emphasis::Core ? 23 : 30)) return user_.act(choices_);
    Seat& seat = seats_[choices_.among({0, 1, 0, 1, 2, 3})];
    if (!seat.furnished) return;
    const bool core = emphasis_ == Emphasis::Core ? action != 22 : action >= 26;
    if (core) {
      do SendCoreRequest(*seat.client, resources_, choices_);
      while (choices_.oneIn(8));
    } else {
      images_.send(*seat.client, choices_);
    }
    seat.client->flush();
  }

  void changeCompany() {
    const size_t index = choices_.below(seats_.size());
    Seat& seat = seats_[index];
    if (!seat.client) return connect(index);
    if (choices_.oneIn(2)) {
      constexpr uint16_t kLargest = kLargestRequest / 4;
      const uint8_t opcode = choices_.byte();
      seat.client->misframedRequest(opcode, choices_.among<uint16_t>({0, kLargest, kLargest + 1, kLargest + 2}));
      return seat.client->flush();
    }
    // It may leave requests behind that have not yet run.
    if (seat.furnished && choices_.oneIn(2)) SendCoreRequest(*seat.client, resources_, choices_);
    seat.client->flush();
    seat = {};
  }

  const Emphasis emphasis_;
  Choices choices_;
  std::array<Seat, 4> seats_;
  Resources resources_;
  ImageRequests images_{resources_};
  User user_;
  int steps_ = 0;
  bool ended_ = false;
};

}  // namespace

void PlayDesktopSession(int depth, Emphasis emphasis, Bytes input) {
  DesktopSession session(emphasis, input);
  RunOnLiveServer({depth}, [&] { return session.step(); });
}

}  // namespace quorix::fuzz

// Any bytes make a sensible session, and a run is slow, so fresh ones find more than small changes alone do.
extern "C" [[gnu::weak]] size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::mt19937 random(seed);
  if (random() % 3 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  const size_t kept = random() % 2 ? 0 : random() % (std::min(size, maxSize) + 1);
  std::generate(data + kept, data + maxSize, [&] { return random() % 8 ? random() : 0; });
  return maxSize;
}
