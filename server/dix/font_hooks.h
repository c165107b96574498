// What the core asks of the font layer. server/fonts defines these.

#ifndef QUORIX_SERVER_DIX_FONT_HOOKS_H
#define QUORIX_SERVER_DIX_FONT_HOOKS_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "include/client.h"
#include "include/font.h"
#include "include/wire/replies.h"

namespace quorix {

void InitFonts();
void FreeFonts();

// Opens "fixed" for the server's own client.
bool SetDefaultFont();
// Null until SetDefaultFont has succeeded, and again once the generation's resources are freed.
std::shared_ptr<FontRec> DefaultFont();

std::vector<std::string> GetFontPath();
// No elements rebuild the path from the settings. On an error the client's error value is set.
int SetFontPath(ClientRec& client, const std::vector<std::string>& elements);

// Registers the font under the id, perhaps after the client has slept. With `atOnce` it never sleeps.
int OpenFont(ClientRec& client, XID id, std::string_view name, bool atOnce);

// Both write their replies themselves.
int ListFonts(ClientRec& client, std::string_view pattern, int maxNames);
int StartListFontsWithInfo(ClientRec& client, std::string_view pattern, int maxNames);

// The font as QueryFont and ListFontsWithInfo describe it.
wire::FontInfo DescribeFont(const FontInfoRec& info);
wire::QueryTextExtentsReply QueryTextExtents(const FontRec& font, std::span<const wire::Char2B> text);

void DeleteClientFontStuff(ClientRec& client);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_FONT_HOOKS_H
