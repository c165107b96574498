// The image codecs, each beside independent peers that do the same work in the same run. Items are pixels, and the
// counter named for a peer is the peer's time over ours.

#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <turbojpeg.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "server/xie/codecs/bit_rows.h"
#include "server/xie/codecs/fax/bitonal_codecs.h"
#include "server/xie/codecs/jpeg/compressor.h"
#include "server/xie/codecs/jpeg/decompressor.h"
#include "server/xie/codecs/uncompressed/pixel_fields.h"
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

struct Peer {
  const char* name;
  std::function<void()> work;
};

// All take turns, and each is judged by its best round, so other load on the machine favours none.
void Race(benchmark::State& state, int64_t pixels, auto ours, std::vector<Peer> peers) {
  double ourBest = INFINITY;
  std::vector<double> peerBest(peers.size(), INFINITY);
  for ([[maybe_unused]] auto round : state) {
    const double seconds = SecondsFor(ours);
    state.SetIterationTime(seconds);
    ourBest = std::min(ourBest, seconds);
    for (size_t i = 0; i < peers.size(); ++i) peerBest[i] = std::min(peerBest[i], SecondsFor(peers[i].work));
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  for (size_t i = 0; i < peers.size(); ++i) state.counters[peers[i].name] = peerBest[i] / ourBest;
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

// Grey, or three components at full size or with the second and third halved both ways.
struct Sampling {
  int components, reduction;
};

Sampling SamplingOf(const benchmark::State& state) {
  return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void WithSamplings(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"components", "reduction"})->Args({1, 1})->Args({3, 1})->Args({3, 2});
  benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

int PlaneSide(Sampling sampling, int component) { return component == 0 ? kSide : kSide / sampling.reduction; }

Buffer Compress(Bytes planes, Sampling sampling) {
  EncodeParams coding;
  coding.horizontalSamples = coding.verticalSamples = {static_cast<uint8_t>(sampling.reduction), 1, 1};
  JPEGCompressor compressor(coding, sampling.components, kSide, kSide);
  Buffer stream;
  for (size_t y = 0; y < kSide; ++y) {
    PerBand<Bytes> lines;
    for (int c = 0; c < sampling.components; ++c) lines[c] = planes.subspan((c * kSide + y) * kSide, kSide);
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

int TurboSampling(Sampling sampling) {
  if (sampling.components == 1) return TJSAMP_GRAY;
  return sampling.reduction == 1 ? TJSAMP_444 : TJSAMP_420;
}

// libjpeg-turbo takes and gives planes as we do, but a reduced plane reaches it reduced: it leaves the filters to its
// caller. So that both sides do the same work, its caller runs ours, as our codec does: the full lines go through a
// strip of MCU height to be averaged down before it encodes, and its reduced planes are interpolated line by line to
// the full size after it decodes.
class Turbo {
 public:
  explicit Turbo(Sampling sampling) : sampling_(sampling) {
    for (int c = 0; c < sampling.components; ++c) reduced_.emplace_back(PlaneSide(sampling, c), PlaneSide(sampling, c));
  }
  ~Turbo() {
    for (const tjhandle handle : {compressor_, decompressor_}) tjDestroy(handle);
  }

  Buffer compress(Bytes planes) {
    std::vector<const unsigned char*> in;
    for (int c = 0; c < sampling_.components; ++c) {
      if (c == 0 || sampling_.reduction == 1) {
        in.push_back(planes.subspan(c * kSide * kSide).data());
      } else {
        downsample(planes.subspan(c * kSide * kSide, kSide * kSide), reduced_[c]);
        in.push_back(reduced_[c].from(0).data());
      }
    }
    unsigned char* stream = nullptr;
    unsigned long size = 0;
    Require(tjCompressFromYUVPlanes(compressor_, in.data(), kSide, nullptr, kSide, TurboSampling(sampling_), &stream,
                                    &size, kQuality, 0) == 0);
    Buffer result(stream, stream + size);
    tjFree(stream);
    return result;
  }

  // Into planes of the full size, as ours decodes.
  void decompress(Bytes stream, Line planes) {
    std::vector<unsigned char*> out;
    for (int c = 0; c < sampling_.components; ++c) {
      const bool isFull = c == 0 || sampling_.reduction == 1;
      out.push_back(isFull ? planes.subspan(c * kSide * kSide).data() : reduced_[c].from(0).data());
    }
    Require(tjDecompressToYUVPlanes(decompressor_, stream.data(), stream.size(), out.data(), kSide, nullptr, kSide,
                                    0) == 0);
    for (int c = 1; c < sampling_.components && sampling_.reduction != 1; ++c) {
      const jpeg::SampleRows& rows = reduced_[c];
      for (size_t y = 0; y < kSide; ++y) {
        filters_.upsample(rows, rows.height(), sampling_.reduction, sampling_.reduction, y,
                          planes.subspan((c * kSide + y) * kSide, kSide));
      }
    }
  }

 private:
  void downsample(Bytes plane, jpeg::SampleRows& reduced) const {
    const size_t stripLines = jpeg::kBlockSide * sampling_.reduction;
    jpeg::SampleRows strip(kSide, stripLines), reducedStrip(reduced.width(), jpeg::kBlockSide);
    for (size_t top = 0; top < kSide; top += stripLines) {
      for (size_t y = 0; y < stripLines; ++y)
        std::ranges::copy(plane.subspan((top + y) * kSide, kSide), strip.row(y).begin());
      filters_.downsample(strip, reducedStrip);
      std::ranges::copy(reducedStrip.from(0).first(reduced.width() * jpeg::kBlockSide),
                        reduced.from(top / sampling_.reduction).begin());
    }
  }

  Sampling sampling_;
  tjhandle compressor_ = tjInitCompress(), decompressor_ = tjInitDecompress();
  const jpeg::SamplingKernels filters_ = jpeg::SamplingFor(BestVectorWidth());
  std::vector<jpeg::SampleRows> reduced_;
};

// The stb peer converts colours as well, always halves the other two components, and writes three even for grey.
void JPEGEncode(benchmark::State& state) {
  const Sampling sampling = SamplingOf(state);
  const Buffer planes = Photograph(sampling.components, true), pixels = Photograph(sampling.components, false);
  Turbo turbo(sampling);
  Race(state, kSide * kSide, [&] { benchmark::DoNotOptimize(Compress(planes, sampling)); },
       {{"stb", [&] { benchmark::DoNotOptimize(PeerCompress(pixels, sampling.components)); }},
        {"turbo", [&] { benchmark::DoNotOptimize(turbo.compress(planes)); }}});
}
BENCHMARK(JPEGEncode)->Apply(WithSamplings);

void JPEGDecode(benchmark::State& state) {
  const Sampling sampling = SamplingOf(state);
  const Buffer stream = Compress(Photograph(sampling.components, true), sampling);
  Turbo turbo(sampling);
  // Both write to planes made before the race.
  Buffer planes(kSide * kSide * sampling.components), peerPlanes(planes.size());
  const auto ours = [&] {
    JPEGDecompressor decompressor(true);
    CodedInput input{stream, true};
    for (int y = 0; y < kSide; ++y) {
      Require(decompressor.decodeLine(input) == DecodeStatus::Ready);
      for (int c = 0; c < sampling.components; ++c) {
        decompressor.readLine(c, Line(planes).subspan((c * kSide + y) * kSide));
      }
    }
    benchmark::DoNotOptimize(planes);
  };
  const auto stb = [&] {
    int width, height, found;
    stbi_uc* pixels = stbi_load_from_memory(stream.data(), stream.size(), &width, &height, &found, sampling.components);
    Require(pixels);
    stbi_image_free(pixels);
  };
  Race(state, kSide * kSide, ours, {{"stb", stb}, {"turbo", [&] { turbo.decompress(stream, peerPlanes); }}});
}
BENCHMARK(JPEGDecode)->Apply(WithSamplings);

// Whole images of three 8-bit bands to pixels of 3 bytes and back, against copying the same bytes once.
void ByteTriples(benchmark::State& state) {
  const bool packs = state.range(0);
  FormatRec band{DataClass::Byte, 8, kSide, kSide, 256, 8, kSide * 8};
  const std::array<FormatRec, 3> image{band, band, band};
  const FormatRec stream{DataClass::Stream, 0, kSide, kSide, 0, 24, kSide * 24};
  DecodeParams coding;
  coding.interleave = Interleave::BandByPixel;
  const auto triple = ByteTriple::Of(FieldsOfStream(coding, image, stream, 0), stream);
  Require(triple.has_value());
  const Buffer planes = Photograph(3, true);
  Buffer pixels = Photograph(3, false), unpacked(planes.size()), copy(pixels.size());
  const auto plane = [&](Bytes planes, int c, int y) { return planes.subspan((c * kSide + y) * kSide, kSide); };
  const auto ours = [&] {
    for (int y = 0; y < kSide; ++y) {
      const auto line = Line(pixels).subspan(y * kSide * 3, kSide * 3);
      if (packs) {
        triple->pack({plane(planes, 0, y), plane(planes, 1, y), plane(planes, 2, y)}, line);
      } else {
        const Line out(unpacked);
        triple->unpack(line, {out.subspan((0 * kSide + y) * kSide, kSide), out.subspan((1 * kSide + y) * kSide, kSide),
                              out.subspan((2 * kSide + y) * kSide, kSide)});
      }
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::DoNotOptimize(unpacked.data());
  };
  Race(state, kSide * kSide, ours, {{"memcpy", [&] {
                                       std::ranges::copy(pixels, copy.begin());
                                       benchmark::DoNotOptimize(copy.data());
                                     }}});
}
BENCHMARK(ByteTriples)->ArgName("packs")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
  Race(state, kPageWidth * kPagesHeight, ours, {{"tiffcp", [&] { Require(std::system(command.c_str()) == 0); }}});
}
BENCHMARK(G42DDecode)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorix::xie
