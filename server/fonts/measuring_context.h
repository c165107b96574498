// A screen device context with a font selected, for asking Windows about that font.

#ifndef QUORIX_SERVER_FONTS_MEASURING_CONTEXT_H
#define QUORIX_SERVER_FONTS_MEASURING_CONTEXT_H

#include "platform/gdi/contexts.h"
#include "platform/gdi/objects.h"

namespace quorix {

class MeasuringContext {
 public:
  explicit MeasuringContext(win16::HFONT font = {}) : dc_(win16::CreateDC("DISPLAY")) {
    if (font) win16::SelectObject(dc_, font);
  }

  win16::HDC get() const { return dc_; }
  int dotsPerInch() const { return win16::GetDeviceCaps(dc_, win16::LOGPIXELSY); }

 private:
  win16::Owned<win16::HDC> dc_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_MEASURING_CONTEXT_H
