#include "platform/user/windows/contexts.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "platform/gdi/contexts.h"
#include "platform/gdi/window_support.h"
#include "platform/scoped_value.h"
#include "platform/user/windows/visibility.h"

namespace win16 {
namespace {

struct Loan {
  HDC dc;
  HWND window;  // None: the whole screen.
  bool belongsToClass = false;
  std::optional<Region> limit;
  bool stale = false;  // Memory ran out attaching it; it still draws within its last window at most.
};

struct Contexts {
  std::vector<Loan> loans;
  std::vector<HDC> spare;
  bool announcingPalette = false;
} contexts;

Loan* FindLoan(HDC dc) {
  const auto loan = std::ranges::find(contexts.loans, dc, &Loan::dc);
  return loan == contexts.loans.end() ? nullptr : &*loan;
}

// Whether the whole drawable area costs little: it takes out the window's children and the siblings of it and of each
// of its ancestors, and is kept until the layout changes.
bool WholeAreaIsCheap(const Window& window) {
  constexpr size_t kFewWindows = 64;
  size_t count = window.children.size();
  for (const Window* above = window.parent; above && count < kFewWindows; above = above->parent) {
    count += above->children.size();
  }
  return count < kFewWindows;
}

// Among many windows the drawable area costs much, and a context lent out may never draw again before the layout
// changes once more, so it is worked out when it is needed, and only in part where the whole would cost much.
void Attach(const Loan& loan) {
  const Window* window = FindWindowRecord(loan.window);
  if (!window) return AttachDC(loan.dc, {}, loan.window ? RECT{} : DesktopWindow().rect);
  const POINT origin = CornerOf(ClientRectOnScreen(*window));
  AttachDC(loan.dc, origin, [handle = loan.window, origin, limit = loan.limit](const RECT* within) {
    Window* present = FindWindowRecord(handle);
    if (!present) return Region();
    Region area = within && !WholeAreaIsCheap(*present) ? DrawableArea(*present, *within) : DrawableArea(*present);
    if (limit) area &= limit->moved(origin.x, origin.y);
    return area;
  });
}

// A context that memory ran out for on its way to the caller would never come back, so it goes.
HDC Lend(HWND window, bool belongsToClass) {
  HDC dc;
  if (contexts.spare.empty()) {
    dc = CreateDC("DISPLAY");
  } else {
    dc = contexts.spare.back();
    contexts.spare.pop_back();
  }
  if (!dc) return dc;
  try {
    Attach(contexts.loans.emplace_back(Loan{dc, window, belongsToClass}));
  } catch (const std::bad_alloc&) {
    std::erase_if(contexts.loans, [dc](const Loan& loan) { return loan.dc == dc; });
    DeleteDC(dc);
    throw;
  }
  return dc;
}

// The server asks before every drawing request, nearly always for the same window as last time.
HDC ClassContext(const Window& window) {
  HDC& dc = window.windowClass->context;
  Loan* loan = FindLoan(dc);
  if (!loan) return dc = Lend(window.handle, true);
  if (loan->window != window.handle || loan->stale) {
    // Attached to the window only once it follows it, or a loan cut short would draw in the last window's place.
    Loan next{dc, window.handle, true};
    Attach(next);
    *loan = std::move(next);
  }
  return dc;
}

void AnnouncePaletteChange(HDC realizer) {
  if (contexts.announcingPalette) return;
  const ScopedValue announcing(contexts.announcingPalette, true);
  const Loan* loan = FindLoan(realizer);
  const HWND window = loan ? loan->window : HWND{};
  const bool shared = loan && loan->belongsToClass;
  SendMessage(HWND_BROADCAST, WM_PALETTECHANGED, window.value);
  // The handlers have taken the class context round their own windows, behind the back of its present user.
  if (shared) GetDC(window);
}

}  // namespace

void ResetContexts() {
  contexts = {};
  SetPaletteChangeHook(AnnouncePaletteChange);
}

void LayoutChanged() {
  ForgetDrawableAreas();
  for (const Loan& loan : contexts.loans) Attach(loan);
}

void LimitContext(HDC dc, std::optional<Region> limit) {
  Loan* loan = FindLoan(dc);
  if (!loan) return;
  loan->limit = std::move(limit);
  Attach(*loan);
}

void Unlimit(HDC dc) noexcept {
  try {
    LimitContext(dc, std::nullopt);
  } catch (const std::bad_alloc&) {
    if (Loan* loan = FindLoan(dc)) loan->stale = true;
  }
}

Owned<HDC> ScreenContext(POINT origin, const Region& area) {
  Owned dc(CreateDC("DISPLAY"));
  AttachDC(dc, origin, area);
  return dc;
}

HDC GetDC(HWND handle) {
  if (!handle) return Lend({}, false);
  const Window* window = FindWindowRecord(handle);
  if (!window) return {};
  return window->traits().style & CS_CLASSDC ? ClassContext(*window) : Lend(handle, false);
}

// Never fails, since owners give their contexts back in destructors: one that cannot be made ready again goes.
void ReleaseDC(HWND /*window*/, HDC dc) noexcept {
  if (std::erase_if(contexts.loans, [dc](const Loan& loan) { return loan.dc == dc && !loan.belongsToClass; }) == 0)
    return;
  try {
    ResetDC(dc);
    contexts.spare.push_back(dc);
  } catch (const std::bad_alloc&) {
    DeleteDC(dc);
  }
}

}  // namespace win16
