#include "server/fonts/directory/font_files.h"

#include <algorithm>
#include <map>

#include "platform/kernel/files.h"
#include "platform/kernel/text.h"
#include "server/fonts/compiler/bdf_reader.h"
#include "server/fonts/compiler/font_compiler.h"
#include "server/fonts/compiler/pcf_reader.h"
#include "server/os/log.h"

namespace quorix {
namespace {

namespace fs = std::filesystem;

std::optional<FontFileEntry> IdentifyFonFile(const fs::path& file, std::string bytes, bool internal) {
  const auto module = win16::NeModule::parse(std::move(bytes));
  const auto identity = module ? ReadFonIdentity(*module) : std::nullopt;
  // A sound module may just be some other program's font.
  if (!module) LogUnusableFont(file.string());
  if (!identity || identity->internal != internal) return std::nullopt;
  return FontFileEntry{identity->logFontName, file.filename().string(), identity->xName};
}

// A source that the reader refuses could never be opened either. The reader's own account of a BDF file is logged
// then, and only then, since a sound file's flaws are told when it is opened.
std::optional<std::string> CompileObstacleOf(FontFileKind kind, std::string_view bytes, const fs::path& file) {
  const auto quiet = [](std::string_view) {};
  const auto rec = kind == FontFileKind::Pcf ? ReadPcfFont(AsBytes(bytes)) : ReadBdfFont(bytes, {}, quiet);
  if (rec) return CompileObstacle(*rec);
  if (kind == FontFileKind::Bdf) ReadBdfFont(bytes, file.native(), LogCompilerText);
  return kind == FontFileKind::Pcf ? "it is not a sound PCF file" : "it is not a sound BDF file";
}

struct FileStamp {
  uintmax_t size;
  fs::file_time_type written;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::optional<FileStamp> StampOf(const fs::path& file) {
  std::error_code error;
  const FileStamp stamp{fs::file_size(file, error), fs::last_write_time(file, error)};
  return error ? std::nullopt : std::optional(stamp);
}

// The answer takes a whole read, and a folder is scanned again at every change of the path, so each file's answer is
// kept for as long as the file stays as it was. The stamp is taken before the read, so a change during it is seen.
class ObstacleMemo {
 public:
  template <class Work>
  std::optional<std::string> find(const fs::path& file, const std::optional<FileStamp>& stamp, Work work) {
    const auto known = answers_.find(file);
    if (stamp && known != answers_.end() && known->second.first == *stamp) return known->second.second;
    auto answer = work();
    if (stamp) answers_.insert_or_assign(file, std::pair(*stamp, answer));
    return answer;
  }

 private:
  std::map<fs::path, std::pair<FileStamp, std::optional<std::string>>> answers_;
};

}  // namespace

FontFileKind KindOfFontFile(std::string_view fileName) {
  if (win16::EndsWithIgnoringCase(fileName, ".fon")) return FontFileKind::Fon;
  if (win16::EndsWithIgnoringCase(fileName, ".pcf")) return FontFileKind::Pcf;
  return win16::EndsWithIgnoringCase(fileName, ".bdf") ? FontFileKind::Bdf : FontFileKind::Other;
}

std::vector<fs::path> FolderEntries(const fs::path& folder) {
  std::vector<fs::path> entries = win16::FolderNames(folder);
  for (fs::path& entry : entries) entry = folder / entry;
  std::ranges::sort(entries, [](const fs::path& a, const fs::path& b) {
    const int order = win16::CompareIgnoringCase(a.native(), b.native());
    return order != 0 ? order < 0 : a.native() < b.native();
  });
  return entries;
}

std::vector<fs::path> ListFontFiles(const fs::path& folder) {
  const auto kindOf = [](const fs::path& file) { return KindOfFontFile(file.native()); };
  std::vector<fs::path> files = FolderEntries(folder);
  std::erase_if(files, [&](const fs::path& file) {
    std::error_code error;
    const bool canBeNamed = file.filename().native().find('\\') == std::string::npos;
    return kindOf(file) == FontFileKind::Other || !canBeNamed || !fs::is_regular_file(file, error);
  });
  std::ranges::stable_sort(files, {}, kindOf);
  return files;
}

bool HoldsCompressedFontFiles(const fs::path& folder) {
  return std::ranges::any_of(FolderEntries(folder), [](const fs::path& file) {
    const fs::path inner = file.filename().stem();
    const bool compressed = win16::EqualsIgnoringCase(file.extension().native(), ".gz") ||
                            win16::EqualsIgnoringCase(file.extension().native(), ".z");
    return compressed && KindOfFontFile(inner.native()) != FontFileKind::Other;
  });
}

std::optional<FontFileEntry> IdentifyFontFile(const fs::path& file, bool internal) {
  const FontFileKind kind = KindOfFontFile(file.native());
  if (internal && kind != FontFileKind::Fon) return std::nullopt;
  const auto stamp = StampOf(file);
  std::string bytes = win16::ReadFile(file).value_or("");
  if (kind == FontFileKind::Fon) return IdentifyFonFile(file, std::move(bytes), internal);

  const auto name = kind == FontFileKind::Pcf ? ReadPcfFontName(AsBytes(bytes)) : ReadBdfFontName(bytes);
  if (!name || name->empty()) {
    LogUnusableFont(file.string());
    return std::nullopt;
  }
  static ObstacleMemo memo;
  if (const auto obstacle = memo.find(file, stamp, [&] { return CompileObstacleOf(kind, bytes, file); })) {
    ReportError(LogCompilerText, ErrorLevel::Error, "Font " + file.string() + " cannot be compiled: " + *obstacle);
    return std::nullopt;
  }
  return FontFileEntry{*name, file.filename().string()};
}

std::optional<FonContents> ReadFonFile(const fs::path& file) {
  const auto module = win16::NeModule::parse(win16::ReadFile(file).value_or(""));
  return module ? ReadFonFontInfo(*module) : std::nullopt;
}

std::optional<FontCompileRec> ReadSourceFile(const fs::path& file) {
  const auto bytes = win16::ReadFile(file);
  const FontFileKind kind = KindOfFontFile(file.native());
  if (kind == FontFileKind::Pcf && bytes) return ReadPcfFont(AsBytes(*bytes));
  if (kind == FontFileKind::Bdf && bytes) return ReadBdfFont(*bytes, file.native(), LogCompilerText);
  if (kind == FontFileKind::Bdf) ReportUnreadableBdfFile(file.native(), LogCompilerText);
  return std::nullopt;
}

void LogCompilerText(std::string_view text) { ErrorF("%s", std::string(text).c_str()); }

void LogUnusableFont(std::string_view source) {
  ReportError(LogCompilerText, ErrorLevel::Error, "Cannot use font " + std::string(source));
}

}  // namespace quorix
