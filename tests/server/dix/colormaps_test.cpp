/*
 * Drives the colormap functions as three clients and checks the pixels and masks handed out, the
 * errors returned and what the display layer is told. The fixture installs a screen whose hooks
 * write to the global `palettes` and take the cells listed in the global `reserved`, so a test
 * fills `reserved` before it creates a map. Cells are counted for each client, and closing a
 * client gives back what it still holds.
 */
#include "server/dix/colormaps/colormaps.h"

#include <gmock/gmock.h>

#include <map>

#include "server/dix/resources.h"

namespace quorix {
namespace {

using testing::ElementsAre;
using Values = std::array<int, 3>;

constexpr int kAlice = 1, kBob = 2;
constexpr uint8_t kAllPrimaries = DoRed | DoGreen | DoBlue;
constexpr VisualRec kPseudo{1, PseudoColor, 8, 256, 8};
constexpr VisualRec kStatic{2, StaticColor, 8, 4, 2};
constexpr VisualRec kTrue{3, TrueColor, 8, 256, 24, 0xFF, 0xFF00, 0xFF0000, 0, 8, 16};
// Each channel has four cells of its own: red is picked by bits 0 and 1, green by 2 and 3, blue by
// 4 and 5.
constexpr VisualRec kDirect{4, DirectColor, 8, 4, 6, 0x03, 0x0C, 0x30, 0, 2, 4};

// What the display layer has been told, by map and pixel.
std::map<XID, std::map<Pixel, Values>> palettes;
// What it takes for itself in each new map.
std::map<Pixel, wire::Rgb> reserved;

Values ValuesOf(wire::Rgb color) { return {color.red, color.green, color.blue}; }

Values Query(const ColormapRec& map, Pixel pixel) {
  wire::Rgb color{};
  EXPECT_EQ(QueryColors(map, {&pixel, 1}, {&color, 1}).error, Success);
  return ValuesOf(color);
}

// Looks at the first channel only, which is red in a DirectColor map.
ptrdiff_t FreeCells(const ColormapRec& map) {
  return std::ranges::count(map.channels.front().cells, ColormapEntry::kFree, &ColormapEntry::refcnt);
}

class Colormaps : public testing::Test {
 protected:
  Colormaps() {
    // Both globals outlive a test, so leftovers would reach the next one.
    palettes.clear();
    reserved.clear();
    screenInfo.screen = std::make_unique<ScreenRec>();
    ScreenRec& screen = TheScreen();
    // Colours stay exact, so values as close as 1 and 2 remain different colours.
    screen.ResolveColor = [](wire::Rgb color, const VisualRec&) { return color; };
    screen.DestroyColormap = screen.UninstallColormap = [](ColormapRec&) {};
    // Runs while the map is being created and takes the reserved cells for client 0, each at the
    // pixel asked for.
    screen.CreateColormap = [](ColormapRec& map) {
      for (const auto& [pixel, color] : reserved) EXPECT_EQ(AllocColor(map, color, 0, pixel)->pixel, pixel);
      return true;
    };
    screen.StoreColors = [](ColormapRec& map, std::span<const wire::ColorItem> items) {
      for (const wire::ColorItem& item : items) palettes[map.mid][item.pixel] = {item.red, item.green, item.blue};
    };
    for (ClientRec& client : clients_) InitClientResources(client);
  }

  ~Colormaps() override {
    // The clients' maps are freed while the screen and its hooks still exist, so the screen goes
    // last.
    for (const int client : {kBob, kAlice, 0}) Close(client);
    screenInfo.screen.reset();
  }

  static ColormapRec& NewMap(const VisualRec& visual, int client = 0, uint8_t alloc = AllocNone) {
    // The result is not checked, so this serves only maps whose creation must succeed.
    return **CreateColormap(FakeClientID(client), visual, alloc, client);
  }

  static void ReserveBothEnds() {
    for (uint16_t i = 0; i < 10; ++i) {
      reserved[i] = {i, 0, 0};
      // Blue starts at 1, since 0 would make cell 246 a second black beside cell 0.
      reserved[246 + i] = {0, 0, static_cast<uint16_t>(i + 1)};
    }
  }

  void Close(int client) { FreeClientResources(clients_[client]); }

