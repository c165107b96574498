/*
 * Draws small bitonal pictures as text, encodes them, and checks the exact bytes of the streams
 * and the pictures that come back. Encode turns text into a stream and Decode turns a stream back
 * into text, so a failed comparison prints as a drawing. Decode reads a line in two forms, as bits
 * and as changes, and compares them, so tests that decode check both readers. The random
 * generators start from their default seed, so a failure repeats from run to run.
 */
#include <gmock/gmock.h>

#include <string>

#include "server/xie/codecs/fax/bitonal_codecs.h"
#include "tests/server/xie/coded_pieces.h"

namespace quorix::xie {
namespace {

using enum Coding;

// A string for each line, with '#' for a 1 and '.' for a 0.
using Picture = std::vector<std::string>;

constexpr std::array kTechniques{G31D, G32D, G42D, TIFF2, TIFFPackBits};

EncodeParams Params(Coding technique, bool alignEOL = false, uint16_t k = 2) {
  return {{.technique = technique, .encodedOrder = Orientation::MSFirst}, alignEOL, k};
}

// Spaces are for the eye.
Buffer FromDigits(std::string digits) {
  std::erase(digits, ' ');
  // The size is rounded up to whole bytes, and the unused low bits of the last one stay 0. The
  // first digit is the highest bit, so "1011 00011" gives 0xB1, 0x80.
  Buffer bytes((digits.size() + 7) / 8);
  for (size_t i = 0; i < digits.size(); ++i) bytes[i / 8] |= (digits[i] == '1') << (7 - i % 8);
  return bytes;
}

Buffer Encode(const EncodeParams& coding, const Picture& picture) {
  // The first line sets the width, so the picture must not be empty and its lines must be equally
  // long.
  const auto encoder = MakeBitonalEncoder(coding, picture[0].size());
  Buffer stream;
  for (const std::string& line : picture) {
    Buffer row(BitRowBytes(line.size()));
    for (size_t x = 0; x < line.size(); ++x) StorePixel<Bit>(row, x, line[x] == '#');
    encoder->encodeLine(row, stream);
  }
  encoder->finish(stream);
  return stream;
}

std::string LineFromBits(const BitonalDecoder& decoder, uint32_t width) {
  Buffer row(BitRowBytes(width));
  decoder.readBits(row);
  std::string line;
  for (size_t x = 0; x < width; ++x) line += LoadPixel<Bit>(row, x) ? '#' : '.';
  return line;
}

std::string LineFromChanges(BitonalDecoder& decoder, uint32_t width) {
  std::string line;
  bool value = decoder.firstRunValue();
  // A change ends a run and flips the colour: with width 8 and a first run of 0, a change at 4
  // gives "....####". A change equal to the current length adds no pixels but still flips, as for
  // an empty run.
  for (const uint32_t change : decoder.readChanges()) {
    EXPECT_TRUE(change >= line.size() && change <= width);
    line.resize(change, value ? '#' : '.');
    value = !value;
  }
  line.resize(width, value ? '#' : '.');
  return line;
}

// Every line up to the failure in which any stream ends. Both forms of each line must agree.
Picture Decode(const DecodeParams& coding, uint32_t width, Bytes stream, size_t pieceSize = kWhole) {
  const auto decoder = MakeBitonalDecoder(coding, width);
  Picture picture;
  for (CodedPieces pieces(stream, pieceSize); pieces.nextLine(*decoder);) {
    picture.push_back(LineFromBits(*decoder, width));
    EXPECT_EQ(LineFromChanges(*decoder, width), picture.back());
  }
  return picture;
}

// Plain, alternating and black-ended lines, and then lines that each differ a little from the one above.
Picture Sampler(size_t width) {
  Picture picture{std::string(width, '.'), std::string(width, '#'), "", ""};
  for (size_t x = 0; x < width; ++x) {
    picture[2] += "#."[x % 2];
    picture[3] += ".#"[x % 2];
  }
  picture.push_back(std::string(width / 2, '.') + std::string(width - width / 2, '#'));
  std::minstd_rand random;
  while (picture.size() < 24) {
    std::string line = picture.back();
    for (int stroke = 0; stroke < 6; ++stroke) {
      // Stroke n is 1 to 2^n pixels long, cut at the right edge. Even strokes are white and odd
      // ones black.
      const size_t x = random() % width, length = std::min<size_t>(1 + random() % (1 << stroke), width - x);
      line.replace(x, length, length, ".#"[stroke % 2]);
    }
    picture.push_back(line);
  }
  return picture;
}

TEST(BitonalCodecs, streams_have_the_standard_bits) {
  const std::string eol = "000000000001 ";
  // An EOL, the make-up code 010011011 for 1728, the code 00110101 for the run of 0 that must
  // follow it, a closing EOL, and 7 bits of padding.
  EXPECT_EQ(Encode(Params(G31D), {std::string(1728, '.')}), (Buffer{0x00, 0x14, 0xD9, 0xA8, 0x00, 0x80}));
  EXPECT_EQ(Encode(Params(G42D), {"....####", "....####"}), (Buffer{0x36, 0xF0}));
  EXPECT_EQ(Encode(Params(TIFF2), {"##", ".."}), FromDigits("00110101 11 000000  0111 0000"));
  EXPECT_EQ(Encode(Params(TIFF2), {std::string(5150, '.')}), FromDigits("000000011111 000000011111 00000011"));
  // Zeros before an EOL make it end on a byte boundary: 4 + 12 bits, then 1 + 4 + 7 + 12. With k =
  // 2 the second line is coded against the first and tagged 0.
  EXPECT_EQ(Encode(Params(G32D, true), {"..", ".."}),
            FromDigits("0000" + eol + "1 0111  0000000" + eol + "0 1  00" + eol + "1"));
  EXPECT_EQ(Encode(Params(TIFFPackBits), {std::string(130 * 8, '#')}), (Buffer{0x81, 0xFF, 0xFF, 0xFF}));
  // The 129th zero byte is left over from a repeat of 128 and goes out as a literal of one byte,
  // before the literal of two.
  EXPECT_EQ(Encode(Params(TIFFPackBits), {std::string(129 * 8, '.') + "#.......#......."}),
            (Buffer{0x81, 0x00, 0x00, 0x00, 0x01, 0x80, 0x80}));
}

TEST(BitonalCodecs, every_coding_reads_back_however_its_stream_is_cut) {
  for (const Coding technique : kTechniques) {
    for (const uint32_t width : {1, 2, 31, 64, 333, 5150}) {
      for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(technique) << ' ' << width << ' ' << variant);
        EncodeParams coding = Params(technique, variant == 1, 1 + variant);
        coding.radiometric = variant >= 2;
        if (variant % 2) coding.encodedOrder = Orientation::LSFirst;
        const Picture picture = Sampler(width);
        const Buffer stream = Encode(coding, picture);
        for (const size_t pieceSize : {kWhole, size_t{1}}) EXPECT_EQ(Decode(coding, width, stream, pieceSize), picture);
      }
    }
  }
}

