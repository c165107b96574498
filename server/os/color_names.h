// The colour database, rgb.txt. Blanks and case do not matter in a name, and stored names may hold * and ?.

#ifndef QUORIX_SERVER_OS_COLOR_NAMES_H
#define QUORIX_SERVER_OS_COLOR_NAMES_H

#include <optional>
#include <string_view>

#include "include/wire/records.h"

namespace quorix {

// Finds and reads the file. False, with a line in the log, when there is none.
bool OsInitColors();
// Takes the database from a text. The first line that does not begin with a number ends it.
void LoadColorNames(std::string_view text);
void FreeColorNames();

// The file's values are of 8 bits, so 255 is full intensity, 0xFFFF.
std::optional<wire::Rgb> OsLookupColor(std::string_view name);

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_COLOR_NAMES_H
