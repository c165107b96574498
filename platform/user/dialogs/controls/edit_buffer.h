// The text of an edit control with its caret and selection. The caret never rests between a CR and its LF.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_EDIT_BUFFER_H
#define QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_EDIT_BUFFER_H

#include <algorithm>
#include <string>
#include <string_view>

namespace win16 {

class EditBuffer {
 public:
  // Beyond this the oldest text goes, since another machine may append to a log for ever.
  static constexpr size_t kMaxLength = 256 * 1024;

  const std::string& text() const { return text_; }
  size_t caret() const { return caret_; }
  size_t selectionStart() const { return std::min(anchor_, caret_); }
  size_t selectionEnd() const { return std::max(anchor_, caret_); }
  std::string_view selection() const {
    return std::string_view(text_).substr(selectionStart(), selectionEnd() - selectionStart());
  }

  // The places next to the caret.
  size_t before() const { return settle(caret_ - std::min<size_t>(caret_, 1)); }
  size_t after() const { return settle(caret_ + (text_.compare(caret_, 2, "\r\n") == 0 ? 2 : 1)); }

  void moveCaret(size_t position, bool extendSelection) {
    caret_ = settle(position);
    if (!extendSelection) anchor_ = caret_;
  }

  void select(size_t anchor, size_t caret) {
    moveCaret(anchor, false);
    moveCaret(caret, true);
  }

  void selectAll() { select(0, text_.size()); }

  void selectWord() {
    constexpr std::string_view kBlanks = " \t\r\n";
    select(caret_ == 0 ? 0 : text_.find_last_of(kBlanks, caret_ - 1) + 1, text_.find_first_of(kBlanks, caret_));
  }

  void replaceSelection(std::string_view replacement) {
    const size_t end = selectionStart() + replacement.size();
    text_.replace(selectionStart(), selection().size(), replacement);
    const size_t excess = text_.size() - std::min(text_.size(), kMaxLength);
    text_.erase(0, excess);
    moveCaret(end - std::min(end, excess), false);
  }

 private:
  size_t settle(size_t position) const {
    position = std::min(position, text_.size());
    return position > 0 && text_.compare(position - 1, 2, "\r\n") == 0 ? position - 1 : position;
  }

  std::string text_;
  size_t anchor_ = 0, caret_ = 0;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_EDIT_BUFFER_H