TEST(BitonalCodecs, data_that_are_not_normal_have_the_pixels_of_each_byte_mirrored) {
  for (const Coding technique : kTechniques) {
    EncodeParams coding = Params(technique);
    coding.normal = false;
    // The third byte holds 3 pixels and 5 bits of padding, so mirroring moves its "###" into the
    // padding and the line ends in "...".
    EXPECT_EQ(Decode(coding, 19, Encode(coding, {"..#..######.....###"})), Picture{"###..#.......###..."});
  }
}

// Group 3 picks up again at the next EOL. After a bad white code, the runs before it are kept and
// the rest of the line is white. Codings without a line marker stop at the damage. Runs of 4 + 7
// in a width of 8 are cut to fit in G31D, while 4 + 5 in G42D gives no line.
TEST(BitonalCodecs, damage_costs_group_3_a_line_and_stops_the_others) {
  const std::string eol = " 000000000001 ", good = " 1011 011 ";  // Four white, four black.
  const std::string bad = " 000000001 1111 ";
  std::string emptyRuns;
  // Adds a white and a black run of 0 pixels, so the line never nears its width and the decoder
  // has to give up on it by another rule.
  for (int i = 0; i < 6; ++i) emptyRuns += "00110101 0000110111 ";
  const struct {
    const char* what;
    Coding technique;
    std::string digits;
    Picture lines;
  } cases[] = {
      {"garbage and fill", G31D, "1101" + eol + good + "101 0000000" + eol + good, {"....####", "....####"}},
      {"overlong line", G31D, eol + "1011 00011" + eol + good, {"....####", "....####"}},
      {"bad white code", G31D, eol + "0111 11" + bad + eol + good, {"..##....", "....####"}},
      {"bad black code", G31D, eol + "0111" + bad + eol + good, {"........", "....####"}},
      {"early EOL", G31D, eol + "0111 11 0111" + eol + good, {"..##....", "....####"}},
      {"cut inside a line", G31D, eol + good + eol + "0111 11", {"....####", "..##...."}},
      {"cut inside a line", G32D, eol + "1" + good + eol + "1 0111 11", {"....####", "..##...."}},
      {"cut after an EOL", G31D, eol + good + eol, {"....####"}},
      {"EOL for a terminating code", G31D, eol + "11011" + eol + good, {"........", "....####"}},
      {"endless empty runs", G31D, eol + emptyRuns + good, {}},
      {"broken run", G32D, eol + "1 0111 11" + bad + eol + "1" + good, {"..##....", "....####"}},
      {"bad mode", G32D, eol + "0 0000001 111" + eol + "1" + good, {"....####"}},
      {"backward change", G42D, "001 000111 010 1  0000010 1 1", {".#......"}},
      {"right of no change", G42D, "1 011", {"........"}},
      {"pass under a white line", G42D, "1 0001", {"........"}},
      {"pair beyond the width", G42D, "001 1011 0011", {}},
      {"run beyond the width", TIFF2, good + "0 10100", {"....####"}},
      {"EOL", TIFF2, good + "0" + eol + good, {"....####"}},
      {"no-operation, then too long a run", TIFFPackBits, "10000000 00000000 00001111 11111111 0", {"....####"}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Decode(Params(test.technique), 8, FromDigits(test.digits)), test.lines) << test.what;
  }
}

TEST(BitonalCodecs, mutated_streams_end_alike_whole_and_in_single_bytes) {
  std::minstd_rand random;
  for (const Coding technique : kTechniques) {
    const Buffer sound = Encode(Params(technique), Sampler(70));
    for (int round = 0; round < 200; ++round) {
      const Buffer stream = Mutated(sound, random);
      // Every fourth round draws a width from 1 to 100, so the lines of the stream seldom end
      // where the decoder expects.
      const uint32_t width = round % 4 ? 70 : 1 + random() % 100;
      ASSERT_EQ(Decode(Params(technique), width, stream), Decode(Params(technique), width, stream, 1));
    }
  }
}

}  // namespace
}  // namespace quorix::xie
