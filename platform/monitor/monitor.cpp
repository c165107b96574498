/*
 * Serves the desktop to RFB viewers over loopback TCP, driven by callbacks from the event loop. A
 * socket's watch feeds a viewer's bytes to its RfbSession, which acts on the desktop through the
 * shared DesktopConsole. In the other direction, the poll hook runs before the loop sleeps, drops
 * viewers that have gone, and passes screen damage to the sessions when the UpdatePacer allows it.
 * The pacer is told of user input and of the processor time that updates cost.
 */
#include "platform/monitor/monitor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <list>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/gdi/display.h"
#include "platform/kernel/descriptor.h"
#include "platform/kernel/event_loop.h"
#include "platform/kernel/files.h"
#include "platform/monitor/rfb_session.h"
#include "platform/monitor/update_pacer.h"

namespace win16 {
namespace {

using Clock = UpdatePacer::Clock;
using namespace std::chrono_literals;

// When this many are connected, admitViewer makes room only by dropping one that is not watching.
constexpr size_t kMaxViewers = 16;

// Joins the sessions to the one desktop. Keys and pointer moves are reported to the pacer before
// they are injected; pasted text is not.
class DesktopConsole final : public Console {
 public:
  explicit DesktopConsole(UpdatePacer& pacer) : pacer_(pacer) {}

  SIZE screenSize() const override { return DisplaySize(); }
  void readRow(POINT start, std::span<COLORREF> colors) const override { ReadDisplayRow(start, colors); }
  const PointerShape& pointerShape() const override { return CurrentPointerShape(); }
  void paste(std::string_view text) override { InjectClipboardText(text); }

  void key(uint32_t keysym, bool down) override {
    pacer_.userActed(Clock::now());
    InjectKey(keysym, down);
  }

  void pointer(POINT position, PointerButtons buttons) override {
    pacer_.userActed(Clock::now());
    InjectPointer(position, buttons);
  }

 private:
  UpdatePacer& pacer_;
};

// Time during which other processes had the processor is not what the work cost.
std::chrono::nanoseconds ThreadTime() {
  timespec time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

template <class Work>
void Charge(UpdatePacer& pacer, Work work) {
  const auto start = ThreadTime();
  work();
  pacer.charge(ThreadTime() - start);
}

// One connection. The watch's callback holds `this`, so a Viewer must stay at its address. The
// watch is declared after the socket, so it goes before the socket closes.
class Viewer {
 public:
  Viewer(Descriptor socket, Console& console, const std::string& password, UpdatePacer& pacer)
      : session(console, password, RandomVncChallenge()),
        socket_(std::move(socket)),
        watch_(socket_.get(), [this, &pacer] {
          receive();
          Charge(pacer, [this] { send(); });
        }) {
    // In RFB the server speaks first, so pending output goes out without waiting for the viewer.
    send();
  }

  bool gone() const { return hungUp_ || session.ended(); }

  void send() {
    if (const Bytes output = session.output(); !output.empty()) {
      // The socket may take only part of the output; the session is told how much went.
      // MSG_NOSIGNAL turns a closed connection into an error instead of SIGPIPE.
      const ssize_t count = ::send(socket_.get(), output.data(), output.size(), MSG_NOSIGNAL);
      if (count > 0) session.sent(count);
      if (count < 0 && !WouldBlock()) hungUp_ = true;
    }
    // Asks for writability only while output is left. A socket with room is nearly always
    // writable, and the poll would return again and again.
    watch_.want(true, !session.output().empty());
  }

  RfbSession session;

 private:
  // One helping for each poll, so that a flood cannot starve the server.
  void receive() {
    std::array<uint8_t, 4096> buffer;
    const ssize_t count = recv(socket_.get(), buffer.data(), buffer.size(), 0);
    if (count > 0) return session.receive(Bytes(buffer).first(count));
    // A count of 0 means that the other side has closed. The viewer is only marked here, since
    // this runs inside its own watch; beforePoll removes it.
    if (count == 0 || !WouldBlock()) hungUp_ = true;
  }

  Descriptor socket_;
  DescriptorWatch watch_;
  bool hungUp_ = false;
};

[[noreturn]] void Fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

// Binding to the loopback address keeps other machines from connecting directly. SO_REUSEADDR lets
// a restart bind while old connections on the port are still winding down.
Descriptor ListenOnLoopback(uint16_t port) {
  Descriptor listener(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  EnableSocketOption(listener, SOL_SOCKET, SO_REUSEADDR);
  const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  if (bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener.get(), SOMAXCONN) != 0) {
    Fail("the monitor cannot listen on port " + std::to_string(port) + " (choose another with --display)");
  }
  return listener;
}

void PublishPassword(const std::filesystem::path& file, const std::string& password) {
  // A file that was already there would pass on its mode.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  if (!ReplaceFile(file, AsBytes(password + '\n'))) Fail("cannot write " + file.string());
}

// The password of the last start, so that a bookmarked address still works; the owner may also have written one.
std::optional<std::string> KeptPassword(const std::filesystem::path& file) {
  const auto text = ReadFile(file);
  if (!text) return std::nullopt;
  // Only the first line counts, without white space at its end: "abc \r\n" gives "abc".
  std::string password = text->substr(0, text->find('\n'));
  while (!password.empty() && std::isspace(static_cast<unsigned char>(password.back()))) password.pop_back();
  // A blank first line counts as no password, so MonitorPassword makes a new one.
  if (password.empty()) return std::nullopt;
  std::error_code error;
  // The file may have been written with a wider mode. If that cannot be narrowed, the start fails.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
  if (error) Fail("cannot make " + file.string() + " private");
  return password;
}

std::string MonitorPassword(const std::filesystem::path& home) {
  const std::filesystem::path file = home / "monitor.password";
  if (auto kept = KeptPassword(file)) return *std::move(kept);
  std::string password = RandomVncPassword();
  PublishPassword(file, password);
  return password;
}

}  // namespace

class Monitor::Server {
 public:
  Server(uint16_t port, const std::filesystem::path& home)
      : listener_(ListenOnLoopback(port)), password_(MonitorPassword(home)) {
    // The callbacks hold `this`; Monitor keeps the Server behind a pointer, so its address does
    // not change.
    SetConsoleListener({
        .someoneIsWatching = [this] { return std::ranges::any_of(viewers_, IsWatching); },
        .pointerShapeChanged = [this] { tellAll(&RfbSession::pointerShapeChanged); },
        .beep = [this] { tellAll(&RfbSession::ringBell); },
        .clipboardTextChanged = [this](const std::string& text) { tellAll(&RfbSession::offerCutText, text); },
    });
  }

