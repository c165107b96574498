/*
 * Splits each line into tokens and pairs them off in order, so four tokens on a line give two
 * aliases, while an odd last token must be the one known keyword.
 */
#include "server/fonts/directory/alias_file.h"

#include <utility>

#include "platform/kernel/text.h"

namespace quorix {
namespace {

std::vector<std::string> SplitTokens(std::string_view line) {
  std::vector<std::string> tokens;
  bool inToken = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (!quoted && (line[i] == ' ' || line[i] == '\t')) {
      inToken = false;
      continue;
    }
    // Starts a comment only between tokens, so a!b is one token.
    if (!inToken && line[i] == '!') break;
    if (!std::exchange(inToken, true)) tokens.emplace_back();
    if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] != '\\' || ++i < line.size()) {
      // A backslash adds the character after it as it stands; at the end of the line it adds
      // nothing.
      tokens.back() += line[i];
    }
  }
  return tokens;
}

}  // namespace

std::optional<AliasFile> ReadFontAliases(std::string_view text) {
  AliasFile file;
  for (const std::string_view line : win16::SplitLines(text)) {
    const std::vector<std::string> tokens = SplitTokens(line);
    for (size_t i = 0; i + 1 < tokens.size(); i += 2) file.aliases.push_back({tokens[i], tokens[i + 1]});
    if (tokens.size() % 2 == 0) continue;
    if (tokens.back() != "FILE_NAMES_ALIASES") return std::nullopt;
    file.fileNamesAreAliases = true;
  }
  return file;
}

}  // namespace quorix
