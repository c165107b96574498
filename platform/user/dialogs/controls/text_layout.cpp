/*
 * Reads a font's 256 character widths once, in the constructor, and then measures, wraps and draws
 * from that table. Because draw hands the same widths to ExtTextOut, the positions from indexAt
 * and the breaks from wrap agree with what is on the screen. Lines are offsets into the caller's
 * text, so they mean nothing without it.
 */
#include "platform/user/dialogs/controls/text_layout.h"

#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"

namespace win16 {
namespace {

constexpr int kBlanksPerTab = 4;

}  // namespace

TextLayout::TextLayout(HFONT font) {
  const Owned dc(CreateCompatibleDC());
  SelectObject(dc, font);
  lineHeight_ = std::max(GetTextMetrics(dc).tmHeight, 1);
  std::ranges::copy(GetCharWidth(dc, 0, UINT8_MAX), widths_.begin());
  // The tab is a control character too, so it must take the blank's width here before it is
  // multiplied: with a blank of 3 it becomes 12.
  for (size_t code = 0; code < widths_.size(); ++code) {
    if (IsControlCharacter(static_cast<char>(code))) widths_[code] = width(' ');
  }
  widths_['\t'] *= kBlanksPerTab;
}

int TextLayout::width(std::string_view text) const {
  int total = 0;
  for (const char character : text) total += width(character);
  return total;
}

size_t TextLayout::indexAt(std::string_view text, int x) const {
  // With two characters 6 wide, an x of 3 gives 0 and an x of 4 gives 1.
  size_t index = 0;
  while (index < text.size() && x > width(text[index]) / 2) x -= width(text[index++]);
  return index;
}

std::vector<TextLayout::Line> TextLayout::wrap(std::string_view text, int maxWidth) const {
  std::vector<Line> lines;
  // The `<=` gives an empty text, or the end after a final LF, its own empty line: "a\n" makes two
  // lines.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    Line paragraph{start, end - start};
    if (paragraph.of(text).ends_with('\r')) --paragraph.length;
    wrapParagraph(text, paragraph, maxWidth, lines);
    start = end + 1;
  }
  return lines;
}

void TextLayout::wrapParagraph(std::string_view text, Line paragraph, int maxWidth, std::vector<Line>& lines) const {
  size_t start = paragraph.start, wordStart = start;
  int used = 0;
  for (size_t i = start; i < paragraph.end(); ++i) {
    used += width(text[i]);
    if (text[i] == ' ') {
      wordStart = i + 1;
    } else if (used > maxWidth && i > start) {
      // A word with no blank before it on the line is cut at the character that overflows. Since i
      // > start, each cut moves forward, even when maxWidth is 0.
      const size_t cut = wordStart > start ? wordStart : i;
      lines.push_back({start, cut - start});
      start = cut;
      used = width(text.substr(start, i + 1 - start));
    }
  }
  lines.push_back({start, paragraph.end() - start});
}

void TextLayout::draw(HDC dc, POINT topLeft, std::string_view text, SystemColor color) const {
  std::string shown(text);
  std::ranges::replace_if(shown, IsControlCharacter, ' ');
  std::vector<int> advances;
  // Widths come from the original text, so a tab drawn as a blank still advances by its full
  // width.
  for (const char character : text) advances.push_back(width(character));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(color));
  ExtTextOut(dc, topLeft.x, topLeft.y, 0, {}, shown, advances);
}

}  // namespace win16
