/*
 * Builds the character sets that fonts are made for, each a map from a font's code to the Unicode
 * character drawn there. AddRange fills codes that equal their characters, and AddRun lays out a
 * string over consecutive codes. The public functions combine these over a registry and encoding,
 * and later runs replace earlier entries for the same code.
 */
#include "tools/fonts/charsets.h"

#include <string_view>
#include <utility>

#include "platform/kernel/text.h"

namespace quorix::tools {
namespace {

using namespace std::string_view_literals;

constexpr char32_t kLastAscii = U'~';

// The codes up to 255 of a set whose lower half is ASCII. A zero stands for an unused code.
struct UpperHalf {
  const char* registry;
  const char* encoding;
  // The last character belongs to code 255, so the length decides where the run starts.
  std::u32string_view characters;
};

// The sv suffix keeps the length of each literal. Without it the text would end at its first \0,
// which in ISO8859-3 stands at code 0xA5, and the start code would come out wrong too.
constexpr UpperHalf kUpperHalves[] = {
    {"ISO8859", "2",
     U"\u00A0Ą˘Ł¤ĽŚ§¨ŠŞŤŹ\u00ADŽŻ°ą˛ł´ľśˇ¸šşťź˝žż"
     U"ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢß"
     U"ŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ˙"sv},
    {"ISO8859", "3",
     U"\u00A0Ħ˘£¤\0Ĥ§¨İŞĞĴ\u00AD\0Ż°ħ²³´µĥ·¸ışğĵ½\0ż"
     U"ÀÁÂ\0ÄĊĈÇÈÉÊËÌÍÎÏ\0ÑÒÓÔĠÖ×ĜÙÚÛÜŬŜß"
     U"àáâ\0äċĉçèéêëìíîï\0ñòóôġö÷ĝùúûüŭŝ˙"sv},
    {"ISO8859", "4",
     U"\u00A0ĄĸŖ¤ĨĻ§¨ŠĒĢŦ\u00ADŽ¯°ą˛ŗ´ĩļˇ¸šēģŧŊžŋ"
     U"ĀÁÂÃÄÅÆĮČÉĘËĖÍÎĪĐŅŌĶÔÕÖ×ØŲÚÛÜŨŪß"
     U"āáâãäåæįčéęëėíîīđņōķôõö÷øųúûüũū˙"sv},
    {"ISO8859", "5",
     U"\u00A0ЁЂЃЄЅІЇЈЉЊЋЌ\u00ADЎЏАБВГДЕЖЗИЙКЛМНОП"
     U"РСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
     U"рстуфхцчшщъыьэюя№ёђѓєѕіїјљњћќ§ўџ"sv},
    {"ISO8859", "7",
     U"\u00A0‘’£€₯¦§¨©ͺ«¬\u00AD\0―°±²³΄΅Ά·ΈΉΊ»Ό½ΎΏ"
     U"ΐΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡ\0ΣΤΥΦΧΨΩΪΫάέήί"
     U"ΰαβγδεζηθικλμνξοπρςστυφχψωϊϋόύώ\0"sv},
    {"ISO8859", "9",
     U"\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
     U"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏĞÑÒÓÔÕÖ×ØÙÚÛÜİŞß"
     U"àáâãäåæçèéêëìíîïğñòóôõö÷øùúûüışÿ"sv},
    {"ISO8859", "13",
     U"\u00A0”¢£¤„¦§Ø©Ŗ«¬\u00AD®Æ°±²³“µ¶·ø¹ŗ»¼½¾æ"
     U"ĄĮĀĆÄÅĘĒČÉŹĖĢĶĪĻŠŃŅÓŌÕÖ×ŲŁŚŪÜŻŽß"
     U"ąįāćäåęēčéźėģķīļšńņóōõö÷ųłśūüżž’"sv},
    {"ISO8859", "14",
     U"\u00A0Ḃḃ£ĊċḊ§Ẁ©ẂḋỲ\u00AD®ŸḞḟĠġṀṁ¶ṖẁṗẃṠỳẄẅṡ"
     U"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏŴÑÒÓÔÕÖṪØÙÚÛÜÝŶß"
     U"àáâãäåæçèéêëìíîïŵñòóôõöṫøùúûüýŷÿ"sv},
    {"ISO8859", "15",
     U"\u00A0¡¢£€¥Š§š©ª«¬\u00AD®¯°±²³Žµ¶·ž¹º»ŒœŸ¿"
     U"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"
     U"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ"sv},
    {"KOI8", "R",
     U"─│┌┐└┘├┤┬┴┼▀▄█▌▐░▒▓⌠■∙√≈≤≥\u00A0⌡°²·÷"
     U"═║╒ё╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡Ё╢╣╤╥╦╧╨╩╪╫╬©"
     U"юабцдефгхийклмнопярстужвьызшэщчъ"
     U"ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ"sv},
    {"JISX0201.1976", "0", U""sv},
};

// Both ends are inclusive. The glyph map of BitmapFont has 16-bit codes, so a range past 0xFFFF
// would wrap onto other glyphs.
constexpr std::pair<char32_t, char32_t> kUnicodeRanges[] = {
    {0x0100, 0x017F},                                                                          // Latin Extended-A.
    {0x0192, 0x0192}, {0x0218, 0x021B}, {0x02C6, 0x02C7}, {0x02D8, 0x02DD}, {0x0384, 0x03CE},  // Greek.
    {0x0400, 0x045F},                                                                          // Cyrillic.
    {0x0490, 0x0491}, {0x2010, 0x2027},                                                        // Punctuation.
    {0x2030, 0x203E}, {0x20AC, 0x20AC}, {0x2116, 0x2116}, {0x2122, 0x2122}, {0x2190, 0x2195},  // Arrows.
    {0x21B5, 0x21B5}, {0x2200, 0x222B},                                                        // Mathematics.
    {0x2248, 0x2248}, {0x2260, 0x2265}, {0x23BA, 0x23BD},  // A terminal's scan lines.
    {0x2500, 0x25CF},                                      // Boxes, blocks and shapes.
};

void AddRange(Charset& charset, char32_t first, char32_t last) {
  for (char32_t character = first; character <= last; ++character) charset.codes[character] = character;
}

void AddRun(Charset& charset, size_t firstCode, std::u32string_view characters) {
  for (size_t i = 0; i < characters.size(); ++i) {
    // A zero still takes up its code, which keeps the characters after it in place.
    if (characters[i] != 0) charset.codes[firstCode + i] = characters[i];
  }
}

Charset WithAscii(std::string registry, std::string encoding) {
  Charset charset{std::move(registry), std::move(encoding)};
  AddRange(charset, U' ', kLastAscii);
  return charset;
}

}  // namespace

std::string Charset::fileSuffix() const {
  if (registry == "ISO8859" && encoding == "1") return "";
  // What follows a dot in the registry is dropped, so "JISX0208.1983" with "0" gives
  // "_jisx0208-0". Two sets that differ just in that part would share a suffix.
  return win16::ToLower("_" + registry.substr(0, registry.find('.')) + "-" + encoding);
}

Charset Latin1() {
  Charset charset = WithAscii("ISO8859", "1");
  AddRange(charset, 0xA0, 0xFF);
  return charset;
}

Charset Unicode() {
  // Latin-1 codes equal their Unicode values, so they serve as the start of this set unchanged.
  Charset charset{"ISO10646", "1", Latin1().codes};
  for (const auto& [first, last] : kUnicodeRanges) AddRange(charset, first, last);
  return charset;
}

// The codes are places in the font's own encoding: 0x61, for instance, draws an alpha.
Charset Symbols() {
  Charset charset{"Adobe", "FontSpecific"};
  AddRun(charset, 0x20,
         U" !∀#∃%&∋()∗+,−./0123456789:;<=>?"
         U"≅ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ[∴]⊥_"
         U"‾αβχδεφγηιϕκλμνοπθρστυϖωξψζ{|}∼"sv);
  // The first 80 characters fill 0xA0 to 0xEF, so the zero leaves 0xF0 unused and the run ends at
  // 0xFE.
  AddRun(charset, 0xA0,
         U"€ϒ′≤⁄∞ƒ♣♦♥♠↔←↑→↓°±″≥×∝∂•÷≠≡≈…⏐⎯↵"
         U"ℵℑℜ℘⊗⊕∅∩∪⊃⊇⊄⊂⊆∈∉∠∇®©™∏√⋅¬∧∨⇔⇐⇑⇒⇓"
         U"◊⟨®©™∑⎛⎜⎝⎡⎢⎣⎧⎨⎩⎪\0⟩∫⌠⎮⌡⎞⎟⎠⎤⎥⎦⎫⎬⎭"sv);
  return charset;
}

Charset WithTerminalGraphics(Charset charset) {
  // The 31 characters fill codes 1 to 31, just short of the space. Code 0 stays free, and the cell
  // fonts keep their box for missing characters there.
  AddRun(charset, 1, U"◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·"sv);
  return charset;
}

std::vector<Charset> FontSetCharsets() {
  constexpr uint16_t kIdeographicSpace = 0x2121;
  std::vector<Charset> charsets;
  for (const UpperHalf& half : kUpperHalves) {
    charsets.push_back(WithAscii(half.registry, half.encoding));
    // A half of 96 characters starts at 160, and the 128 of KOI8-R start at 128, right after the
    // ASCII half.
    AddRun(charsets.back(), 256 - half.characters.size(), half.characters);
  }
  // These sets get a single entry, a blank at their two-byte code for the wide space, and hold no
  // ideographs.
  for (const char* registry : {"JISX0208.1983", "KSC5601.1987", "GB2312.1980"}) {
    charsets.push_back({registry, "0", {{kIdeographicSpace, U' '}}});
  }
  return charsets;
}

}  // namespace quorix::tools
