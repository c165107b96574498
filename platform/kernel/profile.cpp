/*
 * Reads and edits ini files as lists of views over the file's whole text. A call reads the file
 * afresh and lets Locate find the key or the spot for it. Reading then takes the value out of that
 * line, while writing changes, inserts or removes a line and replaces the file. The views point
 * into the text read and into strings built beside it, so those must outlive the list.
 */
#include "platform/kernel/profile.h"

#include <vector>

#include "platform/kernel/files.h"
#include "platform/kernel/text.h"

namespace win16 {
namespace {

using Lines = std::vector<std::string_view>;

// Text after the ']' is ignored. Without a ']' the count stays huge, so "[Fonts" still names the
// section Fonts.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimBlanks(line);
  if (!line.starts_with('[')) return std::nullopt;
  return TrimBlanks(line.substr(1, line.find(']') - 1));
}

bool SetsKey(std::string_view line, std::string_view key) {
  const size_t equals = line.find('=');
  return equals != std::string_view::npos && EqualsIgnoringCase(TrimBlanks(line.substr(0, equals)), key);
}

bool IsQuoted(std::string_view value) {
  return value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\'');
}

// Needs a line that SetsKey has accepted. Only one pair of quotes comes off, and blanks inside it
// survive.
std::string_view ValueOf(std::string_view line) {
  const std::string_view value = TrimBlanks(line.substr(line.find('=') + 1));
  return IsQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

// Where a key is in a file, or where it would go.
struct Place {
  std::optional<size_t> keyLine;
  std::optional<size_t> sectionEnd;  // Just after the section's last line that is not blank.
};

// The first match wins, even if the section comes in several pieces. A header counts as a line of
// its section, so a bare "[Fonts]" at index 4 gives a sectionEnd of 5.
Place Locate(const Lines& lines, std::string_view section, std::string_view key) {
  Place place;
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (const auto name = SectionName(lines[i])) {
      inside = EqualsIgnoringCase(*name, section);
    } else if (inside && SetsKey(lines[i], key)) {
      return {.keyLine = i};
    }
    if (inside && !TrimBlanks(lines[i]).empty()) place.sectionEnd = i + 1;
  }
  return place;
}

// Refuses names that would not read back: a ']' would end the header early and a '=' would end the
// key. With ';' refused as a first character, a line such as ";Size=3" cannot match a key.
bool ValidNames(std::string_view section, std::string_view key) {
  return !section.empty() && section.find_first_of("]\r\n") == std::string_view::npos && !key.empty() &&
         key.find_first_of("=\r\n") == std::string_view::npos && key.front() != '[' && key.front() != ';';
}

// Quotes protect what a reader would otherwise strip.
std::string KeyLine(std::string_view key, std::string_view value) {
  value = value.substr(0, value.find_first_of("\r\n"));
  // A value that already has quotes gets a second pair, because ValueOf takes one pair off.
  const std::string quote = IsQuoted(value) || TrimBlanks(value) != value ? "\"" : "";
  return std::string(key) + '=' + quote + std::string(value) + quote;
}

bool WriteLines(const std::filesystem::path& path, const Lines& lines, std::string_view lineEnd) {
  std::string text;
  for (const std::string_view line : lines) text.append(line).append(lineEnd);
  // A user's link to a file kept elsewhere stays a link.
  std::error_code error;
  const auto target = std::filesystem::canonical(path, error);
  return ReplaceFile(error ? path : target, AsBytes(text));
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    size_t bufferSize, std::string_view file) {
  if (section.empty() || bufferSize == 0) return {};
  const std::string text = ReadFile(ResolvePath(file, GetWindowsDirectory())).value_or("");
  const Lines lines = SplitLines(text);
  const Place place = ValidNames(section, key) ? Locate(lines, section, key) : Place{};
  // The fallback is cut in the same way as a value: a bufferSize of 4 turns "Courier" into "Cou".
  return std::string((place.keyLine ? ValueOf(lines[*place.keyLine]) : fallback).substr(0, bufferSize - 1));
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, std::string_view file) {
  const std::string value = GetPrivateProfileString(section, key, "", std::string::npos, file);
  return value.empty() ? fallback : LeadingInteger(value);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                               std::string_view file) {
  if (!ValidNames(section, key)) return false;
  const auto path = ResolvePath(file, GetWindowsDirectory());
  const auto existing = ReadFile(path);
  // Replacing a file that we could not read would lose what it holds.
  if (!existing && CanAccess(path, FileAccess::Exists)) return false;

  const std::string text = existing.value_or("");
  Lines lines = SplitLines(text);
  const Place place = Locate(lines, section, key);
  const std::string keyLine = KeyLine(key, value.value_or(""));
  const std::string sectionLine = '[' + std::string(section) + ']';
  if (!value) {
    // Removing a key that is not there succeeds and leaves the file untouched.
    if (!place.keyLine) return true;
    lines.erase(lines.begin() + static_cast<ptrdiff_t>(*place.keyLine));
  } else if (place.keyLine) {
    lines[*place.keyLine] = keyLine;
  } else if (place.sectionEnd) {
    lines.insert(lines.begin() + static_cast<ptrdiff_t>(*place.sectionEnd), keyLine);
  } else {
    // A blank line sets the new section apart, unless the file is empty or already ends with one.
    if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
    lines.insert(lines.end(), {sectionLine, keyLine});
  }
  // One CR LF anywhere in the old text gives CR LF to all lines; a new file gets LF.
  return WriteLines(path, lines, text.find("\r\n") == std::string::npos ? "\n" : "\r\n");
}

}  // namespace win16
