#include "platform/dde/control_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <system_error>

#include "platform/dde/control_protocol.h"
#include "platform/dde/ddeml.h"
#include "platform/dde/guest_windows.h"
#include "platform/kernel/event_loop.h"
#include "platform/user/messages.h"
#include "platform/user/windows.h"

namespace win16 {
namespace {

constexpr size_t kMaxCallers = 32;

ControlAnswer Perform(const PokeRequest& request) {
  const DdeInstanceId client = DdeInitialize([](const DdeTransaction&) { return 0u; }, APPCMD_FILTERINITS);
  const HSZ service = DdeCreateStringHandle(client, request.service);
  const HSZ topic = DdeCreateStringHandle(client, request.topic);
  const HSZ item = DdeCreateStringHandle(client, request.item);
  ControlAnswer answer = ControlAnswer::NoRecipient;
  if (const HCONV conversation = DdeConnect(client, service, topic)) {
    answer = item && DdePoke(conversation, item, AsBytes(request.data)) ? ControlAnswer::Done : ControlAnswer::Refused;
  }
  for (const HSZ string : {service, topic, item}) DdeFreeStringHandle(client, string);
  DdeUninitialize(client);
  return answer;
}

// Many messages carry a pointer, which another process must not be able to make up.
bool MayComeFromOutside(UINT message) {
  constexpr UINT kPlainMessages[] = {WM_NULL,       WM_CLOSE,   WM_QUERYENDSESSION, WM_QUIT,
                                     WM_ENDSESSION, WM_COMMAND, WM_SYSCOMMAND,      WM_SYSCOLORCHANGE};
  return message >= WM_USER || std::ranges::count(kPlainMessages, message) > 0;
}

ControlAnswer Perform(const PostRequest& request) {
  if (!MayComeFromOutside(request.message)) return ControlAnswer::Refused;
  HWND target;
  EnumWindows([&](HWND window) {
    if (GetClassName(window) == request.windowClass) target = window;
    return !target;
  });
  if (!target) return ControlAnswer::NoRecipient;
  const bool posted = PostMessage(target, request.message, request.wParam, request.lParam);
  return posted ? ControlAnswer::Done : ControlAnswer::Refused;
}

ControlAnswer Perform(const ControlRequest& request, const std::shared_ptr<Descriptor>& caller) {
  if (const auto* poke = std::get_if<PokeRequest>(&request)) return Perform(*poke);
  if (const auto* post = std::get_if<PostRequest>(&request)) return Perform(*post);
  return OpenGuestWindow(std::get<WindowRequest>(request).title, caller) ? ControlAnswer::Done : ControlAnswer::Refused;
}

void Serve(const std::shared_ptr<Descriptor>& caller) {
  std::array<uint8_t, kMaxControlRequest> packet;
  const ssize_t size = recv(caller->get(), packet.data(), packet.size(), 0);
  if (size <= 0) return;
  const auto request = DecodeControlRequest(Bytes(packet).first(size));
  const ControlAnswer answer = request ? Perform(*request, caller) : ControlAnswer::Malformed;
  send(caller->get(), &answer, sizeof answer, MSG_NOSIGNAL);
}

Descriptor Listen(const std::filesystem::path& home) {
  if (ConnectControlSocket(home)) {
    throw std::system_error(EADDRINUSE, std::generic_category(), "another server is running in " + home.string());
  }
  const std::filesystem::path path = ControlSocketPath(home);
  unlink(path.c_str());
  Descriptor listener = BindControlSocket(home);
  if (!listener || chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || listen(listener.get(), SOMAXCONN) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot listen on " + path.string());
  }
  return listener;
}

// Callers whose request has arrived. Descriptors are also polled at moments when no callback may run, so they wait here
// for a timer, which only the message pump runs.
std::list<Descriptor> readyCallers;

void ServeReadyCaller(HWND, UINT, UINT timer, uint32_t) {
  KillTimer({}, timer);
  if (readyCallers.empty()) return;
  const auto caller = std::make_shared<Descriptor>(std::move(readyCallers.front()));
  readyCallers.pop_front();
  Serve(caller);
}

}  // namespace

class ControlSocket::Server {
 public:
  explicit Server(const std::filesystem::path& home)
      : path_(std::filesystem::absolute(ControlSocketPath(home))), listener_(Listen(home)) {}

  ~Server() {
    readyCallers.clear();
    unlink(path_.c_str());
  }

 private:
  struct SilentCaller {
    Descriptor socket;
    std::optional<DescriptorWatch> watch;
  };

  void admitCaller() {
    Descriptor socket(accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!socket || !PeerIsOurUser(socket) || readyCallers.size() >= kMaxCallers) return;
    if (silentCallers_.size() == kMaxCallers) silentCallers_.pop_front();
    const auto caller = silentCallers_.emplace(silentCallers_.end());
    caller->socket = std::move(socket);
    caller->watch.emplace(caller->socket.get(), [this, caller] { callerSpoke(caller); });
  }

  void callerSpoke(std::list<SilentCaller>::iterator caller) {
    readyCallers.push_back(std::move(caller->socket));
    silentCallers_.erase(caller);
    SetTimer({}, 0, 0, ServeReadyCaller);
  }

  std::filesystem::path path_;
  Descriptor listener_;
  std::list<SilentCaller> silentCallers_;
  DescriptorWatch watch_{listener_.get(), [this] { admitCaller(); }};
};

ControlSocket::ControlSocket(const std::filesystem::path& home) : server_(std::make_unique<Server>(home)) {}

ControlSocket::~ControlSocket() = default;

}  // namespace win16
