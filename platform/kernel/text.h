// Small operations on Latin-1 text. Case means the letters a to z alone, whatever the locale.

#ifndef QUORIX_PLATFORM_KERNEL_TEXT_H
#define QUORIX_PLATFORM_KERNEL_TEXT_H

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

constexpr char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return ToLower(x) == ToLower(y); });
}
constexpr bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}
constexpr bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// Negative, 0 or positive as `a` sorts before, with or after `b`.
int CompareIgnoringCase(std::string_view a, std::string_view b);

// In the pattern '*' stands for any run of characters and '?' for any one. Case does not matter.
bool MatchWildcards(std::string_view pattern, std::string_view text);

// Without blanks and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

// The lines of a text without their LF or CR LF ends.
std::vector<std::string_view> SplitLines(std::string_view text);

// The non-empty runs between any of the separators.
std::vector<std::string_view> SplitWords(std::string_view text, std::string_view separators = " \t");

// Skips blanks, then takes a sign and digits. No digits give 0, and the value wraps in 32 bits.
int LeadingInteger(std::string_view text);

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_TEXT_H
