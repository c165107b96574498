// MessageBox: a dialog laid out around its text.

#include <algorithm>

#include "platform/kernel/process.h"
#include "platform/kernel/text.h"
#include "platform/user/console_listener.h"
#include "platform/user/dialogs/controls/control.h"
#include "platform/user/dialogs/dialog_window.h"
#include "platform/user/dialogs/message_icons.h"

namespace win16 {
namespace {

constexpr unsigned kIconMask = 0x00F0;
constexpr int kIconId = 20, kTextId = 21;

// In dialog units.
constexpr int kMargin = 10, kButtonWidth = 50, kButtonHeight = 14, kButtonGap = 6, kWidestText = 260;

// This one rule picks the button drawn as default, the one that gets the focus, and the answer
// given when nobody is watching.
int DefaultAnswer(unsigned style) { return (style & MB_OKCANCEL) && (style & MB_DEFBUTTON2) ? IDCANCEL : IDOK; }

// Other machines have a say in some texts, and must not get to drive the terminal.
std::string AsOneLine(std::string_view text) {
  std::string line;
  for (const std::string_view part : SplitLines(text)) {
    // A blank line adds no second space: "a", "" and "b" give "a", then "a ", then "a b".
    if (!line.empty() && !line.ends_with(' ')) line += ' ';
    line += TrimBlanks(part);
  }
  // This has to follow the split, which needs the line breaks still in place.
  std::ranges::replace_if(line, IsControlCharacter, ' ');
  return line;
}

// Takes the widest line and the sum of the line heights, in pixels, and caps both at the limit.
SIZE WrappedSize(const TextLayout& layout, std::string_view text, SIZE limit) {
  SIZE size;
  for (const TextLayout::Line& line : layout.wrap(text, limit.cx)) {
    size = {std::max(size.cx, layout.width(line.of(text))), size.cy + layout.lineHeight()};
  }
  return {std::min(size.cx, limit.cx), std::min(size.cy, limit.cy)};
}

// Expects the final width, and a height that ends one margin below the body. That height becomes
// the top of the row and then grows by the row and a margin. At the smallest width of 126, two
// buttons take 106 and start at 10, while a single one starts at 38.
void AddButtons(DialogTemplate& box, unsigned style) {
  const int count = style & MB_OKCANCEL ? 2 : 1;
  int x = (box.width - count * kButtonWidth - (count - 1) * kButtonGap) / 2;
  const auto add = [&](std::string_view label, int id) {
    const uint32_t kind = id == DefaultAnswer(style) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    box.controls.push_back({"button", label, id, x, box.height, kButtonWidth, kButtonHeight, kind});
    x += kButtonWidth + kButtonGap;
  };
  add("OK", IDOK);
  if (style & MB_OKCANCEL) add("Cancel", IDCANCEL);
  box.height += kButtonHeight + kMargin;
}

DialogTemplate LayOut(std::string_view text, std::string_view caption, unsigned style) {
  const TextLayout layout(CreateDialogFont(kDialogFace, kDialogPointSize));
  const DialogUnits units(layout);
  const SIZE limit{units.toPixels({kWidestText, 0}).cx, GetSystemMetrics(SM_CYSCREEN) * 2 / 3};
  const SIZE textSize = units.enoughFor(WrappedSize(layout, text, limit));
  // Without an icon this stays zero, and the text then starts at the left margin.
  const SIZE icon = style & kIconMask ? units.enoughFor({kMessageIconSize, kMessageIconSize}) : SIZE{};
  // The caption is drawn in the desktop font, not the dialog's. The extra leaves room for the
  // boxes that WS_SYSMENU brings.
  const int captionPixels = TextLayout(DesktopFont()).width(caption) + 3 * GetSystemMetrics(SM_CYCAPTION);
  const int textLeft = icon.cx > 0 ? icon.cx + 2 * kMargin : kMargin;
  const int bodyHeight = std::max(textSize.cy, icon.cy);

  DialogTemplate box{.caption = caption,
                     .width = std::max({textLeft + textSize.cx + kMargin, units.enoughFor({captionPixels, 0}).cx,
                                        2 * (kButtonWidth + kMargin) + kButtonGap}),
                     .height = bodyHeight + 2 * kMargin,
                     .style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME};
  // The icon stays at the top and the text is centred against the body: with a body of 20 and text
  // of 8, the text starts at 10 + 6 = 16.
  box.controls = {{"static", "", kIconId, kMargin, kMargin, icon.cx, icon.cy, SS_USERITEM},
                  {"static", text, kTextId, textLeft, kMargin + (bodyHeight - textSize.cy) / 2, textSize.cx,
                   textSize.cy, SS_NOPREFIX}};
  AddButtons(box, style);
  return box;
}

void PaintIcon(HWND place, unsigned icon) { DrawMessageIcon(WindowDC(place), {}, icon, GetSysColor(DialogColor())); }

bool BoxProcedure(HWND box, UINT message, WPARAM wParam, unsigned style) {
  switch (message) {
    case WM_INITDIALOG:
      return true;
    case WM_SETFOCUS:
      SetFocus(GetDlgItem(box, DefaultAnswer(style)));
      return true;
    case WM_PAINT:
      if (style & kIconMask) PaintIcon(GetDlgItem(box, kIconId), style & kIconMask);
      return true;
    case WM_COMMAND:
      EndDialog(box, wParam);
      return true;
    default:
      return false;
  }
}

}  // namespace

int MessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned style) {
  ReportToTerminal(AsOneLine(caption) + (caption.empty() ? "" : ": ") + AsOneLine(text));
  // The terminal has the message by now, so without a watcher the call answers at once instead of
  // waiting for a button.
  if (!SomeoneIsWatching()) return DefaultAnswer(style);
  const auto procedure = [style](HWND box, UINT message, WPARAM wParam, LPARAM) {
    return BoxProcedure(box, message, wParam, style);
  };
  const Modality modality = style & (MB_TASKMODAL | MB_SYSTEMMODAL) ? Modality::Task : Modality::Owner;
  const int answer = RunDialog(LayOut(text, caption, style), owner, procedure, modality);
  // With a Cancel button, a result other than IDOK counts as Cancel. Without one, closing the box
  // also means IDOK.
  return (style & MB_OKCANCEL) && answer != IDOK ? IDCANCEL : IDOK;
}

}  // namespace win16
