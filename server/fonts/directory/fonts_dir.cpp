#include "server/fonts/directory/fonts_dir.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>

#include "platform/kernel/files.h"
#include "platform/kernel/text.h"
#include "server/fonts/compiler/fon_writer.h"

namespace quorix {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<FontFileEntry>;

// When the scan last changed which files it lists, in seconds since 1970 (UTC). A fonts.dir written before this is
// written again; move it on with every such change.
constexpr int64_t kScanChanged = 1798605000;

struct DosTime {
  uint16_t date = 0, time = 0;
  friend auto operator<=>(const DosTime&, const DosTime&) = default;
};

struct Summary {
  uint16_t count = 0;
  uint32_t totalSize = 0;
  DosTime newest;
  friend bool operator==(const Summary&, const Summary&) = default;
};

DosTime ModificationTime(const fs::path& file) {
  constexpr int kFirstDosYear = 80;
  std::error_code error;
  const auto written = fs::last_write_time(file, error);
  if (error) return {};
  const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(written);
  const std::time_t seconds = std::chrono::file_clock::to_sys(wholeSeconds).time_since_epoch().count();
  const std::tm* local = std::localtime(&seconds);
  if (!local || local->tm_year < kFirstDosYear) return {};
  return {static_cast<uint16_t>((local->tm_year - kFirstDosYear) << 9 | (local->tm_mon + 1) << 5 | local->tm_mday),
          static_cast<uint16_t>(local->tm_hour << 11 | local->tm_min << 5 | local->tm_sec / 2)};
}

Summary Summarize(const std::vector<fs::path>& files) {
  Summary summary{.count = static_cast<uint16_t>(files.size())};
  for (const fs::path& file : files) {
    std::error_code ignored;
    summary.totalSize += static_cast<uint32_t>(fs::file_size(file, ignored));
    summary.newest = std::max(summary.newest, ModificationTime(file));
  }
  return summary;
}

std::vector<std::string_view> HeaderWords(std::string_view text) {
  return win16::SplitWords(text.substr(0, text.find('\n')), kSpacing);
}

bool WrittenSinceScanChanged(const fs::path& file) {
  std::error_code error;
  const auto written = fs::last_write_time(file, error);
  const auto changed = std::chrono::sys_seconds(std::chrono::seconds(kScanChanged));
  return !error && written >= std::chrono::file_clock::from_sys(changed);
}

bool HeaderMatches(std::string_view text, const Summary& summary) {
  const auto words = HeaderWords(text);
  if (words.size() != 4) return false;
  const auto shortAt = [&words](size_t index) { return static_cast<uint16_t>(win16::LeadingInteger(words[index])); };
  return summary ==
         Summary{shortAt(0), static_cast<uint32_t>(win16::LeadingInteger(words[1])), {shortAt(2), shortAt(3)}};
}

// The host's own font directories hold a file of the same name, with a lone count on its first line.
bool IsForeignFontsDir(std::string_view text) {
  const auto words = HeaderWords(text);
  return words.size() == 1 && words[0].find_first_not_of("0123456789") == std::string_view::npos;
}

// A compiled font has two lines: its LogFont name, then its X name.
std::optional<Entries> ParseFontsDir(std::string_view text) {
  Entries entries;
  const auto lines = win16::SplitLines(text);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = TrimSpacing(lines[i]);
    const std::string file(line.substr(0, line.find_first_of(kSpacing)));
    const std::string name(TrimSpacing(line.substr(file.size())));
    if (file.find_first_of("/\\") != std::string::npos) return std::nullopt;
    if (name.empty()) continue;
    const bool sameFile = !entries.empty() && win16::EqualsIgnoringCase(entries.back().file, file);
    if (sameFile && KindOfFontFile(file) == FontFileKind::Fon) {
      entries.back().xName = name;
    } else {
      entries.push_back({name, file});
    }
  }
  return entries;
}

// Nothing when the entries would not read back as they are: the format has no quoting, and loses case.
std::optional<std::string> FormatFontsDir(const Summary& summary, const Entries& entries) {
  std::string text = std::to_string(summary.count) + " " + std::to_string(summary.totalSize) + " " +
                     std::to_string(summary.newest.date) + " " + std::to_string(summary.newest.time) + "\n";
  std::set<std::string> files;
  for (const FontFileEntry& entry : entries) {
    if (entry.file.find_first_of(kSpacing) != std::string::npos) return std::nullopt;
    if (!files.insert(win16::ToLower(entry.file)).second) return std::nullopt;
    for (const std::string& name : {entry.name, entry.xName}) {
      if (name.find('\n') != std::string::npos || name != TrimSpacing(name)) return std::nullopt;
      if (!name.empty()) text += entry.file + "  " + name + "\n";
    }
  }
  return win16::ToLower(text);
}

}  // namespace

Entries ScanFontFiles(const fs::path& folder, bool internal) {
  Entries entries;
  for (const fs::path& file : ListFontFiles(folder)) {
    if (auto entry = IdentifyFontFile(file, internal)) entries.push_back(std::move(*entry));
  }
  return entries;
}

std::optional<Entries> LoadFontFileEntries(const fs::path& folder) {
  const std::vector<fs::path> files = ListFontFiles(folder);
  if (files.empty()) return Entries();
  const Summary summary = Summarize(files);
  const fs::path path = win16::ResolvePath("fonts.dir", folder);
  const auto text = win16::CanAccess(path, win16::FileAccess::Exists) ? win16::ReadFile(path) : std::string();
  if (!text) return std::nullopt;
  if (HeaderMatches(*text, summary) && ModificationTime(path) >= summary.newest && WrittenSinceScanChanged(path)) {
    if (auto entries = ParseFontsDir(*text)) return entries;
  }

  Entries entries = ScanFontFiles(folder, false);
  const auto fresh = FormatFontsDir(summary, entries);
  // Other users' servers must be able to read it, or they would lose the whole directory.
  if (fresh && !IsForeignFontsDir(*text)) ReplaceFontFolderFile(path, AsBytes(*fresh));
  return entries;
}

}  // namespace quorix
