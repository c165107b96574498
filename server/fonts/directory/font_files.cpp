#include "server/fonts/directory/font_files.h"

#include <algorithm>

#include "platform/kernel/files.h"
#include "platform/kernel/text.h"
#include "server/fonts/compiler/bdf_reader.h"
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
  std::string bytes = win16::ReadFile(file).value_or("");
  if (kind == FontFileKind::Fon) return IdentifyFonFile(file, std::move(bytes), internal);

  const auto name = kind == FontFileKind::Pcf ? ReadPcfFontName(AsBytes(bytes)) : ReadBdfFontName(bytes);
  if (name && !name->empty()) return FontFileEntry{*name, file.filename().string()};
  LogUnusableFont(file.string());
  return std::nullopt;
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
