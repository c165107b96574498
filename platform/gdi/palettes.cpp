/*
 * Keeps logical palettes and copies their colours into the hardware palette of an 8-bit display.
 * SelectPalette only records the palette in a context; RealizePalette then loads it, remembers it
 * as the loaded one and calls the change hook. AnimatePalette uses that memory to decide whether
 * its changes must reach the hardware too. The system use mode sets which entries both of them
 * leave alone.
 */
#include "platform/gdi/palettes.h"

#include "platform/gdi/core/device_context.h"
#include "platform/gdi/core/palette_manager.h"
#include "platform/gdi/window_support.h"
#include "platform/kernel/modules.h"

namespace win16 {
namespace {

int systemUse = SYSPAL_STATIC;
// Weak, so that being loaded doesn't keep a palette alive. An expired pointer locks to null and
// matches no live palette.
std::weak_ptr<gdi::Palette> loadedPalette;
std::function<void(HDC)> onPaletteChange;

bool DisplayHasPalette() { return gdi::Screen().depth() == 8; }

COLORREF ColorOf(PALETTEENTRY entry) { return RGB(entry.peRed, entry.peGreen, entry.peBlue); }

// With twenty static colours and 256 hardware entries, these are 0 to 9 and 246 to 255, or just 0
// and 255 under SYSPAL_NOSTATIC. Indices past the end also count as static, which keeps Load and
// AnimatePalette inside the table.
bool IsStatic(size_t index) {
  const size_t atEachEnd = systemUse == SYSPAL_STATIC ? gdi::kStaticColorCount / 2 : 1;
  return index < atEachEnd || index >= gdi::HardwarePalette().size() - atEachEnd;
}

// Returns how many hardware entries count as changed.
int Load(gdi::Palette& palette) {
  int changed = 0;
  for (size_t index = 0; index < palette.entries.size(); ++index) {
    if (IsStatic(index) || palette.entries[index].peFlags & PC_EXPLICIT) continue;
    // The hardware call must stay on the left: `||` would skip it for an unrealized palette if the
    // flag came first. With the flag set, an entry counts even if its colour was already there.
    changed += gdi::SetHardwareColor(index, ColorOf(palette.entries[index])) || palette.unrealized;
  }
  palette.unrealized = false;
  return changed;
}

void DisplaySetPalette(int start, std::span<const PALETTEENTRY> entries) {
  if (!DisplayHasPalette()) return;
  for (size_t nth = 0; nth < entries.size(); ++nth) gdi::SetHardwareColor(start + nth, ColorOf(entries[nth]));
}

}  // namespace

void gdi::ResetPaletteManager() {
  systemUse = SYSPAL_STATIC;
  ResetHardwarePalette();
  DisplaySetPaletteProc* const setPalette = DisplaySetPalette;
  RegisterBuiltInLibrary("DISPLAY", {{kDisplaySetPaletteOrdinal, reinterpret_cast<FARPROC>(setPalette)}});
}

COLORREF gdi::ColorInPalette(const Palette& palette, size_t index) {
  if (index < palette.entries.size()) {
    const PALETTEENTRY entry = palette.entries[index];
    if (!(entry.peFlags & PC_EXPLICIT)) return win16::ColorOf(entry);
    // An explicit entry names a hardware index in peRed, so {7, 0, 0, PC_EXPLICIT} gives the
    // screen's colour for pixel 7.
    index = entry.peRed;
  }
  return ColorOf(Screen(), static_cast<uint32_t>(index));
}

HPALETTE CreatePalette(std::span<const PALETTEENTRY> entries) {
  const bool loadable = std::ranges::any_of(entries, [](PALETTEENTRY entry) { return !(entry.peFlags & PC_EXPLICIT); });
  return gdi::Add<HPALETTE>(gdi::Palette{{entries.begin(), entries.end()}, loadable});
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, bool forceBackground) {
  gdi::DeviceContext* dc = gdi::FindDC(hdc);
  if (!dc || !gdi::Find<gdi::Palette>(palette)) return {};
  dc->backgroundPalette = forceBackground;
  return std::exchange(dc->palette, gdi::Selection<gdi::Palette, HPALETTE>(palette)).handle;
}

int RealizePalette(HDC hdc) {
  const gdi::DeviceContext* dc = gdi::FindDC(hdc);
  if (!dc || !DisplayHasPalette() || dc->backgroundPalette || !dc->palette->loadable) return 0;
  loadedPalette = dc->palette.object;
  const int changed = Load(*dc->palette.object);
  // Load has already cleared the unrealized flag, so a hook that realizes the same palette again
  // doesn't count every entry afresh.
  if (changed > 0 && onPaletteChange) onPaletteChange(hdc);
  return changed;
}

bool UnrealizeObject(HPALETTE palette) {
  auto* found = gdi::Find<gdi::Palette>(palette);
  if (found) found->unrealized = true;
  return found != nullptr;
}

void AnimatePalette(HPALETTE palette, int start, std::span<const PALETTEENTRY> entries) {
  auto* found = gdi::Find<gdi::Palette>(palette);
  if (!found || start < 0) return;
  const bool shown = loadedPalette.lock().get() == found;
  for (size_t nth = 0; nth < entries.size() && start + nth < found->entries.size(); ++nth) {
    PALETTEENTRY& entry = found->entries[start + nth];
    if (!(entry.peFlags & PC_RESERVED)) continue;
    entry = {entries[nth].peRed, entries[nth].peGreen, entries[nth].peBlue, PC_RESERVED};
    if (shown && !IsStatic(start + nth)) gdi::SetHardwareColor(start + nth, ColorOf(entry));
  }
}

std::vector<PALETTEENTRY> GetSystemPaletteEntries(HDC hdc) {
  std::vector<PALETTEENTRY> entries;
  if (!gdi::FindDC(hdc)) return entries;
  for (const COLORREF color : gdi::HardwarePalette()) {
    entries.push_back({GetRValue(color), GetGValue(color), GetBValue(color)});
  }
  return entries;
}

int SetSystemPaletteUse(HDC hdc, int use) {
  if (!gdi::FindDC(hdc) || !DisplayHasPalette() || (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC)) return 0;
  // Going back to static use restores the static colours at once, since Load will skip those
  // entries from now on.
  if (use == SYSPAL_STATIC) gdi::LoadStaticColors();
  return std::exchange(systemUse, use);
}

void SetPaletteChangeHook(std::function<void(HDC)> hook) { onPaletteChange = std::move(hook); }

}  // namespace win16
