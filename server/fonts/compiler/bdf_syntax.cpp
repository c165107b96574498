/*
 * Splits BDF text into lines, keywords and values for the reader. TakeLine() cuts off a trimmed
 * line, SplitKeyword() parts its first word from the rest, and FindKeyword() tells what that word
 * means and which parameters it needs. The remaining functions decode the rest as quoted text,
 * decimal numbers or hex digits. They keep no state and log nothing; malformed input yields an
 * empty result, a zero or the text as it stands.
 */
#include "server/fonts/compiler/bdf_syntax.h"

#include <algorithm>
#include <charconv>

#include "include/basics.h"
#include "platform/kernel/text.h"
#include "server/fonts/compiler/compile_record.h"

namespace quorix::bdf {
namespace {

constexpr bool kText = true;

// The commonest come first.
constexpr Keyword kKeywords[] = {
    {"STARTCHAR", Token::StartChar, 1, kText},
    {"ENCODING", Token::Encoding, 1},
    {"ENDCHAR", Token::EndChar, 0},
    {"BITMAP", Token::Bitmap, 0},
    {"SWIDTH", Token::SWidth, 2},
    {"DWIDTH", Token::DWidth, 2},
    {"BBX", Token::Bbx, 4},
    {"ATTRIBUTES", Token::Attributes, 1},
    {"STARTFONT", Token::StartFont, 1, kText},
    {"FONT", Token::Font, 1, kText},
    {"SIZE", Token::Size, 3},
    {"FONTBOUNDINGBOX", Token::FontBoundingBox, 4},
    {"ENDFONT", Token::EndFont, 0},
    {"COMMENT", Token::Comment, 0},
    {"CHARS", Token::Chars, 1},
    {"FONT_DESCENT", Token::FontDescent, 1},
    {"FONT_ASCENT", Token::FontAscent, 1},
    {"STARTPROPERTIES", Token::StartProperties, 1},
    {"AVERAGE_WIDTH", Token::AverageWidth, 1},
    {"CAP_HEIGHT", Token::CapHeight, 1},
    {"CHARSET_REGISTRY", Token::CharsetRegistry, 1, kText},
    {"CHARSET_ENCODING", Token::CharsetEncoding, 1, kText},
    {"COPYRIGHT", Token::Copyright, 1, kText},
    {"DEFAULT_CHAR", Token::DefaultChar, 1},
    {"FAMILY_NAME", Token::FamilyName, 1, kText},
    {"FOUNDRY", Token::Foundry, 1, kText},
    {"POINT_SIZE", Token::PointSize, 1},
    {"RESOLUTION_X", Token::ResolutionX, 1},
    {"RESOLUTION_Y", Token::ResolutionY, 1},
    {"SETWIDTH_NAME", Token::SetwidthName, 1, kText},
    {"SLANT", Token::Slant, 1, kText},
    {"SPACING", Token::Spacing, 1, kText},
    {"WEIGHT_NAME", Token::WeightName, 1, kText},
    {"ENDPROPERTIES", Token::EndProperties, 0},
    {"CHARSET_COLLECTIONS", Token::CharsetCollections, 1, kText},
    {"FULL_NAME", Token::FullName, 1, kText},
    {"NAME", Token::WeightName, 1, kText},
    {"QUAD_WIDTH", Token::QuadWidth, 1},
    {"RESOLUTION", Token::Resolution, 1},
    {"WEIGHT", Token::Weight, 1},
    {"X_HEIGHT", Token::XHeight, 1},
};

// When `closed` is false the text ended first, and `inside` holds everything after the opening
// quote.
struct Quoted {
  std::string inside;
  bool closed = false;
};

// The text must not be empty, as its first character is taken for the quote. Whatever follows the
// closing quote is dropped.
Quoted ReadQuoted(std::string_view text) {
  const char quote = text.front();
  Quoted quoted;
  for (size_t i = 1; i < text.size() && !quoted.closed; ++i) {
    // A doubled quote stands for one: the index moves to the second, which is then added, so
    // "a""b" yields a"b. At the end of the text `closed` becomes true, which keeps the next line
    // from reading past it.
    quoted.closed = text[i] == quote && (++i == text.size() || text[i] != quote);
    if (!quoted.closed) quoted.inside += text[i];
  }
  return quoted;
}

}  // namespace

// Compares whole words, ignoring case. The result points into the static table and so stays valid;
// NAME and WEIGHT_NAME share a token, so the reader treats one after the other as a repeat.
const Keyword* FindKeyword(std::string_view word) {
  const auto* found = std::ranges::find_if(
      kKeywords, [word](const Keyword& keyword) { return win16::EqualsIgnoringCase(keyword.word, word); });
  return found == std::end(kKeywords) ? nullptr : found;
}

// A blank line comes back as an empty view, and nullopt means that the text is used up.
std::optional<std::string_view> TakeLine(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  const std::string_view line = text.substr(0, text.find('\n'));
  // The last line may lack its newline, and then size() + 1 would go past the end.
  text.remove_prefix(std::min(line.size() + 1, text.size()));
  return TrimSpacing(line);
}

// Expects a trimmed line, since leading spacing would give an empty keyword. A lone word leaves
// the rest empty.
Line SplitKeyword(std::string_view line) {
  const std::string_view keyword = line.substr(0, line.find_first_of(kSpacing));
  return {keyword, TrimSpacing(line.substr(keyword.size()))};
}

// Text whose quote is never closed is returned whole, opening quote included, whereas
// UnquoteString() drops that quote.
std::string StripQuotes(std::string_view text) {
  if (!text.starts_with('"') && !text.starts_with('\'')) return std::string(text);
  const Quoted quoted = ReadQuoted(text);
  return quoted.closed ? quoted.inside : std::string(text);
}

std::string UnquoteString(std::string_view text) { return ReadQuoted(text).inside; }

// Reads up to the first character that is not a digit, so "12pt" gives 12 and "abc" gives 0.
int32_t DecimalValue(std::string_view text) {
  constexpr int64_t kBeyondRange = int64_t{1} << 32;
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  int64_t value = 0;
  for (const char digit : text.substr(0, text.find_first_not_of("0123456789"))) {
    // The cap keeps long runs of digits from overflowing, yet lies outside int32_t, so 9999999999
    // still saturates to 2147483647.
    value = std::min(value * 10 + (digit - '0'), kBeyondRange);
  }
  return Saturate<int32_t>(negative ? -value : value);
}

// ENDCHAR is no row because of its N and R, but an empty line is one with no digits.
std::optional<std::string_view> HexDigits(std::string_view line) {
  if (win16::StartsWithIgnoringCase(line, "0x")) line.remove_prefix(2);
  if (line.find_first_not_of("0123456789ABCDEFabcdef") != std::string_view::npos) return std::nullopt;
  return line;
}

// Meant for one or two digits: "1F" gives 31, and a single "C" gives 12.
uint8_t HexValue(std::string_view digits) {
  uint8_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return value;
}

}  // namespace quorix::bdf
