// The form in which the application list stores a password. It hides the password from a glance, no more: anyone who
// can read the file can undo it, which is why the file is its owner's alone.

#ifndef QUORIX_FRONTEND_STARTER_PASSWORD_SCRAMBLER_H
#define QUORIX_FRONTEND_STARTER_PASSWORD_SCRAMBLER_H

#include <optional>
#include <string>
#include <string_view>

namespace quorix {

inline constexpr size_t kScrambledLength = 24;

// Letters, digits, '-' and '_', different each time. Nothing for a password that is too long.
std::optional<std::string> ScramblePassword(std::string_view password);

// Empty for a text that is not of the stored form.
std::string UnscramblePassword(std::string_view text);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_STARTER_PASSWORD_SCRAMBLER_H
