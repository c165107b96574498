/*
 * Turns the text of a colour file into a list held in memory and answers name lookups from it by
 * linear search. Loading and lookup put names through the same upper-casing and blank removal, so
 * the two must change together. Entries own their strings, so the loaded text may be freed
 * afterwards.
 */
#include "server/os/color_names.h"

#include <string>
#include <vector>

#include "platform/kernel/text.h"
#include "server/os/file_search.h"
#include "server/os/log.h"

namespace quorix {
namespace {

constexpr const char* kColorFile = "rgb.txt";
constexpr size_t kLongestStoredName = 59;
constexpr size_t kLongestAskedName = 63;

struct ColorNameRec {
  std::string name;
  wire::Rgb color;
};

std::vector<ColorNameRec> colorNames;

std::string UpperCaseWithout(std::string_view blanks, std::string_view text) {
  std::string result = win16::ToUpper(text);
  std::erase_if(result, [blanks](char c) { return blanks.find(c) != std::string_view::npos; });
  return result;
}

// Takes a number from the front of the line.
std::optional<uint16_t> TakeChannel(std::string_view& line) {
  line = win16::TrimBlanks(line);
  const size_t firstDigit = line.starts_with('-') || line.starts_with('+') ? 1 : 0;
  // A number that runs to the end of the line gives npos, which the minimum turns into the line's
  // length. A lone sign leaves no digits and counts as no number.
  const size_t end = std::min(line.find_first_not_of("0123456789", firstDigit), line.size());
  if (end == firstDigit) return std::nullopt;
  const auto value = static_cast<unsigned>(win16::LeadingInteger(line));
  line.remove_prefix(end);
  return wire::ScaledIntensity(value, 8);
}

}  // namespace

bool OsInitColors() {
  const auto path = SearchAccess(kColorFile, win16::FileAccess::Read);
  const auto text = path ? win16::ReadFile(*path) : std::nullopt;
  if (text) {
    LoadColorNames(*text);
  } else {
    // A failed read leaves the list from an earlier load in place.
    ErrorF("Cannot open RGB file: %s\n", path ? path->c_str() : kColorFile);
  }
  return text.has_value();
}

void LoadColorNames(std::string_view text) {
  colorNames.clear();
  for (std::string_view line : win16::SplitLines(text)) {
    if (win16::TrimBlanks(line).empty()) continue;
    const auto red = TakeChannel(line);
    if (!red) return;
    const auto green = TakeChannel(line);
    const auto blue = TakeChannel(line);
    if (!green || !blue) continue;
    // What follows the three numbers is the name: "255 250 250 ghost white" is stored as
    // GHOSTWHITE.
    colorNames.push_back({UpperCaseWithout(" \t", line).substr(0, kLongestStoredName), {*red, *green, *blue}});
  }
}

void FreeColorNames() { colorNames.clear(); }

std::optional<wire::Rgb> OsLookupColor(std::string_view name) {
  const std::string wanted = UpperCaseWithout(" ", name);
  if (wanted.size() > kLongestAskedName) return std::nullopt;
  // The stored name is the pattern, and the first match in file order wins, so a wildcard entry
  // hides later ones that it covers.
  for (const ColorNameRec& entry : colorNames) {
    if (win16::MatchWildcards(entry.name, wanted)) return entry.color;
  }
  return std::nullopt;
}

}  // namespace quorix
