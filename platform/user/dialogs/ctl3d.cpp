// CTL3D: whether dialogs are grey with sunken fields, or white and flat.

#include "platform/user/dialogs/controls/control.h"
#include "platform/user/dialogs/dialogs.h"

namespace win16 {
namespace {

bool registered = false;
bool threeDimensional = false;

}  // namespace

bool Ctl3dRegister(HINSTANCE) { return registered = true; }

bool Ctl3dAutoSubclass(HINSTANCE) { return threeDimensional = registered; }

bool Ctl3dUnregister(HINSTANCE) {
  threeDimensional = false;
  return std::exchange(registered, false);
}

// The colours are looked up at each painting, so there is nothing to refresh.
bool Ctl3dColorChange() { return registered; }

SystemColor DialogColor() { return threeDimensional ? COLOR_BTNFACE : COLOR_WINDOW; }

void DrawField(HDC dc, const RECT& area, SystemColor background) {
  FillColor(dc, area, background);
  if (threeDimensional) return DrawEdge(dc, area, Edge::Sunken);
  FrameColor(dc, area, COLOR_WINDOWFRAME);
}

}  // namespace win16
