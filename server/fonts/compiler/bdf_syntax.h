// The words of a BDF file: its keywords, and how a line falls into a keyword and parameters.

#ifndef QUORIX_SERVER_FONTS_COMPILER_BDF_SYNTAX_H
#define QUORIX_SERVER_FONTS_COMPILER_BDF_SYNTAX_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorix::bdf {

// clang-format off
enum class Token {
  Comment,
  // In the font's header.
  StartFont, Font, Size, FontBoundingBox, StartProperties, Chars, EndFont,
  // Once for each character.
  StartChar, Encoding, SWidth, DWidth, Bbx, Attributes, Bitmap, EndChar,
  // Among the properties, and not kept as such.
  FontDescent, FontAscent, DefaultChar, EndProperties,
  // Properties.
  AverageWidth, CapHeight, CharsetRegistry, CharsetEncoding, CharsetCollections, Copyright, FamilyName, Foundry,
  FullName, PointSize, ResolutionX, ResolutionY, SetwidthName, Slant, Spacing, WeightName, QuadWidth, Resolution,
  Weight, XHeight,
  Count
};
// clang-format on

struct Keyword {
  std::string_view word;
  Token token;
  size_t parameters;
  bool isText = false;
};

// Null for an unknown word. Case does not matter.
const Keyword* FindKeyword(std::string_view word);

struct Line {
  std::string_view keyword, rest;
};

// Takes the next line off the front of `text`, without spacing at either end.
std::optional<std::string_view> TakeLine(std::string_view& text);

Line SplitKeyword(std::string_view line);

// The text inside single or double quotes, where two quotes in a row stand for one. Any other text stays as it is.
std::string StripQuotes(std::string_view text);

// The same for a property's value, which opens with a double quote and need not close it.
std::string UnquoteString(std::string_view text);

// The leading decimal number, held to 32 bits.
int32_t DecimalValue(std::string_view text);

// The digits of a bitmap row, or nothing when the line is something else.
std::optional<std::string_view> HexDigits(std::string_view line);
uint8_t HexValue(std::string_view digits);

}  // namespace quorix::bdf

#endif  // QUORIX_SERVER_FONTS_COMPILER_BDF_SYNTAX_H
