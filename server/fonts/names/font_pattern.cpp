#include "server/fonts/names/font_pattern.h"

#include <initializer_list>

namespace quorix {
namespace {

constexpr std::array kSizeFields{kPixelSizeField, kPointSizeField, kAverageWidthField};

bool BothAmong(std::string_view a, std::string_view b, std::initializer_list<std::string_view> words) {
  const auto among = [words](std::string_view text) {
    return std::ranges::any_of(words, [text](std::string_view word) { return win16::EqualsIgnoringCase(text, word); });
  };
  return among(a) && among(b);
}

bool IsScalableName(const NameFields& name) {
  return name.count == kXlfdFieldCount &&
         std::ranges::all_of(kSizeFields, [&name](size_t field) { return name[field] == "0"; });
}

}  // namespace

NameFields::NameFields(std::string_view name) {
  for (size_t start = 0; start <= name.size(); ++count) {
    const size_t end = std::min(name.find('-', start), name.size());
    if (count < fields.size()) fields[count] = name.substr(start, end - start);
    start = end + 1;
  }
}

FontPattern::FontPattern(std::string_view pattern, ScalableNames scalable)
    : text_(pattern),
      fields_(pattern),
      scalable_((scalable != ScalableNames::Never && fields_.count == kXlfdFieldCount) ||
                (scalable == ScalableNames::ForFullNamesAndStar && pattern == "*")) {}

bool FontPattern::matches(std::string_view name) const {
  const NameFields candidate(name);
  if (!scalable_ && IsScalableName(candidate)) return false;
  if (win16::MatchWildcards(text_, name)) return true;
  return fields_.count <= candidate.count && candidate.count <= kXlfdFieldCount && fieldsMatch(candidate);
}

// As MatchWildcards, a field at a time: a pattern field that ends in '*' may take further fields with it.
bool FontPattern::fieldsMatch(const NameFields& candidate) const {
  size_t p = 0, c = 0;
  size_t afterStar = 0, starEnd = 0;
  while (c < candidate.count) {
    if (p < fields_.count && fieldMatches(fields_[p], candidate[c], c)) {
      ++c;
      if (fields_[p++].ends_with('*')) {
        afterStar = p;
        starEnd = c;
      }
    } else if (afterStar != 0) {
      p = afterStar;
      c = ++starEnd;
    } else {
      return false;
    }
  }
  return p == fields_.count;
}

bool FontPattern::fieldMatches(std::string_view wanted, std::string_view value, size_t field) const {
  if (win16::MatchWildcards(wanted, value)) return true;
  if (field == kSlantField) return BothAmong(wanted, value, {"i", "o"});
  if (field == kSpacingField) return BothAmong(wanted, value, {"c", "m"});
  if (field == kRegistryField) return BothAmong(wanted, value, {"ansi", "iso8859", "is08859"});
  return scalable_ && value == "0" && std::ranges::count(kSizeFields, field) != 0;
}

}  // namespace quorix
