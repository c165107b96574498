#include "platform/dde/guest_windows.h"

#include <sys/socket.h>

#include <map>

#include "platform/dde/control_protocol.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/event_loop.h"
#include "platform/user/look.h"
#include "platform/user/user.h"

namespace win16 {
namespace {

constexpr std::string_view kClassName = "#guest";
constexpr std::string_view kNotice = "This program is already running.";
constexpr size_t kMaxGuests = 16;
constexpr SIZE kWindowSize{340, 90};

class Guest {
 public:
  Guest(HWND window, std::shared_ptr<Descriptor> owner)
      : window_(window), owner_(std::move(owner)), watch_(owner_->get(), [this] { ownerLeft(); }) {}

  // A guest that does not read loses messages, as with a full queue.
  void pass(UINT message, WPARAM wParam, LPARAM lParam) const {
    const std::vector<uint8_t> packet = EncodeControlRequest(PostRequest{
        .message = static_cast<uint16_t>(message), .wParam = wParam, .lParam = static_cast<int32_t>(lParam)});
    send(owner_->get(), packet.data(), packet.size(), MSG_NOSIGNAL);
  }

 private:
  // A guest has nothing to say after its request. No window procedure may run inside a poll, hence the post.
  void ownerLeft() {
    if (PostMessage(window_, WM_CLOSE)) watch_.want(false, false);
  }

  HWND window_;
  std::shared_ptr<Descriptor> owner_;
  DescriptorWatch watch_;
};

std::map<HWND, Guest> guests;

void Paint(HWND window) {
  const Painting paint(window);
  const RECT client = GetClientRect(window);
  FillColor(paint.hdc(), client, COLOR_BTNFACE);
  SelectObject(paint.hdc(), DesktopFont());
  const SIZE text = LabelSize(paint.hdc(), kNotice);
  DrawPlainText(paint.hdc(), {(client.right - text.cx) / 2, (client.bottom - text.cy) / 2}, kNotice, COLOR_BTNTEXT);
}

LRESULT GuestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) Paint(window);
  if (message == WM_DESTROY) guests.erase(window);
  if (message >= WM_USER && guests.contains(window)) guests.at(window).pass(message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

bool OpenGuestWindow(std::string_view title, std::shared_ptr<Descriptor> owner) {
  if (guests.size() == kMaxGuests) return false;
  RegisterClass({.lpfnWndProc = GuestProcedure, .hCursor = LoadCursor(IDC_ARROW), .lpszClassName = kClassName});
  const HWND window = CreateWindow({.className = kClassName, .title = title, .style = WS_SYSMENU, .size = kWindowSize});
  return window && guests.try_emplace(window, window, std::move(owner)).second;
}

}  // namespace win16
