// The [Fonts] section of the settings file. The front end fills it in before the server starts.

#ifndef QUORIX_SERVER_FONTS_FONT_SETTINGS_H
#define QUORIX_SERVER_FONTS_FONT_SETTINGS_H

#include <string>

namespace quorix {

enum class FontSearchOrder { DirectoriesFirst = 0, ServersFirst = 1 };

struct FontSettings {
  // Which kinds of installed Windows fonts clients may use.
  bool trueType = false, gdiRaster = false;
  FontSearchOrder searchOrder = FontSearchOrder::DirectoriesFirst;
  // Both are separated by ';'.
  std::string dirPath, servers;
};

inline FontSettings fontSettings;

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_FONT_SETTINGS_H
