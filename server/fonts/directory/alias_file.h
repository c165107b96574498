// The syntax of fonts.ali: an alias and the name it stands for on each line, with quotes, backslashes and '!' comments.

#ifndef QUORIX_SERVER_FONTS_DIRECTORY_ALIAS_FILE_H
#define QUORIX_SERVER_FONTS_DIRECTORY_ALIAS_FILE_H

#include <optional>
#include <string_view>
#include <vector>

#include "server/fonts/names/name_table.h"

namespace quorix {

struct AliasFile {
  std::vector<FontAlias> aliases;
  // A line with the one word FILE_NAMES_ALIASES makes every font answer to its file's stem.
  bool fileNamesAreAliases = false;
};

// Nothing when a line has any other lone word.
std::optional<AliasFile> ReadFontAliases(std::string_view text);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_DIRECTORY_ALIAS_FILE_H
