// The windows through which a remote start speaks to the user: its output, the password prompt and the error box.

#ifndef QUORIX_FRONTEND_STARTER_SESSION_WINDOWS_H
#define QUORIX_FRONTEND_STARTER_SESSION_WINDOWS_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/user/messages.h"

namespace quorix {

// The window stays until the user closes it, which may be long after the start has ended; `onClosed` is told then.
win16::HWND OpenOutputWindow(std::function<void()> onClosed);
void AppendOutput(win16::HWND window, std::string_view text);
void ShowOutputStatus(win16::HWND window, std::string_view status);
bool IsOutputWindowMessage(const win16::MSG& message);

// Modal. Nothing when the user cancels.
std::optional<std::string> AskPassword();

void ShowStarterError(win16::HWND owner, std::string_view text);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_STARTER_SESSION_WINDOWS_H
