// The "static" class: labels, wrapped text, and places for a dialog's own pictures.

#include <climits>

#include "platform/user/dialogs/controls/control.h"

namespace win16 {
namespace {

class StaticText final : public Control {
 public:
  using Control::Control;

  char mnemonic() const override { return hasStyle(SS_NOPREFIX) ? '\0' : LabelMnemonic(GetWindowText(window())); }

 private:
  void paint(HDC dc) override {
    if (kind() == SS_USERITEM) return;
    FillColor(dc, bounds(), DialogColor());
    const std::string text = GetWindowText(window());
    const bool hasRoomToWrap = bounds().height() >= 2 * layout().lineHeight();
    int y = 0;
    for (const TextLayout::Line& line : layout().wrap(text, hasRoomToWrap ? bounds().width() : INT_MAX)) {
      paintLine(dc, line.of(text), y);
      y += layout().lineHeight();
    }
  }

  void paintLine(HDC dc, std::string_view line, int y) {
    const int spare = bounds().width() - (hasStyle(SS_NOPREFIX) ? layout().width(line) : LabelSize(dc, line).cx);
    POINT start{0, y};
    if (kind() == SS_CENTER) start.x = spare / 2;
    if (kind() == SS_RIGHT) start.x = spare;
    if (hasStyle(SS_NOPREFIX)) return layout().draw(dc, start, line, textColor());
    DrawLabel(dc, start, line, textColor());
  }
};

}  // namespace

void RegisterStaticClass() { Control::Register<MakeControl<StaticText>>("static"); }

}  // namespace win16