 private:
  std::array<ClientRec, 3> clients_{{{.index = 0}, {.index = kAlice}, {.index = kBob}}};
};

TEST_F(Colormaps, equal_colours_share_a_cell_until_its_last_user_goes) {
  ColormapRec& map = NewMap(kPseudo);
  const Pixel pixel = AllocColor(map, {1, 2, 3}, kAlice)->pixel;
  EXPECT_EQ(AllocColor(map, {1, 2, 3}, kBob)->pixel, pixel);
  EXPECT_EQ(AllocColor(map, {1, 2, 3}, kBob)->pixel, pixel);
  EXPECT_THAT(palettes[map.mid][pixel], ElementsAre(1, 2, 3));

  // Alice holds the cell once and Bob twice. Her second free fails because she has nothing left,
  // and Bob's two uses go together when he closes.
  EXPECT_EQ(FreeColors(map, kAlice, {&pixel, 1}).error, Success);
  EXPECT_EQ(FreeColors(map, kAlice, {&pixel, 1}).error, BadAccess);
  EXPECT_EQ(FreeCells(map), 255);
  Close(kBob);
  EXPECT_EQ(FreeCells(map), 256);
}

TEST_F(Colormaps, a_client_has_one_record_for_a_map_however_often_it_starts_afresh) {
  ColormapRec& map = NewMap(kPseudo);
  const XID before = FakeClientID(kAlice);
  for (int round = 0; round < 5; ++round) {
    const Pixel pixel = AllocColor(map, {1, 2, 3}, kAlice)->pixel;
    FreeColors(map, kAlice, {&pixel, 1});
  }
  // Only one ID was used between the two calls, so the record made in the first round stays when
  // its last cell is freed and serves the later rounds. It goes with the map.
  EXPECT_EQ(FakeClientID(kAlice), before + 2);
  EXPECT_TRUE(ResourceExists(before + 1));
  FreeResource(map.mid);
  EXPECT_FALSE(ResourceExists(before + 1));
}

TEST_F(Colormaps, a_full_map_shares_but_offers_no_nearest_colour) {
  ColormapRec& map = NewMap(kPseudo);
  for (uint16_t i = 0; i < 256; ++i) ASSERT_EQ(AllocColor(map, {i, 0, 0}, kAlice)->pixel, i);
  // One unit of blue away from cell 7 is already a different colour, and no cell is free to hold
  // it.
  EXPECT_EQ(AllocColor(map, {7, 0, 1}, kBob).error(), BadAlloc);
  EXPECT_EQ(AllocColor(map, {7, 0, 0}, kBob)->pixel, 7u);
}

TEST_F(Colormaps, a_static_map_gives_the_first_nearest_cell_and_nothing_writable) {
  // From black, the square of the distance to cell 0 is just above 2^32.
  reserved = {{0, {0xFFFF, 400, 0}}, {1, {9000, 0, 0}}, {2, {0, 9000, 0}}, {3, {0xFFFF, 0xFFFF, 0xFFFF}}};
  ColormapRec& map = NewMap(kStatic);
  // Cell 0 is at 65535² + 400², which in 32 bits would wrap to 28929 and seem nearest. Cells 1 and
  // 2 tie at 9000², and the lower pixel wins.
  const auto nearest = AllocColor(map, {0, 0, 0}, kAlice);
  EXPECT_EQ(nearest->pixel, 1u);
  EXPECT_THAT(ValuesOf(nearest->color), ElementsAre(9000, 0, 0));
  EXPECT_EQ(AllocColorCells(kAlice, map, 1, 0, false).error(), BadAlloc);
  EXPECT_EQ(CreateColormap(FakeClientID(kAlice), kStatic, AllocAll, kAlice).error(), BadMatch);
}

TEST_F(Colormaps, true_colour_is_arithmetic_and_frees_each_channel_by_its_own_planes) {
  ColormapRec& map = NewMap(kTrue, 0, AllocAll);
  // The top 8 bits of each primary are kept, with red in the lowest byte: FF, FA and FA make
  // 0xFAFAFF.
  EXPECT_EQ(AllocColor(map, {0xFF00, 0xFA00, 0xFA12}, kAlice)->pixel, 0xFAFAFFu);
  EXPECT_THAT(Query(map, 0x030201), ElementsAre(0x101, 0x202, 0x303));
  EXPECT_THAT(Query(map, 0xFFFFFF), ElementsAre(0xFFFF, 0xFFFF, 0xFFFF));

  for (int level = 0; level < 256; ++level) {
    const auto value = static_cast<uint16_t>(level << 8);
    ASSERT_TRUE(AllocColor(map, {value, value, value}, kBob));
  }
  // Bob holds each level once in each channel. Pixel 0 with all planes frees the 256 cells of each
  // channel once, not once for each of the 2^24 pixels, so a second free finds nothing.
  const Pixel black = 0;
  EXPECT_EQ(FreeColors(map, kBob, {&black, 1}, 0xFFFFFF).error, Success);
  EXPECT_EQ(FreeColors(map, kBob, {&black, 1}).error, BadAccess);
}

TEST_F(Colormaps, planes_step_round_the_reserved_cells) {
  ReserveBothEnds();
  ColormapRec& map = NewMap(kPseudo);
  const auto cells = AllocColorCells(kAlice, map, 4, 2, true);
  // Two adjacent planes need blocks of four cells. The block at 8 contains the reserved 8 and 9,
  // so the first whole one starts at 12 though 10 and 11 are free.
  EXPECT_THAT(cells->pixels, ElementsAre(12, 16, 20, 24));
  EXPECT_THAT(cells->masks, ElementsAre(1, 2));
  EXPECT_EQ(FreeCells(map), 236 - 16);

  // All of these ask for far more cells than the map has, and 31 or more planes would overflow a
  // plain 32-bit shift of the count.
  for (const int planes : {8, 31, 32, 65535}) {
    EXPECT_EQ(AllocColorCells(kAlice, map, 65535, planes, false).error(), BadAlloc);
    EXPECT_EQ(AllocColorPlanes(kAlice, map, 1, {planes, planes, planes}, false).error(), BadAlloc);
  }
  // Plane 0x100 leads outside the map, and 12 with all the planes gives the reported 0x10F. The 16
  // valid cells are freed all the same.
  const Status status = FreeColors(map, kAlice, cells->pixels, 0x103);
  EXPECT_EQ(status.error, BadValue);
  EXPECT_EQ(status.value, 0x10Fu);
  EXPECT_EQ(FreeCells(map), 236);
}

TEST_F(Colormaps, scattered_cells_serve_only_planes_that_need_not_be_contiguous) {
  ColormapRec& map = NewMap(kPseudo);
  ASSERT_TRUE(AllocColorCells(kAlice, map, 256, 0, false));
  // Frees 0x02, 0x22, 0x82 and 0xA2, which differ only in bits 5 and 7. No two adjacent planes can
  // link them.
  FreeColors(map, kAlice, std::array<Pixel, 1>{2}, 0xA0);
  EXPECT_EQ(AllocColorCells(kBob, map, 1, 2, true).error(), BadAlloc);
  const auto cells = AllocColorCells(kBob, map, 1, 2, false);
  EXPECT_THAT(cells->pixels, ElementsAre(2));
  EXPECT_THAT(cells->masks, ElementsAre(0x20, 0x80));
}

TEST_F(Colormaps, storing_goes_on_past_bad_items_and_reports_the_last) {
  ColormapRec& map = NewMap(kPseudo);
  const Pixel fixed = AllocColor(map, {1, 1, 1}, kAlice)->pixel;
  const Pixel writable = AllocColorCells(kAlice, map, 1, 0, false)->pixels.front();
  const std::vector<wire::ColorItem> items = {{writable, 4, 5, 6, kAllPrimaries},
                                              {256, 0, 0, 0, kAllPrimaries},
                                              {fixed, 9, 9, 9, kAllPrimaries},
                                              {writable, 0, 7, 0, DoGreen}};
  // Pixel 256 is out of range and the shared cell is read-only; the later error is returned. The
  // last item still changes green alone, so 4, 5, 6 becomes 4, 7, 6.
  EXPECT_EQ(StoreColors(map, items).error, BadAccess);
  EXPECT_THAT(Query(map, fixed), ElementsAre(1, 1, 1));
  EXPECT_THAT(Query(map, writable), ElementsAre(4, 7, 6));
  EXPECT_THAT(palettes[map.mid][writable], ElementsAre(4, 7, 6));
}

TEST_F(Colormaps, colour_planes_share_each_primary_across_the_planes_of_the_others) {
  ColormapRec& map = NewMap(kPseudo);
  const auto cells = AllocColorPlanes(kAlice, map, 1, {1, 1, 0}, true);
  EXPECT_THAT(cells->masks, ElementsAre(1, 2, 0));
  StoreColors(map, std::array<wire::ColorItem, 2>{{{0, 10, 20, 30, kAllPrimaries}, {3, 11, 21, 31, kAllPrimaries}}});

  // Bit 0 selects red, bit 1 selects green, and all four pixels share one blue, so the 31 stored
  // last replaces 30 everywhere. The display must also hear of pixels 1 and 2, which were never
  // stored directly.
  const std::map<Pixel, Values> expected = {{0, {10, 20, 31}}, {1, {11, 20, 31}}, {2, {10, 21, 31}}, {3, {11, 21, 31}}};
  for (const auto& [pixel, values] : expected) EXPECT_EQ(Query(map, pixel), values);
  EXPECT_EQ(palettes[map.mid], expected);

  // A cell that is freed shares nothing in its next life.
  FreeColors(map, kAlice, std::array<Pixel, 1>{0});
  // Cell 0 shared its green with pixel 1, which must now keep its 20.
  EXPECT_EQ(AllocColor(map, {1, 2, 3}, kBob)->pixel, 0u);
  EXPECT_EQ(Query(map, 1), expected.at(1));
}

TEST_F(Colormaps, direct_colour_takes_cells_in_all_channels_or_in_none) {
  ColormapRec& map = NewMap(kDirect);
  // This takes two red cells, one green and all four blue. Later requests fail for lack of blue,
  // and must not keep the red cells they could have had.
  const auto cells = AllocColorPlanes(kAlice, map, 1, {1, 0, 2}, true);
  EXPECT_THAT(cells->masks, ElementsAre(0x01, 0, 0x30));
  EXPECT_EQ(AllocColor(map, {1, 2, 3}, kBob).error(), BadAlloc);
  EXPECT_EQ(AllocColorCells(kBob, map, 1, 0, false).error(), BadAlloc);
  EXPECT_EQ(FreeCells(map), 2);

  Close(kAlice);
  // Each mask has one bit in every channel: 0x15 is 01 01 01 and 0x2A is 10 10 10.
  EXPECT_THAT(AllocColorCells(kBob, map, 1, 2, true)->masks, ElementsAre(0x15, 0x2A));
}

TEST_F(Colormaps, a_copy_takes_the_clients_own_cells_and_leaves_the_others) {
  ColormapRec& source = NewMap(kPseudo);
  const Pixel both = AllocColor(source, {1, 1, 1}, kAlice)->pixel;
  ASSERT_TRUE(AllocColor(source, {1, 1, 1}, kBob));
  ASSERT_TRUE(AllocColor(source, {2, 2, 2}, kBob));
  const Pixel writable = AllocColorCells(kAlice, source, 1, 0, false)->pixels.front();
  StoreColors(source, std::array<wire::ColorItem, 1>{{{writable, 3, 3, 3, kAllPrimaries}}});

  const XID id = FakeClientID(kAlice);
  ASSERT_EQ(CopyColormapAndFree(id, source, kAlice), Success);
  ColormapRec& copy = *LookupIDByType(id, RT_COLORMAP);
  // Alice's cells keep their pixels and colours in the copy. The source loses her uses, but two
  // cells stay taken there by Bob, one of them the shared one.
  EXPECT_EQ(palettes[id], (std::map<Pixel, Values>{{both, {1, 1, 1}}, {writable, {3, 3, 3}}}));
  EXPECT_EQ(FreeCells(source), 254);
  EXPECT_EQ(FreeColors(copy, kAlice, std::array{both, writable}).error, Success);
  EXPECT_EQ(FreeCells(copy), 256);
}

TEST_F(Colormaps, a_wholly_allocated_map_is_freed_only_by_its_creators_copy) {
  ColormapRec& source = NewMap(kPseudo, kAlice, AllocAll);
  StoreColors(source, std::array<wire::ColorItem, 1>{{{200, 3, 4, 5, kAllPrimaries}}});
  EXPECT_EQ(FreeColors(source, kAlice, std::array<Pixel, 1>{200}).error, BadAccess);

  const XID id = FakeClientID(kAlice);
  ASSERT_EQ(CopyColormapAndFree(id, source, kAlice), Success);
  EXPECT_THAT(Query(*LookupIDByType(id, RT_COLORMAP), 200), ElementsAre(3, 4, 5));
  // The copy takes over the whole allocation, which leaves every cell of the source free for
  // ordinary use.
  EXPECT_FALSE(source.allAllocated);
  EXPECT_EQ(FreeCells(source), 256);
}

}  // namespace
}  // namespace quorix
