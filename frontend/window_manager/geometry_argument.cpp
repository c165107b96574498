/*
 * Finds the geometry in a client's command line and reports just the signs of its offsets; the
 * numbers are skipped, not kept. Malformed or missing geometry gives two false signs.
 */
#include "frontend/window_manager/geometry_argument.h"

#include <algorithm>

namespace quorix {
namespace {

constexpr size_t kLongestCommand = 256;

bool SkipOneOf(std::string_view& text, std::string_view characters) {
  if (text.empty() || characters.find(text[0]) == characters.npos) return false;
  text.remove_prefix(1);
  return true;
}

bool ParseGeometryNumber(std::string_view& text) {
  SkipOneOf(text, "+-");
  // With digits to the end the search returns npos, which min turns into the remaining length.
  const size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
  text.remove_prefix(digits);
  return digits > 0;
}

// [=][WIDTH][xHEIGHT][{+-}X{+-}Y]
GeometrySigns ParseGeometryString(std::string_view text) {
  SkipOneOf(text, "=");
  if (text.find_first_of("+-x") != 0 && !ParseGeometryNumber(text)) return {};
  if (SkipOneOf(text, "xX") && !ParseGeometryNumber(text)) return {};
  // The sign is read before it is skipped, so "-0" counts as negative: "80x24-0+5" gives true for
  // x and false for y.
  const bool xNegative = text.starts_with('-');
  if (!SkipOneOf(text, "+-") || !ParseGeometryNumber(text)) return {};
  return {xNegative, text.starts_with('-')};
}

std::string_view NextArgument(std::string_view& command) {
  const std::string_view argument = command.substr(0, command.find('\0'));
  command.remove_prefix(std::min(argument.size() + 1, command.size()));
  return argument;
}

}  // namespace

GeometrySigns ParseGeometryArg(std::string_view command) {
  for (command = command.substr(0, kLongestCommand); !command.empty();) {
    // Each call consumes an argument, so the second one reads what follows "-g...". If nothing
    // follows, it parses an empty text.
    if (NextArgument(command).starts_with("-g")) return ParseGeometryString(NextArgument(command));
  }
  return {};
}

}  // namespace quorix
