// The root window of each generation, and its default background.

#include <array>

#include "include/screen.h"
#include "server/dix/clients.h"
#include "server/dix/graphics/cursors.h"
#include "server/dix/graphics/gc.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/layout/save_unders.h"
#include "server/dix/windows/mapping.h"
#include "server/dix/windows/screen_saver.h"
#include "server/dix/windows/window_tree.h"
#include "server/os/log.h"

namespace quorix {
namespace {

// Windows windows may lie beyond the screen, and what is drawn there must not be clipped away.
BoxRec RootClipBox(const ScreenRec& screen) {
  const RootLimits limits = WMRootLimits();
  if (!limits.bigWindowsAllowed) return ClampedBox(0, 0, screen.width, screen.height);
  return ClampedBox(0, 0, limits.maxWidth - 1, limits.maxHeight - 1);
}

}  // namespace

void CreateRootWindow() {
  ScreenRec& screen = TheScreen();
  ResetScreenSaver();
  InitSaveUnders(screen);

  const auto root = std::make_shared<WindowRec>();
  root->pScreen = &screen;
  root->id = FakeClientID(0);
  root->depth = screen.rootDepth;
  root->serialNumber = NextSerialNumber();
  root->width = screen.width;
  root->height = screen.height;
  root->clipList = root->borderClip = root->winSize = root->borderSize = RegionRec(RootClipBox(screen));
  root->visual = screen.rootVisual;
  root->colormap = screen.defColormap;
  root->backgroundState = BackgroundState::Pixel;
  root->background.pixel = screen.whitePixel;
  root->border.pixel = screen.blackPixel;
  AddResource(root->id, RT_WINDOW, root);
  screen.root = root.get();
}

void InitRootWindow() {
  const ScreenRec& screen = TheScreen();
  WindowRec& root = RootWindow();
  if (!screen.CreateWindow(root)) return;
  screen.PositionWindow(root, 0, 0);
  root.cursor = rootCursor;
  MakeRootTile(root);
  screen.ChangeWindowAttributes(root, CWBackPixmap | CWBorderPixel | CWBackingStore | CWCursor);
  MapWindow(root, *serverClient);
  CreateExposeWindow();
}

void MakeRootTile(WindowRec& root) {
  constexpr int kSize = 4;
  // One padded row each, leftmost pixel in the top bit of every byte.
  static constexpr std::array<uint32_t, kSize> kWeave = {0x11111111, 0x44444444, 0x22222222, 0x88888888};

  ScreenRec& screen = TheScreen();
  std::shared_ptr<PixmapRec> tile = screen.CreatePixmap(screen, kSize, kSize, screen.rootDepth);
  if (!tile) FatalError("could not create root tile");

  const ScratchGC gc(screen.rootDepth);
  gc->fgPixel = screen.whitePixel;
  gc->bgPixel = screen.blackPixel;
  ValidateGC(*tile, *gc);
  gc->ops->PutImage(*tile, *gc,
                    {.depth = 1, .width = kSize, .height = kSize, .format = XYBitmap, .bits = AsBytes(kWeave)});
  root.backgroundState = BackgroundState::Pixmap;
  root.background = {.pixmap = std::move(tile)};
}

}  // namespace quorix
