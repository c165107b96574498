// The font files of one directory: finding them, reading their names, and reading and compiling their contents.
// A file that turns out broken is named in the log.

#ifndef QUORIX_SERVER_FONTS_DIRECTORY_FONT_FILES_H
#define QUORIX_SERVER_FONTS_DIRECTORY_FONT_FILES_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/fonts/compiler/compile_log.h"
#include "server/fonts/compiler/compile_record.h"
#include "server/fonts/directory/fon_reader.h"

namespace quorix {

// In the order in which a directory is scanned.
enum class FontFileKind { Fon, Pcf, Bdf, Other };

FontFileKind KindOfFontFile(std::string_view fileName);

// Sorted without regard to case, since the order decides what a pattern opens. Empty when it is no folder.
std::vector<std::filesystem::path> FolderEntries(const std::filesystem::path& folder);
// The font files among them, kind by kind.
std::vector<std::filesystem::path> ListFontFiles(const std::filesystem::path& folder);
// Whether it holds BDF or PCF files that are compressed, which are not read.
bool HoldsCompressedFontFiles(const std::filesystem::path& folder);

struct FontFileEntry {
  std::string name;  // A compiled font's LogFont name, or a source's FONT name.
  std::string file;
  std::string xName;  // For a compiled font only.
};

// Nothing for a file without a name, for a compiled one with the other marker, and for a source that could not be
// compiled: a listing offers only what can be opened.
std::optional<FontFileEntry> IdentifyFontFile(const std::filesystem::path& file, bool internal);

std::optional<FonContents> ReadFonFile(const std::filesystem::path& file);
std::optional<FontCompileRec> ReadSourceFile(const std::filesystem::path& file);

void LogCompilerText(std::string_view text);
void LogUnusableFont(std::string_view source);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_DIRECTORY_FONT_FILES_H
