// The path element for one directory of .FON, .PCF and .BDF files. A source file is compiled into a .FON beside it at
// its first open, or into a folder of the server's own when its directory is closed to the server. A compiled font is
// filed under its LogFont name, and its X name is an alias of that. A compiled file that is older than its source, or
// than the compiler's last change of output, is compiled again at its next open.

#ifndef QUORIX_SERVER_FONTS_DIRECTORY_DIRECTORY_ELEMENT_H
#define QUORIX_SERVER_FONTS_DIRECTORY_DIRECTORY_ELEMENT_H

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/fonts/compiler/font_compiler.h"
#include "server/fonts/directory/font_files.h"
#include "server/fonts/names/name_table.h"
#include "server/fonts/path_element.h"

namespace quorix {

enum class DirectoryRole {
  Ordinary,
  ServedFontCache,  // Made and emptied at the start, and removed at the end.
  Internal,         // The program's own fonts, known by their files' stems.
};

class DirectoryElement : public FontPathElementRec {
 public:
  // Fonts compiled from the sources of a folder that the server may not write into go to `spillFolder`.
  DirectoryElement(std::string name, std::filesystem::path folder, DirectoryRole role,
                   std::filesystem::path spillFolder = {});
  ~DirectoryElement() override;

  FontLibResult init_fpe() override;
  FontLibResult reset_fpe() override;
  void server_reset() override;
  OpenedFont open_font(ClientRec& client, std::string_view name, bool atOnce) override;
  FontLibResult list_fonts(ClientRec& client, std::string_view pattern, size_t maxNames,
                           std::vector<std::string>& names) override;
  std::unique_ptr<FontListing> start_list_fonts_with_info(ClientRec& client, std::string_view pattern, size_t maxNames,
                                                          ListPurpose purpose) override;

  bool reaches(std::string_view name) const override;

  // For the cache: compiles a font that `server` served into a file of its own, and lets it answer to `alias` too.
  bool addServedFont(const FontCompileRec& rec, std::string_view alias, const FontPathElementRec& server);
  // For the cache: a served font is found only while one of the servers that served it is on the path.
  void showServersOnPath(const std::vector<FontPathElementRec*>& path);

 private:
  FontLibResult fillTable(bool useFontsDir);
  void registerFontFile(const FontFileEntry& entry);
  bool writeAndRegister(const CompiledFont& font, const std::filesystem::path& file);
  std::optional<std::filesystem::path> compiledFileFor(const std::filesystem::path& source);

  OpenedFont openEntry(const FontFileEntry& entry);
  std::optional<FontFileEntry> staleSourceOf(const FontFileEntry& compiled) const;
  OpenedFont openCompiled(const FontFileEntry& entry) const;
  OpenedFont compileSource(const FontFileEntry& entry);
  std::optional<FontInfoRec> describe(const FontFileEntry& entry) const;
  const NameTable<FontFileEntry>& visible() const;
  void showServedFonts();
  std::filesystem::path pathOf(const FontFileEntry& entry) const;

  static std::optional<CompiledFont> Compile(const FontCompileRec& rec, const std::filesystem::path& source);

  std::filesystem::path folder_;
  DirectoryRole role_;
  std::filesystem::path spillFolder_;
  std::map<std::filesystem::path, std::filesystem::path> spilled_;  // Each source's compiled file there.
  bool ownsFolder_ = false;
  bool fileNamesAreAliases_ = false;
  bool compressedReported_ = false;  // Once for each folder, however often the path names it.
  NameTable<FontFileEntry> table_;

  // The cache's table holds every font compiled into it, since Windows knows their faces whatever the path. What opens
  // find is `visible_`: the fonts and aliases of the servers on the path. Listings find nothing here, since the servers
  // list their fonts themselves and the ids in the aliases are private.
  struct ServedFont {
    const FontPathElementRec* server;
    std::string fontName;
    std::string alias;  // Empty once a reset has made the server's ids meaningless.
  };
  std::vector<ServedFont> served_;
  std::set<const FontPathElementRec*> serversOnPath_;
  NameTable<FontFileEntry> visible_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_DIRECTORY_DIRECTORY_ELEMENT_H
