// The device contexts lent to windows. Each stays confined to what shows of its window, however the windows change.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_CONTEXTS_H
#define QUORIX_PLATFORM_USER_WINDOWS_CONTEXTS_H

#include <optional>

#include "platform/gdi/objects.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {

void ResetContexts();

// To be called when any window's place, size, visibility or style has changed.
void LayoutChanged();

// Confines a window's context further, to a region of the client area; no region lifts that limit.
void LimitContext(HDC dc, std::optional<Region> limit);
// Lifts the limit. Without the memory for that, the context keeps it until it is next got.
void Unlimit(HDC dc) noexcept;

// For the desktop's own drawing. `area` is in screen coordinates.
Owned<HDC> ScreenContext(POINT origin, const Region& area);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_CONTEXTS_H
