// Matching font names against a client's name or pattern, without regard to case.
// Beyond the protocol's '*' and '?', some values of a field count as equal: italic and oblique, for one.

#ifndef QUORIX_SERVER_FONTS_NAMES_FONT_PATTERN_H
#define QUORIX_SERVER_FONTS_NAMES_FONT_PATTERN_H

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/kernel/text.h"

namespace quorix {

// The fields of an X logical font description. Field 0 is the empty text before the first dash.
enum XlfdField : size_t {
  kFoundryField = 1,
  kFamilyField,
  kWeightField,
  kSlantField,
  kSetWidthField,
  kAddStyleField,
  kPixelSizeField,
  kPointSizeField,
  kResolutionXField,
  kResolutionYField,
  kSpacingField,
  kAverageWidthField,
  kRegistryField,
  kEncodingField,
  kXlfdFieldCount,
};

// A view of a name, split at its dashes. Fields beyond its end are empty.
struct NameFields {
  explicit NameFields(std::string_view name);
  std::string_view operator[](size_t field) const { return fields[field]; }

  std::array<std::string_view, kXlfdFieldCount> fields;
  size_t count = 0;  // May be more than were kept.
};

// Whether a name with sizes of 0 stands for every size. Only a pattern with all fields, or a lone '*', can ask for it.
enum class ScalableNames { Never, ForFullNames, ForFullNamesAndStar };

// It views the pattern's text, which must outlive it.
class FontPattern {
 public:
  explicit FontPattern(std::string_view pattern, ScalableNames scalable = ScalableNames::Never);

  bool isScalable() const { return scalable_; }
  bool equals(std::string_view name) const { return win16::EqualsIgnoringCase(text_, name); }
  bool matches(std::string_view name) const;

  // The first entry of that very name, or null.
  template <class Entries, class NameOf>
  auto* findEqual(Entries& entries, NameOf nameOf) const {
    return find(entries, [&](const auto& entry) { return equals(std::invoke(nameOf, entry)); });
  }

  // The same, or else the first entry that matches.
  template <class Entries, class NameOf>
  auto* findBest(Entries& entries, NameOf nameOf) const {
    auto* equal = findEqual(entries, nameOf);
    return equal ? equal : find(entries, [&](const auto& entry) { return matches(std::invoke(nameOf, entry)); });
  }

 private:
  template <class Entries, class Test>
  static auto* find(Entries& entries, Test test) {
    const auto found = std::ranges::find_if(entries, test);
    return found == entries.end() ? nullptr : std::to_address(found);
  }

  bool fieldsMatch(const NameFields& candidate) const;
  bool fieldMatches(std::string_view wanted, std::string_view value, size_t field) const;

  std::string_view text_;
  NameFields fields_;
  bool scalable_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_NAMES_FONT_PATTERN_H
