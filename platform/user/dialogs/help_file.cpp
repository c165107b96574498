/*
 * Reads a help file line by line: a heading opens a topic, and other lines are joined to the text
 * of the latest one.
 */
#include "platform/user/dialogs/help_file.h"

#include <charconv>
#include <optional>

#include "platform/kernel/text.h"

namespace win16 {
namespace {

// The number must follow the '@' at once and fit 32 bits. Otherwise the line counts as ordinary
// text.
std::optional<HelpTopic> ParseHeading(std::string_view line) {
  if (!line.starts_with('@')) return std::nullopt;
  uint32_t context = 0;
  const auto [rest, error] = std::from_chars(line.data() + 1, line.data() + line.size(), context);
  if (error != std::errc{}) return std::nullopt;
  return HelpTopic{context, std::string(TrimBlanks(line.substr(rest - line.data())))};
}

bool IsIndented(std::string_view line) { return line.starts_with(' ') || line.starts_with('\t'); }

std::string_view Joint(std::string_view previous, std::string_view line) {
  if (TrimBlanks(previous).empty()) return "\r\n\r\n";
  return IsIndented(line) || line.starts_with("- ") ? "\r\n" : " ";
}

}  // namespace

std::vector<HelpTopic> ParseHelpFile(std::string_view contents) {
  std::vector<HelpTopic> topics;
  std::string_view previous;
  for (const std::string_view line : SplitLines(contents)) {
    if (auto topic = ParseHeading(line)) {
      topics.push_back(std::move(*topic));
    } else if (!topics.empty() && !TrimBlanks(line).empty()) {
      std::string& text = topics.back().text;
      // A topic's first line gets no joint, so empty lines below a heading leave no gap.
      if (!text.empty()) text += Joint(previous, line);
      text += line;
    }
    // Empty lines are kept here too, which is how Joint sees a paragraph's end. Several in a row
    // still make one gap.
    previous = line;
  }
  return topics;
}

}  // namespace win16
