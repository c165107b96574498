#include "frontend/snapshot/screen_copy.h"

#include <vector>

#include "platform/byte_reader.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/screen/palettes.h"
#include "server/ddx/win/screen/screen.h"
#include "server/ddx/win/windows/carriers.h"

namespace quorix {

using namespace win16;

namespace {

// Anything up to this wide or high is taken for a slip of the hand.
constexpr int kLargestRefusedSide = 6;

std::optional<Dib> ReadScreen(const RECT& area) {
  const Owned memory(CreateCompatibleDC());
  Owned<HBITMAP> bitmap;
  {
    const WindowDC screen({});
    bitmap.reset(CreateCompatibleBitmap(screen, area.width(), area.height()));
    const Selected selected(memory, bitmap);
    BitBlt(memory, 0, 0, area.width(), area.height(), screen, area.left, area.top, SRCCOPY);
  }
  if (!winTrueColor) {
    SelectPalette(memory, winDefaultPalette, false);
    RealizePalette(memory);
  }
  return GetDIBits(memory, bitmap, winScreenDepth, DIB_RGB_COLORS);
}

HGLOBAL PackDib(const Dib& dib) {
  const BITMAPINFOHEADER header{
      .biWidth = dib.header.biWidth, .biHeight = dib.header.biHeight, .biBitCount = dib.header.biBitCount};
  std::vector<uint8_t> packed;
  const auto append = [&](Bytes bytes) { packed.insert(packed.end(), bytes.begin(), bytes.end()); };
  append(BytesOf(header));
  for (const RGBQUAD& color : dib.colors) append(BytesOf(color));
  append(dib.bits);
  return GlobalCopy(packed);
}

bool ReplaceClipboard(HWND window, HGLOBAL dib) {
  if (!OpenClipboard(window)) return false;
  const bool taken = EmptyClipboard() && SetClipboardData(CF_DIB, dib);
  CloseClipboard();
  return taken;
}

}  // namespace

bool CopyScreenAreaToClipboard(HWND window, const RECT& area) {
  if (area.width() <= kLargestRefusedSide || area.height() <= kLargestRefusedSide) return false;
  const auto dib = ReadScreen(area);
  const HGLOBAL block = dib ? PackDib(*dib) : HGLOBAL{};
  if (block && ReplaceClipboard(window, block)) return true;
  GlobalFree(block);
  return false;
}

void CopyWindowToClipboard(HWND hwnd) { CopyScreenAreaToClipboard(hwnd, winClientRectOnScreen(hwnd)); }

}  // namespace quorix
