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

// The prompt is modal, so while nobody is watching it is put off until somebody is, and the server goes on. A later
// question cancels one that has been put off. `onAnswer` gets nothing for a cancel.
using PasswordCallback = std::function<void(std::optional<std::string> password)>;
void AskPassword(PasswordCallback onAnswer);

void ShowStarterError(win16::HWND owner, std::string_view text);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_STARTER_SESSION_WINDOWS_H
