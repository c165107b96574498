#include "server/fonts/names/logical_fonts.h"

#include <algorithm>
#include <span>

#include "include/basics.h"
#include "server/fonts/names/font_pattern.h"

namespace quorix {
namespace {

using namespace win16;

constexpr std::string_view kLogFontFoundry = "[X LogFont]";
constexpr int kTwipsPerPoint = 20;

struct Word {
  std::string_view text;
  int value;
};

constexpr Word kWeights[] = {{"thin", 100},   {"extra light", 200}, {"light", 300},
                             {"normal", 400}, {"medium", 500},      {"demi bold", 600},
                             {"bold", 700},   {"extra bold", 800},  {"heavy", 900}};
constexpr Word kFamilies[] = {
    {"serif", FF_ROMAN}, {"san serif", FF_SWISS}, {"informal", FF_SCRIPT}, {"decorated", FF_DECORATIVE}};
constexpr Word kRegistries[] = {{"iso8859", ANSI_CHARSET}, {"ansi", ANSI_CHARSET}, {"symbol", SYMBOL_CHARSET}};
constexpr Word kPitches[] = {{"c", FIXED_PITCH}, {"p", VARIABLE_PITCH}};

int ValueOfWord(std::span<const Word> words, std::string_view field, int otherwise = 0) {
  const auto found =
      std::ranges::find_if(words, [field](Word word) { return StartsWithIgnoringCase(field, word.text); });
  return found == words.end() ? otherwise : found->value;
}

std::string_view WordOfValue(std::span<const Word> words, int value) {
  const auto found = std::ranges::find(words, value, &Word::value);
  return found == words.end() ? "" : found->text;
}

int SizeOf(std::string_view field) { return Saturate<int16_t>(LeadingInteger(field)); }

void MergeStyle(const NameFields& name, LOGFONT& font) {
  if (font.lfWeight == FW_DONTCARE) font.lfWeight = ValueOfWord(kWeights, name[kWeightField]);
  font.lfItalic |= StartsWithIgnoringCase(name[kSlantField], "i");
  if (!(font.lfPitchAndFamily & kFamilyBits)) font.lfPitchAndFamily |= ValueOfWord(kFamilies, name[kAddStyleField]);
  if (!(font.lfPitchAndFamily & kPitchBits)) font.lfPitchAndFamily |= ValueOfWord(kPitches, name[kSpacingField]);
  font.lfCharSet = static_cast<uint8_t>(ValueOfWord(kRegistries, name[kRegistryField], font.lfCharSet));
}

}  // namespace

std::string_view WeightWord(int weight) {
  constexpr int kDemiBold = 600;
  const int rounded = (weight + 50) / 100 * 100;
  return rounded == kDemiBold ? "demibold" : WordOfValue(kWeights, rounded);
}

std::string_view FamilyWord(uint8_t pitchAndFamily) { return WordOfValue(kFamilies, pitchAndFamily & kFamilyBits); }

std::string JoinNameFields(std::initializer_list<std::string_view> fields) {
  std::string name;
  for (const std::string_view field : fields) name.append("-").append(field);
  return name;
}

std::string FaceField(std::string_view face) {
  std::string field(face);
  std::ranges::replace(field, '-', '~');
  return field;
}

std::string MakeLogFontName(const fon::FntInfo& info, std::string_view face) {
  // A minus sign would add a field.
  const auto number = [](int value) { return std::to_string(std::max(value, 0)); };
  return JoinNameFields({kLogFontFoundry, FaceField(face), WeightWord(info.dfWeight), info.dfItalic ? "i" : "r",
                         "normal", FamilyWord(info.dfPitchAndFamily), number(info.dfPixHeight),
                         number(info.dfPoints * 10), number(info.dfHorizRes), number(info.dfVertRes),
                         info.dfPitchAndFamily & kPitchBits ? "p" : "m", number(info.dfAvgWidth * 10),
                         info.dfCharSet ? "oem" : "ansi", "x"});
}

bool IsLogFontName(std::string_view name) {
  return name.starts_with('-') && StartsWithIgnoringCase(name.substr(1), kLogFontFoundry);
}

LOGFONT XlfdToLogFont(std::string_view name) {
  const NameFields fields(name);
  LOGFONT font{.lfHeight = SizeOf(fields[kPixelSizeField]),
               .lfWidth = (SizeOf(fields[kAverageWidthField]) + 9) / 10,
               .lfCharSet = OEM_CHARSET,
               .lfOutPrecision = OUT_RASTER_PRECIS,
               .lfQuality = PROOF_QUALITY,
               .lfFaceName = std::string(fields[kFamilyField].substr(0, LF_FACESIZE - 1))};
  std::ranges::replace(font.lfFaceName, '~', '-');
  MergeStyle(fields, font);
  return font;
}

void MergeXlfdIntoLogFont(std::string_view name, int screenDpi, LOGFONT& font) {
  const NameFields fields(name);
  MergeStyle(fields, font);
  const auto unsized = [&font] { return font.lfHeight == 0 && font.lfWidth == 0; };
  if (unsized()) font.lfHeight = SizeOf(fields[kPixelSizeField]);
  if (unsized()) {
    const int points = (SizeOf(fields[kPointSizeField]) + 5) / 10;
    const int twipsPerPixel = kTwipsPerInch / screenDpi;
    font.lfHeight = -((points * kTwipsPerPoint + twipsPerPixel / 2) / twipsPerPixel);
  }
  if (unsized()) font.lfWidth = (SizeOf(fields[kAverageWidthField]) + 5) / 10;
}

}  // namespace quorix
