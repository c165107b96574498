/*
 * Tests the JPEG codec from single transforms up to whole streams, against three references: the
 * plain model, the stb library, and the codec's own plain routines where vector kernels are
 * tested. Compress feeds an image line by line to the compressor; Decompress cuts the stream into
 * pieces and returns full planes, or an empty image on failure. Several tests edit the compressed
 * bytes in between, finding the place by its marker. The random generators are local and start
 * from their default seed, so failures repeat.
 */
#include <gmock/gmock.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <numbers>

#include "server/xie/codecs/jpeg/compressor.h"
#include "server/xie/codecs/jpeg/dct.h"
#include "server/xie/codecs/jpeg/decompressor.h"
#include "server/xie/codecs/jpeg/encoding_defaults.h"
#include "server/xie/codecs/jpeg/huffman_encoder.h"
#include "server/xie/codecs/jpeg/sampling.h"
#include "tests/server/xie/coded_pieces.h"
#include "tests/server/xie/jpeg_model.h"
#include "tests/server/xie/vector_widths.h"

namespace quorix::xie {
namespace {

using jpeg::Marker;
using model::MakePlane;
using model::Plane;
using Image = std::vector<Plane>;

// Shading under a grain that grows to the right. The last two of three planes stay near grey.
Image Scene(size_t components, int width, int height) {
  std::minstd_rand random;
  Image image;
  for (size_t c = 0; c < components; ++c) {
    image.push_back(MakePlane(width, height, [&](int x, int y) {
      // The grain is 0 at the left edge and spans nearly 120 at the right, and the last term
      // centres it. With a wave of 60 the samples stay between 8 and 248, so the conversion to a
      // byte cannot wrap. Divided by 5, those of the later planes stay between 104 and 152.
      const double wave = 60 * std::sin(x / 5.0 + y / 7.0 + c) + random() % (1 + 120 * x / width) - 60.0 * x / width;
      return static_cast<int>(128 + (c == 0 ? wave : wave / 5));
    }));
  }
  return image;
}

EncodeParams Sampled(PerBand<uint8_t> horizontal, PerBand<uint8_t> vertical) {
  return {.horizontalSamples = horizontal, .verticalSamples = vertical};
}

// All planes are passed at full size, and the compressor reduces them itself. It is told the
// height at the start and ends the stream with the last line, so there is no closing call.
Buffer Compress(const Image& image, const EncodeParams& coding = Sampled({2, 1, 1}, {2, 1, 1})) {
  JPEGCompressor compressor(coding, image.size(), image[0].width, image[0].height);
  Buffer stream;
  for (int y = 0; y < image[0].height; ++y) {
    std::vector<Bytes> lines;
    for (const Plane& plane : image) lines.push_back(Bytes(plane.samples).subspan(y * plane.width, plane.width));
    compressor.encodeLine(lines, stream);
  }
  return stream;
}

// Empty for a stream that is refused. Stops after 256 lines, since a damaged header can claim very many.
Image Decompress(Bytes stream, size_t pieceSize = kWhole, bool upsample = true) {
  JPEGDecompressor decompressor(upsample);
  const jpeg::Frame& frame = decompressor.frame();
  CodedPieces pieces(stream, pieceSize);
  Image image;
  // The image is empty until the first line is ready, since only then is the header read and the
  // frame known. Hence the test for y == 0 must come first.
  for (int y = 0; y == 0 || y < image[0].height; ++y) {
    if (!pieces.nextLine(decompressor)) return {};
    if (y == 0)
      image.assign(frame.components.size(), Plane{static_cast<int>(frame.width), std::min<int>(frame.height, 256)});
    for (size_t c = 0; c < image.size(); ++c) decompressor.readLine(c, Line(image[c].samples).subspan(y * frame.width));
  }
  return image;
}

Buffer PeerDecompress(Bytes stream, int components) {
  int width = 0, height = 0, found;
  stbi_uc* pixels = stbi_load_from_memory(stream.data(), stream.size(), &width, &height, &found, components);
  // On failure the library returns null, and the copy is then empty. Passing `components` makes it
  // convert to that number of channels, whatever the stream holds.
  const Buffer copy(pixels, pixels + (pixels ? width * height * components : 0));
  stbi_image_free(pixels);
  return copy;
}

Buffer PeerCompress(const Buffer& rgb, int width, int height, int quality) {
  Buffer stream;
  const auto append = [](void* out, void* data, int size) {
    std::copy_n(static_cast<uint8_t*>(data), size, std::back_inserter(*static_cast<Buffer*>(out)));
  };
  stbi_write_jpg_to_func(append, &stream, width, height, 3, rgb.data(), quality);
  return stream;
}

Buffer ToRGB(const Image& image) {
  Buffer rgb;
  for (size_t i = 0; i < image.at(0).samples.size(); ++i) {
    const double y = image[0].samples[i], cb = image[1].samples[i] - 128, cr = image[2].samples[i] - 128;
    // Chroma is centred on 128, and the sums can leave the range of a byte: a y of 200 with a cr
    // of 50 gives 270 for red, cut to 255.
    for (const double value : {y + 1.402 * cr, y - 0.34414 * cb - 0.71414 * cr, y + 1.772 * cb}) {
      rgb.push_back(std::clamp<long>(std::lround(value), 0, 255));
    }
  }
  return rgb;
}

int LargestDifference(const Buffer& left, const Buffer& right) {
  // Unequal sizes count as 256, more than two bytes can differ, so no tolerance in these tests
  // lets them pass.
  int largest = left.size() == right.size() ? 0 : 256;
  for (size_t i = 0; i < std::min(left.size(), right.size()); ++i)
    largest = std::max(largest, std::abs(left[i] - right[i]));
  return largest;
}

// Where the first such marker starts.
Buffer::iterator Find(Buffer& stream, Marker marker) {
  // The first match anywhere in the stream counts, and the result is the end if there is none.
  // Search again after an insertion or erasure, which can invalidate the iterator.
  const Buffer bytes{0xFF, static_cast<uint8_t>(marker)};
  return std::search(stream.begin(), stream.end(), bytes.begin(), bytes.end());
}

TEST(JPEGTransform, is_exact_even_for_coefficients_that_overflow) {
  std::minstd_rand random;
  for (int round = 0; round < 2000; ++round) {
    model::Block block{};
    const bool isFlat = round % 5 == 0;
    // The shift runs from 0 to 11, so the values range from the full 16 bits, which can overflow
    // the sums, down to -16 to 15. Flat rounds set the first coefficient alone, which is all that
    // FillFlatBlock takes.
    for (int i = 0; i < (isFlat ? 1 : 64); ++i) block[i] = static_cast<int16_t>(random()) >> round % 12;
    Buffer samples(64), expected(64);
    isFlat ? jpeg::FillFlatBlock(block[0], samples, 8) : jpeg::InverseDCT(block, samples, 8);
    std::ranges::transform(model::Transform(block, model::Inverse), expected.begin(), model::Sample);
    ASSERT_EQ(samples, expected);

    std::ranges::transform(samples, block.begin(), [](uint8_t sample) { return sample - 128; });
    ASSERT_EQ(jpeg::ForwardDCT(samples, 8), model::Transform(block, model::Forward));
  }
}

// Hostile coefficients, the extremes of their range alone and mixed, and samples with the corners and edges of theirs.
TEST(JPEGTransform, kernels_for_every_vector_width_give_what_the_plain_forms_give) {
  constexpr int kMixedRounds = 500;
  constexpr std::array<int16_t, 5> kExtremes{INT16_MIN, INT16_MAX, -1, 0, 1};
  std::minstd_rand random;
  const auto coefficientFor = [&](int round, size_t b) -> int16_t {
    if (round < kMixedRounds) return static_cast<int16_t>(random()) >> (round + b) % 16;
    const size_t extreme = round - kMixedRounds;
    // Rounds 500 to 504 fill the blocks with one extreme each, and the later ones mix them at
    // random.
    return kExtremes[extreme < kExtremes.size() ? extreme : random() % kExtremes.size()];
  };
  for (int round = 0; round < kMixedRounds + 100; ++round) {
    // The blocks lie side by side: block b starts at column 8 * b, and a row of samples crosses
    // all of them. The lanes are interleaved instead, with coefficient k of all blocks together.
    const size_t stride = 8 * jpeg::kLaneBlocks;
    Buffer samples(stride * 8), expected(stride * 8);
    for (uint8_t& sample : samples) sample = round % 3 == 0 ? random() % 2 * 255 : random() % 256;
    jpeg::BlockLanes<int16_t> blocks;
    for (size_t b = 0; b < jpeg::kLaneBlocks; ++b) {
      model::Block block;
      for (int16_t& coefficient : block) coefficient = coefficientFor(round, b);
      for (size_t k = 0; k < 64; ++k) blocks[k][b] = block[k];
      jpeg::InverseDCT(block, Line(expected).subspan(8 * b), stride);
    }
    for (const VectorWidth width : VectorWidthsHere()) {
      jpeg::BlockLanes<int16_t> lanes;
      jpeg::ForwardLanesFor(width)(samples, stride, lanes);
      for (size_t b = 0; b < jpeg::kLaneBlocks; ++b) {
        const auto plain = jpeg::ForwardDCT(Bytes(samples).subspan(8 * b), stride);
        for (size_t k = 0; k < 64; ++k) ASSERT_EQ(lanes[k][b], plain[k]) << b << " " << k;
      }
      Buffer inverse(stride * 8);
      jpeg::InverseLanesFor(width)(blocks, inverse, stride);
      ASSERT_EQ(inverse, expected);
    }
  }
}

// Every box and interpolation of the filters, with rows of odd and even widths.
TEST(JPEGSampling, filters_for_every_vector_width_give_what_the_plain_ones_give) {
  struct Case {
    size_t across, down;
  };
  const Case cases[] = {{1, 1}, {2, 1}, {2, 2}, {3, 1}, {1, 2}, {4, 4}};
  std::minstd_rand random;
  for (const Case c : cases) {
    // These are the widths of the reduced rows. They are multiples of 8, so the full width is
    // even, and one less, as used further down, gives the odd case: 48 and 47 for 24 doubled.
    for (const size_t width : {8, 24, 72, 200}) {
      jpeg::SampleRows full(width * c.across, 8 * c.down), reduced(width, 8), expected(width, 8);
      for (size_t y = 0; y < full.height(); ++y) {
        for (uint8_t& sample : full.row(y)) sample = random() % 2 ? random() % 256 : 255 * (random() % 2);
      }
      jpeg::Downsample(full, expected);
      for (const VectorWidth vectors : VectorWidthsHere()) {
        jpeg::SamplingFor(vectors).downsample(full, reduced);
        for (size_t y = 0; y < 8; ++y) ASSERT_TRUE(std::ranges::equal(reduced.row(y), expected.row(y)));
        for (size_t y = 0; y < 8 * c.down; ++y) {
          for (const size_t lineWidth : {width * c.across, width * c.across - 1}) {
            Buffer line(lineWidth), plain(lineWidth);
            jpeg::Upsample(expected, 8, c.across, c.down, y, plain);
            jpeg::SamplingFor(vectors).upsample(expected, 8, c.across, c.down, y, line);
            ASSERT_EQ(line, plain) << c.across << "x" << c.down << " " << width << " " << y;
          }
        }
      }
    }
  }
}

TEST(JPEGHuffman, blocks_quantised_side_by_side_are_coded_as_one_at_a_time) {
  EncodeParams coding;
  const jpeg::Frame frame = *jpeg::DescribeFrame(coding, 1, 8, 8);
  std::minstd_rand random;
  // The groups below take kLaneBlocks at a time, so that number must divide these 480 blocks, or
  // the last group would read past the end.
  std::vector<model::Block> blocks(8 * 60);
  for (size_t n = 0; n < blocks.size(); ++n) {
    for (int16_t& coefficient : blocks[n]) {
      coefficient = static_cast<int16_t>((static_cast<int>(random() % 4096) - 2048) >> n % 12);
    }
  }
  jpeg::HuffmanEncoder plain(frame);
  Buffer expected;
  for (const model::Block& block : blocks) plain.encodeBlock(0, block, expected);
  plain.finish(expected);
  for (const VectorWidth width : VectorWidthsHere()) {
    jpeg::HuffmanEncoder lanes(frame, width);
    Buffer stream;
    for (size_t first = 0; first < blocks.size(); first += jpeg::kLaneBlocks) {
      jpeg::BlockLanes<int16_t> group;
      for (size_t b = 0; b < jpeg::kLaneBlocks; ++b) {
        for (size_t k = 0; k < 64; ++k) group[k][b] = blocks[first + b][k];
      }
      jpeg::HuffmanEncoder::QuantisedBlocks quantised;
      lanes.quantiseLanes(0, group, quantised);
      // The order matters, since the first coefficient of a block is coded as its difference from
      // that of the block before.
      for (size_t b = 0; b < jpeg::kLaneBlocks; ++b) lanes.encodeQuantised(0, quantised, b, stream);
    }
    lanes.finish(stream);
    EXPECT_EQ(stream, expected);
  }
}

TEST(JPEGTransform, is_the_cosine_transform_within_rounding) {
  const Plane plane = Scene(1, 8, 8)[0];
  const auto basis = [](int k, int x) {
    return std::cos((2 * x + 1) * k * std::numbers::pi / 16) / std::sqrt(k ? 4 : 8);
  };
  const auto coefficients = jpeg::ForwardDCT(plane.samples, 8);
  for (int k = 0; k < 64; ++k) {
    double sum = 0;
    for (int i = 0; i < 64; ++i) sum += (plane.samples[i] - 128) * basis(k % 8, i % 8) * basis(k / 8, i / 8);
    // Rounding to an integer alone can cost 0.5. The rest allows for the rounding between the two
    // passes.
    EXPECT_NEAR(coefficients[k], sum, 0.7);
  }
}

TEST(JPEG, a_white_block_has_the_expected_bytes) {
  Buffer stream = Compress({Plane{8, 8, Buffer(64, 255)}});
  EXPECT_EQ(Buffer(stream.begin(), stream.begin() + 26),
            (Buffer{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F',  'I',  'F', 0,  1, 1,
                    0,    0,    1,    0,    1, 0,  0,   0xFF, 0xDB, 0,   67, 0, 8}));
  EXPECT_EQ(Buffer(Find(stream, Marker::SOF0) + 2, Find(stream, Marker::DHT)),
            (Buffer{0, 11, 8, 0, 8, 0, 8, 1, 1, 0x11, 0}));
  // The samples are 127 above the middle, so the first coefficient is 8 * 127 = 1016, and the step
  // of 8 makes it 127. That is written as 11110 for a value of 7 bits, then 1111111, and 1010 ends
  // the block: 0xF7, 0xFA.
  EXPECT_EQ(Buffer(Find(stream, Marker::SOS) + 2, stream.end()),
            (Buffer{0, 8, 1, 1, 0, 0, 63, 0, 0xF7, 0xFA, 0xFF, 0xD9}));
}

TEST(JPEG, the_default_tables_are_those_of_the_peer) {
  const Buffer stream = PeerCompress(ToRGB(Scene(3, 8, 8)), 8, 8, 75);
  jpeg::HeaderReader peer;
  CodedInput input{stream, true};
  ASSERT_EQ(peer.read(input), DecodeStatus::Ready);
  const jpeg::Frame ours = *jpeg::DescribeFrame({}, 3, 8, 8);
  EXPECT_EQ(ours.quantTables, peer.frame().quantTables);
  EXPECT_EQ(ours.dcTables, peer.frame().dcTables);
  EXPECT_EQ(ours.acTables, peer.frame().acTables);
}

TEST(JPEG, the_peer_reads_our_streams_and_we_read_its) {
  const Buffer grey = Compress(Scene(1, 4200, 29));
  EXPECT_LE(LargestDifference(Decompress(grey).at(0).samples, PeerDecompress(grey, 1)), 1);

  const Image scene = Scene(3, 237, 129);
  EncodeParams fine = Sampled({1, 1, 1}, {1, 1, 1});
  fine.qTable.assign(128, 1);
  EXPECT_LE(LargestDifference(PeerDecompress(Compress(scene, fine), 3), ToRGB(scene)), 5);
  for (const Buffer& stream :
       {Compress(scene), PeerCompress(ToRGB(scene), 237, 129, 75), PeerCompress(ToRGB(scene), 237, 129, 100)}) {
    const Image image = Decompress(stream);
    EXPECT_LE(LargestDifference(ToRGB(image), PeerDecompress(stream, 3)), 4);
    EXPECT_EQ(Decompress(stream, 1), image);
  }

  // For 4:2:2 the peer interpolates the last column by a rule of its own.
  const Buffer halved = Compress(scene, Sampled({2, 1, 1}, {1, 1, 1})), theirs = PeerDecompress(halved, 3);
  Buffer ours = ToRGB(Decompress(halved));
  // Copies the peer's last pixel of each row over ours. With 711 bytes to a row, the first copy
  // covers bytes 708 to 710.
  for (size_t end = 237 * 3; end <= theirs.size(); end += 237 * 3) std::copy_n(&theirs[end - 3], 3, &ours[end - 3]);
  EXPECT_LE(LargestDifference(ours, theirs), 4);
}

TEST(JPEG, samples_match_the_model_for_every_kind_of_sampling) {
  std::minstd_rand random;
  for (EncodeParams coding :
       {Sampled({1, 1, 1}, {1, 1, 1}), Sampled({2, 1, 1}, {2, 1, 1}), Sampled({1, 2, 1}, {2, 2, 1}),
        Sampled({4, 2, 1}, {1, 1, 1}), Sampled({3, 1, 1}, {2, 1, 2})}) {
    // The steps run from 0 to 23, so the 0 that counts as 1 can occur too. The first 64 serve
    // component 0 and the next 64 the other two.
    std::generate_n(std::back_inserter(coding.qTable), 132, [&] { return random() % 24; });
    const int mcuWidth = 8 * std::ranges::max(coding.horizontalSamples);
    const int mcuHeight = 8 * std::ranges::max(coding.verticalSamples);
    for (const auto& [width, height] : {std::pair(37, 29), {96, 80}, {2, 1}}) {
      const Image scene = Scene(3, width, height);
      const Buffer stream = Compress(scene, coding);
      const Image full = Decompress(stream), raw = Decompress(stream, kWhole, false);
      for (int c = 0; c < 3; ++c) {
        const int across = mcuWidth / 8 / coding.horizontalSamples[c], down = mcuHeight / 8 / coding.verticalSamples[c];
        // The plane covers whole MCUs, as Degraded needs whole blocks. For 37x29 with MCUs of
        // 16x16 that is 48x32, or 24x16 for a component halved both ways.
        const Plane reduced = model::Reduced(scene[c], across, down, RoundUp(width, mcuWidth) / across,
                                             RoundUp(height, mcuHeight) / down);
        const Plane coded = model::Degraded(reduced, &coding.qTable[c == 0 ? 0 : 64]);
        EXPECT_EQ(full.at(c), model::Enlarged(coded, across, down, width, height));
        const auto rawSample = [&](int x, int y) {
          const bool isCovered = x * across < scene[c].width && y % mcuHeight < mcuHeight / down;
          return isCovered ? coded.at(x, y / mcuHeight * mcuHeight / down + y % mcuHeight) : 0;
        };
        EXPECT_EQ(raw.at(c), MakePlane(width, height, rawSample));
      }
    }
  }
}

// Two tables that give each of the first `count` symbols a code of nine bits.
Buffer FlatHuffmanTables(uint8_t count) {
  Buffer list;
  for (int table = 0; table < 2; ++table) {
    // There are sixteen counts, one for each code length from 1, and the ninth is the one set. A
    // table takes 16 + count bytes.
    list.insert(list.end(), {0, 0, 0, 0, 0, 0, 0, 0, count, 0, 0, 0, 0, 0, 0, 0});
    for (uint8_t symbol = 0; symbol < count; ++symbol) list.push_back(symbol);
  }
  return list;
}

TEST(JPEG, the_client_s_huffman_tables_change_the_stream_but_not_the_image) {
  const Image scene = Scene(3, 37, 29);
  EncodeParams coding = Sampled({2, 1, 1}, {2, 1, 1});
  coding.dcTable = FlatHuffmanTables(12);
  // This reaches symbol 253, past 0xFA, a run of 15 zeros before a value of 10 bits, which is the
  // highest that baseline coding needs.
  coding.acTable = FlatHuffmanTables(254);
  const Buffer stream = Compress(scene, coding), standard = Compress(scene);
  EXPECT_GT(stream.size(), standard.size());
  EXPECT_EQ(Decompress(stream), Decompress(standard));
  EXPECT_EQ(PeerDecompress(stream, 3), PeerDecompress(standard, 3));
}

TEST(JPEG, parameters_that_cannot_be_coded_are_refused) {
  const Image grey = Scene(1, 16, 16), colour = Scene(3, 16, 16);
  // 9 + 1 + 1 blocks exceed the 10 that an MCU may hold. In the next two, 3 to 2 is no whole
  // ratio, and a factor is 0.
  EXPECT_THROW(Compress(colour, Sampled({3, 1, 1}, {3, 1, 1})), FloError);
  EXPECT_THROW(Compress(colour, Sampled({3, 2, 1}, {1, 1, 1})), FloError);
  EXPECT_THROW(Compress(colour, Sampled({1, 0, 1}, {1, 1, 1})), FloError);
  EXPECT_THROW(Compress(grey, {.qTable = Buffer(60, 1)}), FloError);
  EXPECT_THROW(Compress(grey, {.qTable = Buffer(320, 1)}), FloError);
  EXPECT_THROW(Compress(grey, {.acTable = FlatHuffmanTables(2)}), FloError);
  Buffer oneTable = FlatHuffmanTables(12);
  // A table of 12 symbols takes 16 + 12 = 28 bytes, so this leaves the first of the two. The list
  // is refused even for a grey image.
  oneTable.resize(28);
  EXPECT_THROW(Compress(grey, {.dcTable = oneTable}), FloError);
  EXPECT_THROW(JPEGCompressor({}, 1, 65536, 1), FloError);
}

// A grey image of two MCUs to a row, in which each row is an interval of its own and starts with the given marker.
// The data of an interval are those of an image that has only that row.
Buffer WithRestarts(const Plane& plane, const std::vector<Buffer>& markers) {
  constexpr int kScanHeaderSize = 10;
  Buffer stream = Compress({plane});
  stream.erase(Find(stream, Marker::SOS) + kScanHeaderSize, stream.end());
  // Sets a restart interval of 2 MCUs, which is one row here. The segment has to come before the
  // scan header.
  stream.insert(Find(stream, Marker::SOS), {0xFF, 0xDD, 0, 4, 0, 2});
  for (size_t row = 0; row < markers.size(); ++row) {
    // An empty marker drops the interval together with its data, except in row 0, which follows
    // the scan header without a marker.
    if (row > 0 && markers[row].empty()) continue;
    // A separate image is coded as an interval is: the prediction of the first coefficient starts
    // from 0, and the last byte is filled up. The 2 bytes left off below are its EOI.
    Buffer part = Compress({MakePlane(16, 8, [&](int x, int y) { return plane.at(x, row * 8 + y); })});
    stream.insert(stream.end(), markers[row].begin(), markers[row].end());
    stream.insert(stream.end(), Find(part, Marker::SOS) + kScanHeaderSize, part.end() - 2);
  }
  stream.insert(stream.end(), {0xFF, 0xD9});
  return stream;
}

TEST(JPEG, restart_markers_and_long_segments_are_read_however_the_stream_is_cut) {
  const Image scene = Scene(1, 16, 88), expected = Decompress(Compress(scene));
  std::vector<Buffer> markers(1);
  for (int n = 0; n < 10; ++n) markers.push_back({0xFF, static_cast<uint8_t>(0xD0 + n % 8)});
  EXPECT_EQ(PeerDecompress(WithRestarts(scene[0], markers), 1), PeerDecompress(Compress(scene), 1));

  markers[2] = {0x12, 0xFF, 0xFF, 0xD1};              // Garbage and fill.
  markers[3] = {0xFF, 0xD1, 0xFF, 0x02, 0xFF, 0xD2};  // A stale marker and an invalid one.
  markers[4] = {0xFF, 0xD7};                          // Too far off to be anything but damaged.
  Buffer stream = WithRestarts(scene[0], markers), comment{0xFF, 0xE1, 10000 >> 8, 10000 & 255};
  // The length counts its own 2 bytes but not the marker, so 10000 makes 10002 bytes in all.
  // Filled with 0xFF, the payload would look like markers to a reader that did not skip it by its
  // length.
  comment.resize(10002, 0xFF);
  stream.insert(Find(stream, Marker::DQT), comment.begin(), comment.end());
  for (const size_t pieceSize : {kWhole, size_t{1}}) EXPECT_EQ(Decompress(stream, pieceSize), expected);

  markers[6].clear();  // A lost interval spoils its own row alone.
  Buffer samples = Decompress(WithRestarts(scene[0], markers)).at(0).samples;
  // Row 6 has 16 * 8 = 128 samples. They are replaced by the expected ones, so the comparison
  // shows that the other rows are intact.
  std::copy_n(&expected[0].samples[6 * 128], 128, &samples[6 * 128]);
  EXPECT_EQ(samples, expected[0].samples);
}

TEST(JPEG, unsound_or_unsupported_headers_are_refused) {
  const struct {
    const char* what;
    Marker marker;
    // Counted from the 0xFF of the marker, so 1 is the marker's code and 4 the first byte after
    // the length.
    int offset;
    Buffer bytes;
  } cases[] = {
      {"no SOI", Marker::SOI, 1, {0xD0}},
      {"JFIF 2", Marker::APP0, 9, {2}},
      {"length below 2", Marker::APP0, 3, {1}},
      {"quantisation table 4", Marker::DQT, 4, {4}},
      {"progressive", Marker::SOF0, 1, {0xC2}},
      {"arithmetic", Marker::SOF0, 1, {0xC9}},
      {"12 bits", Marker::SOF0, 4, {12}},
      {"no lines", Marker::SOF0, 6, {0}},
      {"factor 0", Marker::SOF0, 11, {0x20}},
      {"11 blocks", Marker::SOF0, 11, {0x33}},
      {"fractional upsampling", Marker::SOF0, 11, {0x31, 0, 2, 0x21}},
      {"absent quantisation table", Marker::SOF0, 12, {2}},
      {"quantisation slot 200", Marker::SOF0, 12, {200}},
      {"too many short codes", Marker::DHT, 5, {2, 1, 3}},
      {"DC category 200", Marker::DHT, 21, Buffer(12, 200)},
      {"EOI before the scan", Marker::SOS, 1, {0xD9}},
      {"scan of one component", Marker::SOS, 3, {8, 1}},
      {"Huffman slot 15", Marker::SOS, 6, {0x0F}},
      {"repeated component", Marker::SOS, 7, {1}},
      {"unknown component", Marker::SOS, 7, {9}},
  };
  const Buffer sound = Compress(Scene(3, 37, 29));
  for (const auto& test : cases) {
    Buffer stream = sound;
    // The bytes overwrite and insert nothing, so the rest of the stream keeps its place. In SOF0,
    // offset 11 is the sampling of the first component: 0x33 there makes 9 + 1 + 1 = 11 blocks.
    std::ranges::copy(test.bytes, Find(stream, test.marker) + test.offset);
    EXPECT_TRUE(Decompress(stream).empty()) << test.what;
  }
}

TEST(JPEG, a_cut_stream_fails_unless_a_marker_closes_it) {
  Buffer stream = Compress(Scene(1, 37, 29));
  stream.resize(stream.size() - 30);
  EXPECT_TRUE(Decompress(stream).empty());
  // The cut took the EOI and 28 bytes before it. With a closing marker the missing data no longer
  // fail the image; its samples are not compared.
  stream.insert(stream.end(), {0xFF, 0xD9});
  EXPECT_EQ(Decompress(stream).size(), 1u);
}

TEST(JPEG, mutated_streams_end_alike_whole_and_in_single_bytes) {
  std::minstd_rand random;
  const Buffer sound = Compress(Scene(3, 37, 29));
  for (int round = 0; round < 400; ++round) {
    const Buffer stream = Mutated(sound, random);
    // A failure gives an empty image, so both ways of cutting must fail together or give the same
    // samples. Odd rounds upsample and even ones do not.
    ASSERT_EQ(Decompress(stream, kWhole, round % 2), Decompress(stream, 1, round % 2));
  }
}

}  // namespace
}  // namespace quorix::xie
