// The path element with the empty name, which offers the fonts installed in Windows under X names: raster fonts in
// the sizes they have, and TrueType fonts in any size that a client asks for.

#ifndef QUORIX_SERVER_FONTS_INSTALLED_INSTALLED_ELEMENT_H
#define QUORIX_SERVER_FONTS_INSTALLED_INSTALLED_ELEMENT_H

#include <memory>

#include "server/fonts/path_element.h"

namespace quorix {

std::unique_ptr<FontPathElementRec> MakeInstalledFontsElement();

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_INSTALLED_INSTALLED_ELEMENT_H
