/*
 * Checks that what is drawn on the hidden part of a window is kept and comes back when it is
 * uncovered. Most drawing is done twice, on the window and on a plain pixmap of the same size that
 * nothing can cover, and the two are compared pixel by pixel at the end. Window and pixmap have a
 * GC each, so a change of GC state must go through both or the pictures drift apart. Requests for
 * backing store, mapping and covering are made in the order each case depends on.
 */
#include "server/dix/graphics/gc.h"
#include "server/mi/windows/exposures.h"
#include "tests/server/mi/desktop.h"

namespace quorix {
namespace {

class BackingStore : public Desktop {
 protected:
  void SetUp() override {
    Desktop::SetUp();
    window = &create(root(), {6, 8, 46, 48});
    // Once mapped it hides the window from column 14 to the right edge and rows 12 to 27, in the
    // window's own coordinates.
    cover = &create(root(), {20, 20, 60, 36}, 1);
    model = TheScreen().CreatePixmap(TheScreen(), 40, 40, 8);
    gc = CreateGC(8);
    modelGC = CreateGC(8);
    fill(*model, *modelGC, {0, 0, 40, 40}, window->background.pixel);
  }

  static void request(WindowRec& window, uint8_t backingStore) {
    window.backingStore = backingStore;
    TheScreen().ChangeWindowAttributes(window, CWBackingStore);
  }

  // Validates only when it must, as the request handlers do.
  static GCRec& validated(GCRec& gc, DrawableRec& drawable) {
    if (gc.serialNumber != drawable.serialNumber) ValidateGC(drawable, gc);
    return gc;
  }

  static void fill(DrawableRec& drawable, GCRec& gc, wire::Rectangle rectangle, Pixel pixel) {
    // The GC is marked as changed only for a new colour, so a second fill in the same colour can
    // run on the earlier validation.
    if (std::exchange(gc.fgPixel, pixel) != pixel) gc.changed(GCForeground);
    validated(gc, drawable).ops->PolyFillRect(drawable, gc, {&rectangle, 1});
  }

  // The same on the window and on its model.
  void onBoth(const std::function<void(DrawableRec&, GCRec&)>& drawing) {
    drawing(*window, *gc);
    drawing(*model, *modelGC);
  }

  void scribble() {
    for (int count = 0; count < 20; ++count) {
      const wire::Rectangle rectangle{pick(-5, 35), pick(-5, 35), 13, 9};
      // Rectangle and colour are picked before the drawing is repeated, so both targets get the
      // same ones. Rectangles may stick out on all sides and be clipped.
      const Pixel pixel = pick(100, 200);
      onBoth([&](DrawableRec& drawable, GCRec& with) { fill(drawable, with, rectangle, pixel); });
    }
  }

  void expectUncoveringRestoresAll() {
    // Drops earlier exposures, so that what is found after the unmapping comes from it alone. The
    // cover stays unmapped, and a test that goes on must map it again.
    takeExposed(*window);
    unmap(*cover);
    EXPECT_TRUE(takeExposed(*window).empty());
    EXPECT_EQ(PixelsOf(*window), PixelsOf(*model));
  }

