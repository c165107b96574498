// Photoflos from one photomap to another on 2048x2048 bytes, each beside a bare loop that does the same work. Items are
// pixels.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "server/xie/engine/extension_state.h"
#include "server/xie/engine/runtime/scheduler.h"
#include "server/xie/engine/runtime/work_budget.h"

namespace quorix::xie {
namespace {

// Times photoflos that pass a stored photomap through one processing element into another
// photomap, and the same arithmetic as a simple loop over bytes. CreateResources registers the
// photomaps and the table under fixed ids. MeasureFlo builds the element list once, then prepares,
// runs and debriefs the same flo in each round. MeasureLoop applies a function to each byte, and
// both count 2048 * 2048 pixels a round.
constexpr uint32_t kSide = 2048, kLevels = 256;
constexpr XID kSource = 1, kTarget = 2, kTable = 3;
constexpr uint8_t kAddend = 10;

std::vector<uint8_t> Noise(size_t count) {
  std::vector<uint8_t> bytes(count);
  // The generator has its default seed, so every call gives the same sequence and runs stay
  // comparable.
  std::ranges::generate(bytes, std::minstd_rand());
  return bytes;
}

void CreateResources() {
  static ClientRec owner;
  InitClientResources(owner);
  // The types have to exist before AddResource can file anything under them.
  extension.types = {.lut = CreateNewResourceType<LUTRec>(), .photomap = CreateNewResourceType<PhotomapRec>()};

  const FormatRec format{DataClass::Byte, 8, kSide, kSide, kLevels, 8, kSide * 8};
  auto source = std::make_shared<PhotomapRec>(PhotomapRec{{1, {format}}, {Coding::UncompressedSingle}, 1, {format}});
  const auto pixels = Noise(kSide * kSide);
  // The strip size must divide the image evenly, or the last subspan would run past the end. It
  // must also be a multiple of 2048, the bytes in a line, for lineCount to be exact.
  for (size_t start = 0; start < pixels.size(); start += kStandardStripSize) {
    source->stored.strips[0].push_back(CopyToStrip(Bytes(pixels).subspan(start, kStandardStripSize)));
    source->stored.strips[0].back().lineCount = kStandardStripSize / kSide;
  }
  AddResource(kSource, extension.types.photomap, source);
  AddResource(kTarget, extension.types.photomap, std::make_shared<PhotomapRec>());

  auto table = std::make_shared<LUTRec>(LUTRec{{1, {FormatRec{DataClass::LUT, 8, 1, kLevels, kLevels}}}});
  table->stored.strips[0].push_back(CopyToStrip(Noise(kLevels)));
  AddResource(kTable, extension.types.lut, table);
}

template <class Record>
Record Element(ElementType type, Record record) {
  // The length is in units of 4 bytes, so a 16-byte record says 4. It covers the whole record,
  // header included.
  record.header = {type, sizeof record / 4};
  return record;
}

// The process element is number 3; it finds the image at 1 and the table at 2.
template <class Record>
void MeasureFlo(benchmark::State& state, const Record& process) {
  CreateResources();
  ByteWriter list;
  // Elements are referred to by their place in the list, counted from 1, so this order must match
  // the src and lut numbers. The arithmetic flo imports the table as well, without naming it,
  // which keeps its process element at 3.
  list.write(Element(ElementType::ImportPhotomap, wire::ImportPhotomap{.photomap = kSource}));
  list.write(Element(ElementType::ImportLUT, wire::ImportLUT{.lut = kTable}));
  list.write(process);
  list.write(
      Element(ElementType::ExportPhotomap, wire::ExportPhotomap{.src = 3, .photomap = kTarget, .technique = {1, 0}}));
  PhotofloRec flo(None, 1);
  // The 4 must equal the number of elements written above.
  MakePhotoflo(flo, 4, ByteReader(list.bytes()));
  for ([[maybe_unused]] auto round : state) {
    // Each round stands for the request that runs the flo, and has its budget.
    RenewWorkBudget();
    // StartupFlo runs only after a successful preparation, while the debrief below runs in either
    // case.
    if (!flo.error && PrepPhotoflo(flo)) StartupFlo(flo);
    DebriefPhotoflo(flo);
  }
  if (flo.error) state.SkipWithError("the flo failed");
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

template <class Operation>
void MeasureLoop(benchmark::State& state, Operation operation) {
  const auto source = Noise(kSide * kSide);
  std::vector<uint8_t> target(source.size());
  benchmark::DoNotOptimize(target.data());
  for ([[maybe_unused]] auto round : state) {
    std::ranges::transform(source, target.begin(), operation);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BarePoint(benchmark::State& state) {
  const auto table = Noise(kLevels);
  // Captures a pointer, so passing the lambda on doesn't copy the table. A byte can only index 0
  // to 255, which the 256 entries cover.
  MeasureLoop(state, [entries = table.data()](uint8_t pixel) { return entries[pixel]; });
}
BENCHMARK(BarePoint);

void PointFlo(benchmark::State& state) {
  MeasureFlo(state, Element(ElementType::Point, wire::Point{.src = 1, .lut = 2, .bandMask = 1}));
}
BENCHMARK(PointFlo);

void BareArithmetic(benchmark::State& state) {
  // The sum is made as an int and then clamped: 250 + 10 gives 260 and is stored as 255, where 8
  // bits would wrap to 4.
  MeasureLoop(state, [](uint8_t pixel) { return static_cast<uint8_t>(std::min<int>(pixel + kAddend, kLevels - 1)); });
}
BENCHMARK(BareArithmetic);

void ArithmeticFlo(benchmark::State& state) {
  // The constant travels as the bits of a 32-bit float, so 10 is sent as 0x41200000 and not as an
  // integer.
  const wire::Float addend{std::bit_cast<uint32_t>(float{kAddend})};
  MeasureFlo(state, Element(ElementType::Arithmetic,
                            wire::Arithmetic{.src = 1, .op = ArithmeticOp::Add, .bandMask = 1, .constant = {addend}}));
}
BENCHMARK(ArithmeticFlo);

}  // namespace
}  // namespace quorix::xie
