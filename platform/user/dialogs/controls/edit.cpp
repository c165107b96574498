// The "edit" class: one line that scrolls sideways, or many that wrap. The caret does not blink, so an open dialog
// costs an idle server nothing.

#include <algorithm>

#include "platform/kernel/global_memory.h"
#include "platform/user/dialogs/controls/edit_buffer.h"
#include "platform/user/dialogs/controls/scrolling_field.h"

namespace win16 {
namespace {

using Line = TextLayout::Line;

constexpr size_t kDefaultLimit = 30000;
constexpr uint16_t kEndOfText = 32767;

bool IsDown(WPARAM key) { return GetKeyState(key) < 0; }

std::string ClipboardText(HWND window) {
  if (!OpenClipboard(window)) return {};
  const HGLOBAL block = GetClipboardData(CF_TEXT);
  const std::span<const uint8_t> bytes = GlobalLock(block);
  std::string text(bytes.begin(), std::ranges::find(bytes, 0));
  GlobalUnlock(block);
  CloseClipboard();
  return text;
}

void PutOnClipboard(HWND window, std::string_view text) {
  if (!OpenClipboard(window)) return;
  EmptyClipboard();
  std::vector<uint8_t> terminated(text.begin(), text.end());
  terminated.push_back(0);
  const HGLOBAL block = GlobalCopy(terminated);
  if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  CloseClipboard();
}

class Edit final : public ScrollingField {
 public:
  Edit(HWND window, const CREATESTRUCT& request) : ScrollingField(window, request) { setText(request.title); }

  void enter() override {
    if (!multiLine()) buffer_.selectAll();
    SetFocus(window());
    repaint();
  }

 private:
  bool multiLine() const { return hasStyle(ES_MULTILINE); }
  bool readOnly() const { return hasStyle(ES_READONLY); }
  int lineCount() const override { return static_cast<int>(lines_.size()); }
  void fontChanged() override { textChanged(); }

  SystemColor background() const override {
    return !enabled() || (readOnly() && !multiLine()) ? DialogColor() : COLOR_WINDOW;
  }

  LRESULT handle(const MSG& message) override {
    if (handleScrollBar(message) || handleMouse(message)) return 0;
    switch (message.message) {
      case WM_SETTEXT:
        setText(FromLParam<const std::string_view>(message.lParam));
        return 1;
      case WM_GETTEXT:
        FromLParam<std::string>(message.lParam) = buffer_.text();
        return 1;
      case EM_LIMITTEXT:
        limit_ = message.wParam ? message.wParam : kDefaultLimit;
        return 0;
      case EM_SETSEL:
        buffer_.select(Position(LOWORD(message.lParam)), Position(HIWORD(message.lParam)));
        revealCaret();
        return 1;
      case EM_REPLACESEL:
        buffer_.replaceSelection(TextParameter(message.lParam));
        textChanged();
        return 0;
      case WM_KEYDOWN:
        keyDown(message.wParam);
        return 0;
      case WM_CHAR:
        character(static_cast<char>(message.wParam));
        return 0;
      default:
        return Control::handle(message);
    }
  }

  static size_t Position(uint16_t word) { return word >= kEndOfText ? std::string::npos : word; }

  bool handleMouse(const MSG& message) {
    switch (message.message) {
      case WM_LBUTTONDOWN:
        SetFocus(window());
        SetCapture(window());
        moveCaret(positionAt(MAKEPOINT(message.lParam)), message.wParam & MK_SHIFT);
        return true;
      case WM_MOUSEMOVE:
        if (captured()) moveCaret(positionAt(MAKEPOINT(message.lParam)), true);
        return true;
      case WM_LBUTTONUP:
        if (captured()) ReleaseCapture();
        return true;
      case WM_LBUTTONDBLCLK:
        if (hasStyle(ES_PASSWORD)) {
          buffer_.selectAll();
        } else {
          buffer_.selectWord();
        }
        repaint();
        return true;
      default:
        return false;
    }
  }

  void keyDown(WPARAM key) {
    const bool shift = IsDown(VK_SHIFT);
    const bool control = IsDown(VK_CONTROL) && !IsDown(VK_MENU);  // Both together are AltGr.
    if (const auto target = caretTarget(key, control)) return moveCaret(*target, shift);
    if ((control && key == 'V') || (shift && key == VK_INSERT)) return paste();
    if (control && (key == 'C' || key == VK_INSERT)) return copy();
    if (control && key == 'X') {
      copy();
      return type({});
    }
    if (control && key == 'A') {
      buffer_.selectAll();
      return repaint();
    }
    if (key == VK_BACK) eraseTo(buffer_.before());
    if (key == VK_DELETE) eraseTo(buffer_.after());
  }

