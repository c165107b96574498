// The image codecs, each beside an independent peer that does the same work in the same run. Items are pixels, and the
// `ratio` of a benchmark is the peer's time over ours.

#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "server/xie/codecs/bit_rows.h"
#include "server/xie/codecs/fax/bitonal_codecs.h"
#include "server/xie/codecs/jpeg/compressor.h"
#include "server/xie/codecs/jpeg/decompressor.h"
#include "tests/platform/temporary_folder.h"

namespace quorix::xie {
namespace {

using Buffer = std::vector<uint8_t>;

void Require(bool holds) {
  if (!holds) std::abort();
}

double SecondsFor(auto work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The two take turns, and each is judged by its best round, so other load on the machine favours neither.
void Race(benchmark::State& state, int64_t pixels, auto ours, auto peer) {
  double ourBest = INFINITY, peerBest = INFINITY;
  for ([[maybe_unused]] auto round : state) {
    const double seconds = SecondsFor(ours);
    state.SetIterationTime(seconds);
    ourBest = std::min(ourBest, seconds);
    peerBest = std::min(peerBest, SecondsFor(peer));
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["ratio"] = peerBest / ourBest;
}

constexpr int kSide = 2048, kQuality = 75;

// Shading, edges and grain. We read it as planes and the peer as pixels, so it is made in either layout.
Buffer Photograph(int components, bool asPlanes) {
  std::minstd_rand random;
  Buffer samples(kSide * kSide * components);
  for (int pixel = 0; pixel < kSide * kSide; ++pixel) {
    const int x = pixel % kSide, y = pixel / kSide, detail = (x / 53 + y / 37) % 2 * 40 + random() % 24;
    for (int c = 0; c < components; ++c) {
      const double shade = 96 + 45 * std::sin(x / (31.0 + 9 * c)) + 45 * std::cos(y / (23.0 + 7 * c));
      samples[asPlanes ? c * kSide * kSide + pixel : pixel * components + c] = static_cast<uint8_t>(shade + detail);
    }
  }
  return samples;
}

Buffer Compress(Bytes planes, size_t components) {
  EncodeParams coding;
  coding.horizontalSamples = coding.verticalSamples = {2, 1, 1};
  JPEGCompressor compressor(coding, components, kSide, kSide);
  Buffer stream;
  for (size_t y = 0; y < kSide; ++y) {
    PerBand<Bytes> lines;
    for (size_t c = 0; c < components; ++c) lines[c] = planes.subspan((c * kSide + y) * kSide, kSide);
    compressor.encodeLine(lines, stream);
  }
  return stream;
}

Buffer PeerCompress(Bytes pixels, int components) {
  Buffer stream;
  const auto append = [](void* context, void* data, int size) {
    auto& out = *static_cast<Buffer*>(context);
    out.insert(out.end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  Require(stbi_write_jpg_to_func(append, &stream, kSide, kSide, components, pixels.data(), kQuality));
  return stream;
}

// Three components are 4:2:0 on both sides. The peer also converts their colours, and writes three even for grey.
void JPEGEncode(benchmark::State& state) {
  const int components = state.range(0);
  const Buffer planes = Photograph(components, true), pixels = Photograph(components, false);
  Race(
      state, kSide * kSide, [&] { benchmark::DoNotOptimize(Compress(planes, components)); },
      [&] { benchmark::DoNotOptimize(PeerCompress(pixels, components)); });
}
BENCHMARK(JPEGEncode)->ArgName("components")->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void JPEGDecode(benchmark::State& state) {
  const int components = state.range(0);
  const Buffer stream = components == 1 ? Compress(Photograph(1, true), 1) : PeerCompress(Photograph(3, false), 3);
  const auto ours = [&] {
    Buffer planes(kSide * kSide * components);
    JPEGDecompressor decompressor(true);
    CodedInput input{stream, true};
    for (int y = 0; y < kSide; ++y) {
      Require(decompressor.decodeLine(input) == DecodeStatus::Ready);
      for (int c = 0; c < components; ++c) decompressor.readLine(c, Line(planes).subspan((c * kSide + y) * kSide));
    }
    benchmark::DoNotOptimize(planes);
  };
  const auto peer = [&] {
    int width, height, found;
    stbi_uc* pixels = stbi_load_from_memory(stream.data(), stream.size(), &width, &height, &found, components);
    Require(pixels);
    stbi_image_free(pixels);
  };
  Race(state, kSide * kSide, ours, peer);
}
BENCHMARK(JPEGDecode)->ArgName("components")->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// So many pages, end to end, that starting the peer's process is a small part of its time.
constexpr uint32_t kPageWidth = 1728, kPagesHeight = 40 * 2200, kRowBytes = kPageWidth / 8;

// Lines of letters made of strokes that lean and wobble.
Buffer TextPages() {
  constexpr uint32_t kLeading = 40, kLetterHeight = 26, kMargin = 120;
  std::minstd_rand random;
  Buffer bits(kRowBytes * kPagesHeight);
  for (uint32_t top = 0; top + kLeading <= kPagesHeight; top += kLeading) {
    for (uint32_t left = kMargin; left < kPageWidth - kMargin; left += random() % 9 == 0 ? 26 : 9) {
      uint32_t x = left;
      for (uint32_t y = top + random() % 10; y < top + kLetterHeight; ++y) {
        if (random() % 4 == 0) x += random() % 3 - 1;
        SetBitRun(Line(bits).subspan(y * kRowBytes, kRowBytes), random() % 12 == 0 ? 8 : 3, x);
      }
    }
  }
  return bits;
}

// A file of one Group 4 strip, which follows the directory.
void WriteTIFF(const std::filesystem::path& path, Bytes strip) {
  struct Entry {
    uint16_t tag, type = 4;
    uint32_t count = 1, value;
  };
  constexpr uint32_t kEntryCount = 6, kStripOffset = 8 + 2 + kEntryCount * sizeof(Entry) + 4;
  const std::array<Entry, kEntryCount> entries{{
      {.tag = 256, .value = kPageWidth},
      {.tag = 257, .value = kPagesHeight},
      {.tag = 259, .value = 4},  // Compression.
      {.tag = 262, .value = 0},  // White is zero.
      {.tag = 273, .value = kStripOffset},
      {.tag = 279, .value = static_cast<uint32_t>(strip.size())},
  }};
  ByteWriter file;
  file.list(std::string_view("II*")).zeros(1).write<uint32_t>(8).write<uint16_t>(kEntryCount).list(entries).zeros(4);
  std::ofstream(path, std::ios::binary) << AsText(file.list(strip).bytes());
}

// Both sides read a file and write one.
void G42DDecode(benchmark::State& state) {
  const EncodeParams coding{{.technique = Coding::G42D, .encodedOrder = Orientation::MSFirst}};
  const Buffer pages = TextPages();
  Buffer stream;
  const auto encoder = MakeBitonalEncoder(coding, kPageWidth);
  for (size_t y = 0; y < kPagesHeight; ++y) encoder->encodeLine(Bytes(pages).subspan(y * kRowBytes, kRowBytes), stream);
  encoder->finish(stream);

  const win16::TemporaryFolder folder;
  const std::string coded = folder.path() / "coded.tif", plain = folder.path() / "plain";
  WriteTIFF(coded, stream);
  const auto ours = [&] {
    Buffer file(std::filesystem::file_size(coded)), bits(pages.size());
    std::ifstream(coded, std::ios::binary).read(reinterpret_cast<char*>(file.data()), file.size());
    CodedInput input{Bytes(file).last(stream.size()), true};
    const auto decoder = MakeBitonalDecoder(coding, kPageWidth);
    for (size_t y = 0; y < kPagesHeight; ++y) {
      Require(decoder->decodeLine(input) == DecodeStatus::Ready);
      decoder->readBits(Line(bits).subspan(y * kRowBytes, kRowBytes));
    }
    std::ofstream(plain, std::ios::binary) << AsText(bits);
  };
  const std::string command = "tiffcp -c none '" + coded + "' '" + plain + "'";
  Race(state, kPageWidth * kPagesHeight, ours, [&] { Require(std::system(command.c_str()) == 0); });
}
BENCHMARK(G42DDecode)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorix::xie
