// Reads compiled font files back: their names when a directory is scanned, and their metrics when a font is opened.
// Any module is safe to pass, and nothing here touches the server's state.

#ifndef QUORIX_SERVER_FONTS_DIRECTORY_FON_READER_H
#define QUORIX_SERVER_FONTS_DIRECTORY_FON_READER_H

#include <optional>
#include <string>
#include <vector>

#include "include/font.h"
#include "platform/kernel/ne_module.h"
#include "server/fonts/compiler/compile_record.h"
#include "server/fonts/compiler/fon_format.h"

namespace quorix {

struct FonIdentity {
  bool internal = false;  // It bears the marker of the program's own fonts.
  std::string xName, logFontName, face;
  fon::FntInfo header;
};

struct FonContents {
  FonIdentity identity;
  FontInfoRec info;  // All but the properties.
  std::vector<SourceProperty> props;
};

// Both give nothing for a module that is not ours, or is damaged.
std::optional<FonIdentity> ReadFonIdentity(const win16::NeModule& module);
std::optional<FonContents> ReadFonFontInfo(const win16::NeModule& module);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_DIRECTORY_FON_READER_H
