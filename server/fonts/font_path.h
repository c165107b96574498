// The font path: the installed Windows fonts, the cache of served fonts, then the directories and font servers that
// the settings or a client name. An element lasts until the server ends, so a sleeping client's list stays good.

#ifndef QUORIX_SERVER_FONTS_FONT_PATH_H
#define QUORIX_SERVER_FONTS_FONT_PATH_H

#include <vector>

#include "server/fonts/path_element.h"

namespace quorix {

using FontPathElements = std::vector<FontPathElementRec*>;

// In the order in which they are searched.
FontPathElements ActiveElements();
// The same, with the program's own fonts last.
FontPathElements ElementsForOpening();

// Tells every element that a new server generation has begun.
void ResetFontPathElements();

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_FONT_PATH_H
