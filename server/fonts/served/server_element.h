// The path element for an X font server, named "tcp/host:port" or "tcp/host:port/catalogue+catalogue".
// While a server is lost its element has no fonts, and nobody waits for it.

#ifndef QUORIX_SERVER_FONTS_SERVED_SERVER_ELEMENT_H
#define QUORIX_SERVER_FONTS_SERVED_SERVER_ELEMENT_H

#include <memory>
#include <string>

#include "server/fonts/directory/directory_element.h"
#include "server/fonts/served/fs_connection.h"

namespace quorix {

// Without a cache to compile into, fonts can be listed but not opened.
std::unique_ptr<FontPathElementRec> MakeFontServerElement(const std::string& name, DirectoryElement* cache);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_SERVED_SERVER_ELEMENT_H
