// Measuring, wrapping and drawing the Latin-1 text of controls. Control characters are shown as blanks.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_TEXT_LAYOUT_H
#define QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_TEXT_LAYOUT_H

#include <array>
#include <string_view>
#include <vector>

#include "platform/handles.h"
#include "platform/user/desktop.h"

namespace win16 {

class TextLayout {
 public:
  // Without its line end.
  struct Line {
    size_t start = 0, length = 0;

    size_t end() const { return start + length; }
    std::string_view of(std::string_view text) const { return text.substr(start, length); }
  };

  explicit TextLayout(HFONT font);

  int lineHeight() const { return lineHeight_; }
  int width(char character) const { return widths_[static_cast<uint8_t>(character)]; }
  int width(std::string_view text) const;
  // The boundary between characters that is nearest to `x`.
  size_t indexAt(std::string_view text, int x) const;
  // Breaks at LF or CR LF, and after the last blank that fits. There is always at least one line.
  std::vector<Line> wrap(std::string_view text, int maxWidth) const;

  // The font must be selected in the context.
  void draw(HDC dc, POINT topLeft, std::string_view text, SystemColor color) const;

 private:
  void wrapParagraph(std::string_view text, Line paragraph, int maxWidth, std::vector<Line>& lines) const;

  std::array<int, 256> widths_{};
  int lineHeight_ = 1;
};

constexpr bool IsControlCharacter(char character) { return (character & 0x7F) < ' ' || character == 0x7F; }

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_TEXT_LAYOUT_H
