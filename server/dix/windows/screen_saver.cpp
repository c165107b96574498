#include "server/dix/windows/screen_saver.h"

#include <algorithm>
#include <array>
#include <random>

#include "platform/user/windows.h"
#include "server/dix/clients.h"
#include "server/dix/colormaps/colormaps.h"
#include "server/dix/graphics/cursors.h"
#include "server/dix/graphics/gc.h"
#include "server/dix/windows/attributes.h"
#include "server/dix/windows/mapping.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {

ScreenSaverSettings screenSaverSettings;

namespace {

// The arguments of the screen's SaveScreen.
constexpr int SCREEN_SAVER_ON = 0, SCREEN_SAVER_OFF = 1, SCREEN_SAVER_FORCER = 2;

constexpr int kWindowOverhang = 32;
constexpr int kSmallestLogo = 32;

struct SaverState {
  bool screenIsSaved = false;
  bool blanked = false;  // By the screen itself.
  WindowRec* pWindow = nullptr;
};

SaverState saver;

int RandomBelow(int limit) {
  static std::minstd_rand generator;
  return static_cast<int>(generator() % static_cast<unsigned>(std::max(limit, 1)));
}

bool LooksLikeBackground(const WindowRec& window, Pixel pixel) {
  const ColormapRec* map = LookupIDByType(window.colormap, RT_COLORMAP);
  if (!map || window.backgroundState != BackgroundState::Pixel) return false;
  std::array<wire::Rgb, 2> colors{};
  QueryColors(*map, std::array{pixel, window.background.pixel}, colors);
  return std::ranges::equal(BytesOf(colors[0]), BytesOf(colors[1]));
}

Pixel ChooseLogoPixel(const WindowRec& window) {
  constexpr int kWhitePercent = 18;
  const ScreenRec& screen = TheScreen();
  bool white = RandomBelow(100) < kWhitePercent;
  if (LooksLikeBackground(window, white ? screen.whitePixel : screen.blackPixel)) white = !white;
  return white ? screen.whitePixel : screen.blackPixel;
}

// Fills a four-sided shape whose corners are relative to `origin`.
void FillStroke(WindowRec& window, const PixelOrPixmap& paint, win16::POINT origin,
                const std::array<win16::POINT, 4>& corners) {
  std::array<DDXPointRec, 4> points;
  std::ranges::transform(corners, points.begin(), [&](win16::POINT corner) {
    return DDXPointRec{Saturate<int16_t>(origin.x + corner.x), Saturate<int16_t>(origin.y + corner.y)};
  });
  const ScratchGC gc(window.depth);
  gc->fillStyle = paint.isPixel() ? FillSolid : FillTiled;
  gc->fgPixel = paint.pixel;
  gc->tile = paint;
  ValidateGC(window, *gc);
  gc->ops->FillPolygon(window, *gc, Convex, CoordModeOrigin, points);
}

// A large X of random size and place: a thin stroke cut to shape, a thick one across it, and a gap through both.
void DrawLogo(WindowRec& window) {
  const ScreenRec& screen = TheScreen();
  const PixelOrPixmap ink{.pixel = ChooseLogoPixel(window)};
  const PixelOrPixmap& ground = window.background;
  const int size = (RandomBelow(std::min(screen.width, screen.height) - kSmallestLogo) + kSmallestLogo) & ~1;
  const win16::POINT at{RandomBelow(screen.width - size) - window.origin.x,
                        RandomBelow(screen.height - size) - window.origin.y};

  const int thin = std::max(size / 11, 1);
  const int gap = (thin + 3) / 4;
  const int span = 2 * thin + gap;
  const int rest = span - span / 2;
  const int half = size / 2;
  const int thick = size / 4;
  FillStroke(window, ink, at, {{{size, 0}, {size - span, 0}, {0, size}, {span, size}}});
  FillStroke(window, ground, at, {{{span / 2, size}, {half, half}, {half + rest, half}, {span, size}}});
  FillStroke(window, ground, at, {{{size - span / 2, 0}, {half, half}, {half - rest, half}, {size - span, 0}}});
  FillStroke(window, ink, at, {{{0, 0}, {thick, 0}, {size, size}, {size - thick, size}}});
  FillStroke(window, ground, at, {{{size - thin, 0}, {size - thin - gap, 0}, {thin, size}, {thin + gap, size}}});
}

// Covers the screen with a window that hides the cursor. False when there can be none.
bool TileScreenSaver(const PixelOrPixmap& background) {
  const ScreenRec& screen = TheScreen();
  const auto made = CreateWindow(RootWindow(),
                                 {.id = FakeClientID(0),
                                  .x = -kWindowOverhang,
                                  .y = -kWindowOverhang,
                                  .width = screen.width + kWindowOverhang,
                                  .height = screen.height + kWindowOverhang,
                                  .attributes = {{CWBackPixel, background.pixel}, {CWOverrideRedirect, true}}},
                                 *serverClient);
  if (!made) return false;
  WindowRec& window = **made;
  saver.pWindow = &window;

  if (!background.isPixel()) {
    window.backgroundState = BackgroundState::Pixmap;
    window.background = background;
    screen.ChangeWindowAttributes(window, CWBackPixmap);
  }
  constexpr int kHotSpot = 8;
  SetWindowCursor(window, AllocCursor(BlankCursorPlane(), BlankCursorPlane(), kHotSpot, kHotSpot, {}, {}));
  MapWindow(window, *serverClient);
  win16::UpdateWindow(window.hwnd);  // Left for later, its first paint would wipe out the logo.
  return true;
}

void StartSaver(ScreenRec& screen) {
  const ScreenSaverSettings& settings = screenSaverSettings;
  saver.blanked = settings.preferBlanking && screen.SaveScreen(screen, SCREEN_SAVER_ON);
  if (saver.blanked || !settings.allowExposures) return;
  if (settings.preferBlanking && TileScreenSaver({.pixel = screen.blackPixel})) return;
  if (TileScreenSaver(RootWindow().background)) DrawLogo(*saver.pWindow);
}

void StopSaver(ScreenRec& screen) {
  if (saver.blanked) {
    screen.SaveScreen(screen, SCREEN_SAVER_OFF);
  } else if (saver.pWindow) {
    FreeResource(std::exchange(saver.pWindow, nullptr)->id);
  }
}

}  // namespace

void ResetScreenSaver() {
  screenSaverSettings = {};
  saver = {};
}

void SaveScreens(uint8_t mode) {
  const bool activate = mode == ScreenSaverActive;
  if (std::exchange(saver.screenIsSaved, activate) == activate) return;
  ScreenRec& screen = TheScreen();
  screen.SaveScreen(screen, SCREEN_SAVER_FORCER);
  if (activate) {
    StartSaver(screen);
  } else {
    StopSaver(screen);
  }
}

WindowRec* ScreenSaverWindow() { return saver.pWindow; }

void DeleteWindowFromScreenSaver(const WindowRec& window) {
  if (saver.pWindow == &window) saver.pWindow = nullptr;
}

}  // namespace quorix