  WindowRec* window = nullptr;
  WindowRec* cover = nullptr;
  std::shared_ptr<PixmapRec> model;
  std::unique_ptr<GCRec> gc, modelGC;
};

TEST_F(BackingStore, drawing_on_a_covered_window_can_be_read_back_and_is_there_when_it_is_uncovered) {
  map(*window);
  map(*cover);
  // The empty fill draws nothing but validates the GC with colour 50 before there is a store. The
  // next fill has the same colour, so only a changed serial number of the window can make the GC
  // be validated again.
  onBoth([](DrawableRec& drawable, GCRec& with) { fill(drawable, with, {0, 0, 0, 0}, 50); });
  request(*window, Always);
  onBoth([](DrawableRec& drawable, GCRec& with) { fill(drawable, with, {0, 0, 40, 40}, 50); });
  scribble();

  // The line comes back through the GC as spans, and changes the foreground on the way.
  const DDXPointRec path[] = {{0, 0}, {35, 20}, {5, 38}};
  onBoth([&path](DrawableRec& drawable, GCRec& with) {
    with.alu = GXxor;
    with.lineWidth = 5;
    with.lineStyle = LineDoubleDash;
    with.changed(GCFunction | GCLineWidth | GCLineStyle);
    validated(with, drawable).ops->Polylines(drawable, with, CoordModeOrigin, std::span(path));
  });

  std::vector<uint8_t> image(40 * 40);
  TheScreen().GetImage(*window, 0, 0, 40, 40, ZPixmap, ~0u, image);
  EXPECT_TRUE(std::ranges::equal(image, PixelsOf(*model)));
  expectUncoveringRestoresAll();
}

TEST_F(BackingStore, scrolling_moves_covered_parts_too) {
  request(*window, WhenMapped);
  map(*window);
  map(*cover);
  for (int round = 0; round < 30; ++round) {
    scribble();
    const CopyGeometry copy{pick(0, 10), pick(0, 10), 30, 30, pick(0, 10), pick(0, 10)};
    onBoth([&](DrawableRec& drawable, GCRec& with) {
      // The source stays within the window, 10 + 30 = 40 at most, and its covered parts are in the
      // store, so nothing is reported as missing.
      EXPECT_TRUE(validated(with, drawable).ops->CopyArea(drawable, drawable, with, copy).empty());
    });
    expectUncoveringRestoresAll();
    map(*cover);
  }
}

TEST_F(BackingStore, an_unmapped_window_keeps_its_drawing_only_when_it_asked_for_always) {
  request(*window, Always);
  scribble();
  map(*window);
  EXPECT_TRUE(takeExposed(*window).empty());
  EXPECT_EQ(PixelsOf(*window), PixelsOf(*model));

  request(*window, WhenMapped);
  unmap(*window);
  scribble();
  map(*window);
  // WhenMapped keeps nothing while the window is unmapped, so the whole window is exposed and
  // shows its background.
  EXPECT_EQ(takeExposed(*window).extents, (BoxRec{0, 0, 40, 40}));
  EXPECT_EQ(PixelsOf(*window), std::vector<Pixel>(40 * 40, window->background.pixel));
}

TEST_F(BackingStore, what_a_save_under_covers_comes_back_with_what_was_drawn_meanwhile) {
  map(*window);
  scribble();
  // The flags are set before the request and before the cover is mapped, so they are in place when
  // it first hides the window.
  window->DIXsaveUnder = cover->saveUnder = true;
  request(*window, NotUseful);
  map(*cover);
  for (const int dx : {-9, 4, 13}) {
    scribble();
    move(*cover, dx, -dx / 2);
  }
  expectUncoveringRestoresAll();
}

TEST_F(BackingStore, clearing_reaches_the_covered_parts) {
  request(*window, Always);
  map(*window);
  map(*cover);
  scribble();
  // Width and height 0 mean up to the window's edge. The model gets 40 by 40 from the same corner,
  // and clipping cuts that to the same area.
  miClearToBackground(*window, 10, 15, 0, 0, false);
  fill(*model, *modelGC, {10, 15, 40, 40}, window->background.pixel);
  expectUncoveringRestoresAll();
}

TEST_F(BackingStore, a_plane_of_a_covered_background_is_copied_through_the_clip) {
  request(*window, Always);
  map(*window);
  map(*cover);
  const auto bitmap = TheScreen().CreatePixmap(TheScreen(), 4, 1, 8);
  gc->fgPixel = 9;
  gc->clientClip = RegionRec({1, 0, 3, 1});
  // The background pixel serves as its own plane mask, so the source pixels have the bit set and
  // give foreground 9. The clip lets only columns 1 and 2 through.
  const Mask plane = window->background.pixel;
  EXPECT_TRUE(validated(*gc, *bitmap).ops->CopyPlane(*window, *bitmap, *gc, {20, 20, 4, 1, 0, 0}, plane).empty());
  EXPECT_EQ(PixelsOf(*bitmap), (std::vector<Pixel>{0, 9, 9, 0}));
}

// Backgrounds are painted on the screen alone, through a GC that may have been readied for the store already.
TEST_F(BackingStore, a_gc_whose_guarantee_changes_after_validation_leaves_the_store_alone) {
  request(*window, Always);
  map(*window);
  map(*cover);
  onBoth([](DrawableRec& drawable, GCRec& with) { fill(drawable, with, {0, 0, 40, 40}, 50); });
  gc->fgPixel = 60;
  gc->changed(GCForeground);
  validated(*gc, *window);
  TheScreen().DrawGuarantee(*window, *gc, Guarantee::VisibleAndBacking);
  const wire::Rectangle everything{0, 0, 40, 40};
  // Validated again because the guarantee changed. The fill must reach the screen but leave the
  // stored 50 under the cover.
  validated(*gc, *window).ops->PolyFillRect(*window, *gc, {&everything, 1});
  TheScreen().DrawGuarantee(*window, *gc, Guarantee::Nothing);

  unmap(*cover);
  EXPECT_EQ(PixelsOf(*window)[0], 60u);
  // Row 20, column 30 was covered during the fill, while pixel 0 was in view.
  EXPECT_EQ(PixelsOf(*window)[20 * 40 + 30], 50u);
}

TEST_F(BackingStore, the_budget_refuses_new_stores_until_its_bytes_are_given_back) {
  // At 8 bits a pixel its content takes 2,250,000 bytes, enough to leave no room for the small
  // window.
  WindowRec& large = create(root(), {0, 0, 1500, 1500});
  request(large, Always);
  fill(large, *gc, {0, 0, 1, 1}, 1);
  request(*window, Always);
  EXPECT_FALSE(window->backStorage);
  request(large, NotUseful);
  request(*window, Always);
  EXPECT_TRUE(window->backStorage);
}

}  // namespace
}  // namespace quorix
