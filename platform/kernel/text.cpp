/*
 * Compares, matches, cuts up and converts text without asking the locale. Trimming and splitting
 * return views into the caller's text, which must outlive them, while the case conversions return
 * new strings.
 */
#include "platform/kernel/text.h"

#include <cstdint>

namespace win16 {

std::string ToUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToUpper(c);
  return result;
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToLower(c);
  return result;
}

// Comparing in lower case puts '_' before the letters; bytes above 127 sort after them.
int CompareIgnoringCase(std::string_view a, std::string_view b) { return ToLower(a).compare(ToLower(b)); }

// Going back to the latest '*' alone is enough, so no pattern takes more than quadratic time.
bool MatchWildcards(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0;
  // An afterStar of 0 means that no '*' has been met, since it is set after p has moved past one.
  size_t afterStar = 0, starEnd = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      afterStar = ++p;
      starEnd = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || ToLower(pattern[p]) == ToLower(text[t]))) {
      ++p;
      ++t;
    } else if (afterStar != 0) {
      // The latest '*' takes in one more character and matching resumes behind it. "*ab" on "aab"
      // fails at the second 'a' and then succeeds from there.
      p = afterStar;
      t = ++starEnd;
    } else {
      return false;
    }
  }
  return pattern.find_first_not_of('*', p) == std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    // The last line may lack its LF, and then size + 1 would overshoot. A final LF adds no empty
    // line.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string_view> SplitWords(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> words;
  for (size_t start = text.find_first_not_of(separators); start != std::string_view::npos;) {
    const size_t end = text.find_first_of(separators, start);
    words.push_back(text.substr(start, end - start));
    // After the last word `end` is npos, so this search finds nothing and ends the loop.
    start = text.find_first_not_of(separators, end);
  }
  return words;
}

int LeadingInteger(std::string_view text) {
  text = TrimBlanks(text);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  // Unsigned arithmetic keeps the wrap well defined: "4294967295" gives -1.
  return static_cast<int32_t>(negative ? 0 - value : value);
}

}  // namespace win16