  // Runs before the members are destroyed, so no callback can reach viewers that no longer exist.
  ~Server() { SetConsoleListener({}); }

  // Asks the socket itself, which also gives the right answer if port 0 let the system choose.
  uint16_t port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
  }

 private:
  static bool IsWatching(const Viewer& viewer) { return viewer.session.watching() && !viewer.gone(); }

  // Calls one RfbSession method on each viewer's session. The details are passed by reference and
  // not moved, because several sessions may need them.
  template <class News, class... Details>
  void tellAll(News news, const Details&... details) {
    for (Viewer& viewer : viewers_) (viewer.session.*news)(details...);
  }

  void admitViewer() {
    Descriptor socket(accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    // The connection may have vanished before it was accepted.
    if (!socket) return;
    if (viewers_.size() == kMaxViewers) {
      // Strangers who connect and say nothing must not keep the owner out.
      const auto stranger = std::ranges::find_if_not(viewers_, IsWatching);
      if (stranger == viewers_.end()) return;
      viewers_.erase(stranger);
    }
    // Small updates leave at once instead of waiting to be joined with later ones.
    EnableSocketOption(socket, IPPROTO_TCP, TCP_NODELAY);
    viewers_.emplace_back(std::move(socket), console_, password_, pacer_);
  }

  // Damage alone is no work: it stays with the display until some viewer awaits an update.
  bool hasWork() const {
    return std::ranges::any_of(viewers_, [](const Viewer& viewer) {
      return viewer.session.hasNews() || (viewer.session.awaitsUpdate() && DisplayIsDamaged());
    });
  }

  // Gives the longest time that the poll may sleep, in milliseconds, or nothing when no limit is
  // needed here.
  std::optional<int> beforePoll() {
    // A viewer that leaves lets go of its keys, and the poll must not sleep on that input. The last to watch first ends
    // the menu or drag it left open, so that letting go of the button chooses no item and drops no window.
    if (std::ranges::any_of(viewers_, &Viewer::gone)) {
      const bool watched = std::ranges::any_of(viewers_, IsWatching);
      // The exchange reports the departure once, when watched_ falls from true to false.
      if (std::exchange(watched_, watched) && !watched) InjectUserLeft();
      viewers_.remove_if([](const Viewer& viewer) { return viewer.gone(); });
      return 0;
    }
    if (!watched_) watched_ = std::ranges::any_of(viewers_, IsWatching);
    if (!hasWork()) return std::nullopt;
    if (const auto wait = pacer_.nextUpdate() - Clock::now(); wait > 0ms) {
      // Rounds up: a wait of 0.4 ms becomes 1, where 0 would make the loop spin until the time
      // came.
      return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
    }
    pacer_.startUpdate(Clock::now());
    Charge(pacer_, [this] { updateViewers(); });
    return std::nullopt;
  }

  void updateViewers() {
    // Taken damage goes to each session, including those that await no update now, because it is
    // handed out just once.
    for (const RECT& area : TakeDisplayDamage()) tellAll(&RfbSession::screenChanged, area);
    for (Viewer& viewer : viewers_) {
      viewer.session.writeNews();
      viewer.send();
    }
  }

  // The listener comes first, so that a start on a port already taken leaves the password file alone.
  Descriptor listener_;
  const std::string password_;
  UpdatePacer pacer_;
  DesktopConsole console_{pacer_};
  // A list keeps the other viewers in place when one is added or removed, as their callbacks
  // require.
  std::list<Viewer> viewers_;
  bool watched_ = false;  // Some viewer has watched since the last one left.
  // The watch and the hook come last, so that what their callbacks use is built before them and
  // destroyed after them.
  DescriptorWatch watch_{listener_.get(), [this] { admitViewer(); }};
  PollHook hook_{[this] { return beforePoll(); }};
};

Monitor::Monitor(uint16_t port, const std::filesystem::path& home) : server_(std::make_unique<Server>(port, home)) {}

// Defined here because destroying the pointer needs the complete Server type.
Monitor::~Monitor() = default;

uint16_t Monitor::port() const { return server_->port(); }

}  // namespace win16
