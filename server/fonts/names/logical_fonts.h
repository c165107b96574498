// Between X font names and Windows logical fonts. A compiled font is filed under a private "LogFont name", which is
// shaped like an X name and holds all that Windows needs to create it.

#ifndef QUORIX_SERVER_FONTS_NAMES_LOGICAL_FONTS_H
#define QUORIX_SERVER_FONTS_NAMES_LOGICAL_FONTS_H

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/gdi/fonts.h"
#include "server/fonts/compiler/fon_format.h"

namespace quorix {

constexpr int kTwipsPerInch = 1440;
// The two halves of a pitch and family.
constexpr uint8_t kPitchBits = 0x0F, kFamilyBits = 0xF0;

// Empty for a weight or family that has no word.
std::string_view WeightWord(int weight);
std::string_view FamilyWord(uint8_t pitchAndFamily);

// Each field behind a dash.
std::string JoinNameFields(std::initializer_list<std::string_view> fields);

// A face as a field of a name, where it cannot keep its dashes.
std::string FaceField(std::string_view face);

std::string MakeLogFontName(const fon::FntInfo& info, std::string_view face);
bool IsLogFontName(std::string_view name);

win16::LOGFONT XlfdToLogFont(std::string_view name);

// Fills what is still open in the logical font from the name that a client asked for.
void MergeXlfdIntoLogFont(std::string_view name, int screenDpi, win16::LOGFONT& font);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_NAMES_LOGICAL_FONTS_H
