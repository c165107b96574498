// What it takes to start an X application on another host, as the list stores it and the starter dialog asks for it.

#ifndef QUORIX_FRONTEND_STARTER_LAUNCH_H
#define QUORIX_FRONTEND_STARTER_LAUNCH_H

#include <cstddef>
#include <string>

namespace quorix {

// Both are numbered as the list file stores them and the dialog lists them.
enum class RshProtocolChoice { RshThenRexec, RexecThenRsh, RshOnly, RexecOnly };
enum class RshOutputMode { IfReceived, Always, Never };

inline constexpr size_t kMaxHostLength = 79, kMaxUserLength = 16, kMaxPasswordLength = 16, kMaxCommandLength = 599;

struct Launch {
  std::string host, user, password, command;
  RshProtocolChoice protocol = RshProtocolChoice::RshThenRexec;
  RshOutputMode output = RshOutputMode::IfReceived;
};

}  // namespace quorix

#endif  // QUORIX_FRONTEND_STARTER_LAUNCH_H
