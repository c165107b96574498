/*
 * Reads the words of the line once from left to right, and each option takes its own numbers from
 * the same iterator. Fields that no option sets keep their defaults, and a later start-up option
 * replaces the action of an earlier one.
 */
#include "frontend/command_line.h"

#include "platform/kernel/text.h"

namespace quorix {

using namespace win16;

CommandLine ParseCommandLine(std::string_view line) {
  const auto tokens = SplitWords(line, " ");
  auto next = tokens.begin();
  // Falls back only when no words are left.
  const auto numberOr = [&](int fallback) { return next == tokens.end() ? fallback : LeadingInteger(*next++); };

  CommandLine options;
  while (next != tokens.end()) {
    const std::string_view token = *next++;
    if (token == kStartAppOption) {
      options.startupAction = StartupAction::StartApplication;
      options.startupAppId = numberOr(-1);
    } else if (token == "ZALT_SKW") {
      options.startupAction = StartupAction::SerialLogin;
      options.serialLoginValue = numberOr(-1);
      // Takes a second number: after "ZALT_SKW 5" the value is 5 and the block is 0.
      options.serialLoginBlock = {static_cast<uint16_t>(numberOr(0))};
    } else if (EqualsIgnoringCase(token, "-c")) {
      options.traceAtOnce = true;
    } else if (EqualsIgnoringCase(token, "-t")) {
      options.traceMenuEnabled = true;
    } else {
      break;
    }
  }
  return options;
}

}  // namespace quorix