  std::optional<size_t> caretTarget(WPARAM key, bool control) {
    const int line = caretLine();
    // Text that is only read scrolls at once, wherever the caret was.
    const int lineUp = (readOnly() ? topLine() : line) - 1;
    const int lineDown = (readOnly() ? topLine() + pageLines() - 1 : line) + 1;
    switch (key) {
      case VK_LEFT:
        return buffer_.before();
      case VK_RIGHT:
        return buffer_.after();
      case VK_HOME:
        return control ? 0 : lines_[line].start;
      case VK_END:
        return control ? shown_.size() : lines_[line].end();
      case VK_UP:
        return positionIn(lineUp, caretX());
      case VK_DOWN:
        return positionIn(lineDown, caretX());
      case VK_PRIOR:
        return positionIn(lineUp - pageLines() + 1, caretX());
      case VK_NEXT:
        return positionIn(lineDown + pageLines() - 1, caretX());
      default:
        return std::nullopt;
    }
  }

  void character(char typed) {
    if (typed == '\n' && multiLine()) type("\r\n");
    if (!IsControlCharacter(typed)) type({&typed, 1});
  }

  void copy() {
    if (!hasStyle(ES_PASSWORD) && !buffer_.selection().empty()) PutOnClipboard(window(), buffer_.selection());
  }

  void paste() {
    const std::string text = ClipboardText(window());
    if (!text.empty()) type(text.substr(0, multiLine() ? text.size() : text.find_first_of("\r\n")));
  }

  void eraseTo(size_t position) {
    if (readOnly()) return;
    if (buffer_.selection().empty()) buffer_.moveCaret(position, true);
    type({});
  }

  void type(std::string_view text) {
    if (readOnly()) return;
    const size_t kept = buffer_.text().size() - buffer_.selection().size();
    const size_t room = limit_ - std::min(limit_, kept);
    if (text.size() > room) MessageBeep(0);
    buffer_.replaceSelection(text.substr(0, room));
    textChanged();
  }

  void setText(std::string_view text) {
    buffer_.selectAll();
    buffer_.replaceSelection(text);
    buffer_.moveCaret(0, false);
    textChanged();
  }

  void textChanged() {
    shown_ = hasStyle(ES_PASSWORD) ? std::string(buffer_.text().size(), '*') : buffer_.text();
    const int wrapWidth = bounds().width() - 2 * (kEdgeWidth + kTextMargin) - GetSystemMetrics(SM_CXVSCROLL);
    lines_ = multiLine() ? layout().wrap(shown_, wrapWidth) : std::vector{Line{0, shown_.size()}};
    revealCaret();
  }

  void moveCaret(size_t position, bool extendSelection) {
    buffer_.moveCaret(position, extendSelection);
    revealCaret();
  }

  void revealCaret() {
    reveal(caretLine());
    if (multiLine()) return;
    const int room = std::max(view().width() - 2 * kTextMargin, 0);
    scrolledX_ = std::clamp(scrolledX_, caretX() - room, caretX());
    scrolledX_ = std::clamp(scrolledX_, 0, std::max(layout().width(shown_) - room, 0));
  }

  int caretLine() const {
    return static_cast<int>(std::ranges::upper_bound(lines_, buffer_.caret(), {}, &Line::start) - lines_.begin()) - 1;
  }

  int caretX() { return offsetIn(lines_[caretLine()], buffer_.caret()); }
  int textLeft() const { return kEdgeWidth + kTextMargin - scrolledX_; }

  int offsetIn(Line line, size_t position) {
    line.length = std::clamp(position, line.start, line.end()) - line.start;
    return layout().width(line.of(shown_));
  }

  size_t positionIn(int index, int x) {
    const Line line = lines_[std::clamp(index, 0, lineCount() - 1)];
    return line.start + layout().indexAt(line.of(shown_), x);
  }

  size_t positionAt(POINT point) { return positionIn(lineAt(point.y), point.x - textLeft()); }

  void paintLine(HDC dc, int index, const RECT& area) override {
    const Line line = lines_[index];
    const POINT start{textLeft(), multiLine() ? area.top : (bounds().height() - area.height()) / 2};
    const auto between = [&](size_t from, size_t to) {
      return RECT{start.x + offsetIn(line, from), start.y, start.x + offsetIn(line, to), start.y + area.height()};
    };
    layout().draw(dc, start, line.of(shown_), textColor());
    if (!focused()) return;

    if (const RECT selected = between(buffer_.selectionStart(), buffer_.selectionEnd()); !selected.empty()) {
      const SavedDC saved(dc);
      IntersectClipRect(dc, selected);
      FillColor(dc, selected, COLOR_HIGHLIGHT);
      layout().draw(dc, start, line.of(shown_), COLOR_HIGHLIGHTTEXT);
    }
    if (index != caretLine()) return;
    PatBlt(dc, start.x + caretX(), start.y, 1, area.height(), DSTINVERT);
  }

  EditBuffer buffer_;
  size_t limit_ = kDefaultLimit;
  std::string shown_;
  std::vector<Line> lines_;
  int scrolledX_ = 0;
};

}  // namespace

void RegisterEditClass() { Control::Register<MakeControl<Edit>>("edit", CS_DBLCLKS, IDC_IBEAM); }

}  // namespace win16
