// A bordered control that shows some of its lines of text, with a scroll bar at the right while they do not all fit.

#ifndef QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_SCROLLING_FIELD_H
#define QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_SCROLLING_FIELD_H

#include <optional>

#include "platform/user/dialogs/controls/control.h"

namespace win16 {

class ScrollingField : public Control {
 public:
  using Control::Control;

  Role role() const override { return Role::Field; }

 protected:
  // Between the border and the text.
  static constexpr int kTextMargin = 3;

  virtual int lineCount() const = 0;
  // Drawing is clipped to the view.
  virtual void paintLine(HDC dc, int line, const RECT& area) = 0;
  virtual SystemColor background() const { return COLOR_WINDOW; }

  // Works the scroll bar. True when the message was for it.
  bool handleScrollBar(const MSG& message);
  void paint(HDC dc) override;

  // Inside the border, without the scroll bar.
  RECT view();
  int pageLines();
  // May lie outside the lines that exist.
  int lineAt(int y);
  void scrollTo(int topLine);
  void reveal(int line);
  int topLine() const { return topLine_; }

 private:
  enum class BarPart { UpArrow, PageUp, Thumb, PageDown, DownArrow };

  bool hasBar() { return lineCount() > pageLines(); }
  RECT bar() const;
  RECT track() const;
  RECT thumb();
  BarPart partAt(int y);
  void step(BarPart part);
  void dragThumb(int y);
  void paintBar(HDC dc);

  int topLine_ = 0;
  std::optional<BarPart> heldPart_;
  int thumbGrip_ = 0;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_DIALOGS_CONTROLS_SCROLLING_FIELD_H
