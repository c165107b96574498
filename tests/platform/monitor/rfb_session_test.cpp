#include "platform/monitor/rfb_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "platform/gdi/objects.h"

namespace win16 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kWidth = 70, kHeight = 37;
constexpr RECT kScreen{0, 0, kWidth, kHeight};
constexpr std::string_view kPassword = "secret42";
constexpr VncChallenge kChallenge{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

struct FakeConsole : Console {
  SIZE screenSize() const override { return {kWidth, kHeight}; }
  void readRow(POINT start, std::span<COLORREF> colors) const override {
    std::copy_n(&pixels[start.y * kWidth + start.x], colors.size(), colors.begin());
  }
  const PointerShape& pointerShape() const override { return shape; }
  void key(uint32_t keysym, bool down) override { input.push_back((down ? "+" : "-") + std::to_string(keysym)); }
  void pointer(POINT at, PointerButtons held) override {
    input.push_back(std::to_string(at.x) + "," + std::to_string(at.y) + (held.left ? "L" : "") +
                    (held.middle ? "M" : "") + (held.right ? "R" : ""));
  }
  void paste(std::string_view text) override { input.emplace_back(text); }

  std::vector<COLORREF> pixels = std::vector<COLORREF>(size_t{kWidth} * kHeight);
  PointerShape shape;
  std::vector<std::string> input;
};

// Decodes updates as RFC 6143 describes them, and takes no liberty that it leaves in doubt.
class Decoder {
 public:
  Decoder(Bytes update, const rfb::PixelFormat& format) : in_(update, std::endian::big), format_(format) {
    EXPECT_EQ(in_.read<uint16_t>(), 0);
    for (int count = in_.read<uint16_t>().value(); count > 0; --count) {
      const auto box = in_.read<rfb::Rectangle>().value();
      const RECT area{box.x, box.y, box.x + box.width, box.y + box.height};
      areas.push_back(area);
      encodings.push_back(in_.read<int32_t>().value());
      encodings.back() == 5 ? hextile(area) : raw(area);
    }
    EXPECT_EQ(in_.remaining(), 0u);
  }

  std::vector<RECT> areas;
  std::vector<int> encodings;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t{kWidth} * kHeight);

 private:
  uint8_t byte() { return in_.read<uint8_t>().value(); }

  uint32_t pixel() {
    uint32_t value = 0;
    for (int bit = 0; bit < format_.bitsPerPixel; bit += 8) {
      value = format_.bigEndian ? value << 8 | byte() : value | uint32_t{byte()} << bit;
    }
    return value;
  }

  void fill(const RECT& area, const std::function<uint32_t()>& next) {
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) pixels.at(y * kWidth + x) = next();
    }
  }

  void raw(const RECT& area) {
    fill(area, [this] { return pixel(); });
  }

  void hextile(const RECT& area) {
    background_ = foreground_ = std::nullopt;
    for (int y = area.top; y < area.bottom; y += 16) {
      for (int x = area.left; x < area.right; x += 16) tile(Intersection({x, y, x + 16, y + 16}, area));
    }
  }

  void tile(const RECT& area) {
    const uint8_t flags = byte();
    if (flags & 1) {
      background_ = foreground_ = std::nullopt;
      return raw(area);
    }
    if (flags & 2) background_ = pixel();
    if (flags & 4) foreground_ = pixel();
    if (flags & 16) foreground_.reset();
    fill(area, [this] { return background_.value(); });
    for (int count = flags & 8 ? byte() : 0; count > 0; --count) {
      const uint32_t color = flags & 16 ? pixel() : foreground_.value();
      const int place = byte(), size = byte();
      const RECT box = Moved({0, 0, size / 16 + 1, size % 16 + 1}, area.left + place / 16, area.top + place % 16);
      EXPECT_EQ(Intersection(box, area), box);
      fill(box, [color] { return color; });
    }
  }

  ByteReader in_;
  rfb::PixelFormat format_;
  std::optional<uint32_t> background_, foreground_;
};

ByteWriter Message(uint8_t type) { return ByteWriter(std::endian::big).write(type); }

class RfbSessionTest : public testing::Test {
 protected:
  // A byte at a time, as the worst network would.
  void say(Bytes bytes) {
    for (const uint8_t& byte : bytes) session->receive(BytesOf(byte));
  }
  void say(const ByteWriter& message) { say(message.bytes()); }

  std::string hear() {
    session->writeNews();
    std::string heard(AsText(session->output()));
    session->sent(heard.size());
    return heard;
  }

  void connect(std::string_view version = "RFB 003.008\n") {
    session.emplace(console, std::string(kPassword), kChallenge);
    EXPECT_EQ(hear(), "RFB 003.008\n");
    say(AsBytes(version));
  }

  void logIn() {
    connect();
    say(Message(2).list(VncResponse(kChallenge, kPassword)).zeros(1));
    hear();
    ASSERT_TRUE(session->watching());
  }

  void setEncodings(const std::vector<int32_t>& list) {
    say(Message(2).zeros(1).write(static_cast<uint16_t>(list.size())).list(list));
  }
  void request(bool incremental, rfb::Rectangle area = {0, 0, kWidth, kHeight}) {
    say(Message(3).write(incremental).write(area));
  }
  void key(uint32_t keysym, bool down) { say(Message(4).write(down).zeros(2).write(keysym)); }
  std::vector<RECT> updatedAreas() { return Decoder(AsBytes(hear()), rfb::kDefaultFormat).areas; }

  FakeConsole console;
  std::optional<RfbSession> session;
};

TEST(VncAuthentication, gives_the_published_des_answer_under_a_mirrored_key) {
  // Key 0123456789ABCDEF turns "Now is t" into 3FA40E8A984D4815 (FIPS 81).
  VncChallenge challenge{};
  std::ranges::copy(std::string_view("Now is tNow is t"), challenge.begin());
  EXPECT_EQ(AsText(VncResponse(challenge, "\x80\xC4\xA2\xE6\x91\xD5\xB3\xF7")),
            "\x3F\xA4\x0E\x8A\x98\x4D\x48\x15\x3F\xA4\x0E\x8A\x98\x4D\x48\x15");
}

TEST_F(RfbSessionTest, each_version_gets_its_own_handshake) {
  using namespace std::string_literals;
  for (const auto& [version, offer] :
       {std::pair{"RFB 003.008\n", "\1\2"s}, {"RFB 003.007\n", "\1\2"s}, {"RFB 003.003\n", "\0\0\0\2"s}}) {
    connect(version);
    if (offer.size() == 2) say(Message(2));
    EXPECT_EQ(hear(), offer + std::string(AsText(kChallenge)));
    say(VncResponse(kChallenge, kPassword));
    EXPECT_EQ(hear(), "\0\0\0\0"s);
    say(Message(1));
    EXPECT_EQ(hear(), "\0\x46\0\x25\x20\x18\0\1\0\xFF\0\xFF\0\xFF\x10\x08\0\0\0\0\0\0\0\6Quorix"s);
  }
}

TEST_F(RfbSessionTest, without_the_password_nothing_is_seen_or_typed) {
  for (const ByteWriter& attempt : {Message(1), ByteWriter(Message(2).list(VncResponse(kChallenge, "secret24")))}) {
    connect();
    session->offerCutText("private");
    say(attempt);
    say(Message(1));
    key('a', true);
    request(false);
    EXPECT_TRUE(session->ended());
    EXPECT_THAT(hear(),
                testing::AnyOf(testing::EndsWith("A password is required"), testing::EndsWith("Wrong password")));
  }
  EXPECT_THAT(console.input, IsEmpty());
}

TEST_F(RfbSessionTest, both_encodings_reproduce_the_screen_in_every_pixel_format) {
  const rfb::PixelFormat formats[] = {rfb::kDefaultFormat,
                                      {32, 30, 1, 1, 1023, 1023, 1023, 0, 10, 20},
                                      {16, 16, 0, 1, 31, 63, 31, 11, 5, 0},
                                      {16, 15, 1, 1, 31, 31, 31, 10, 5, 0},
                                      {8, 8, 1, 1, 7, 7, 3, 0, 3, 6}};
  std::mt19937 random(1);
  for (int round = 0; round < 100; ++round) {
    // Tiles of one colour, two, a few, and noise, in every order.
    const COLORREF inks[] = {0xFFFFFF, 0x102030, 0x00FF80, 0x7F7F01};
    std::array<uint32_t, 15> variety;
    for (uint32_t& count : variety) count = random() % 4;
    for (size_t i = 0; i < console.pixels.size(); ++i) {
      const uint32_t count = variety[i / kWidth / 16 * 5 + i % kWidth / 16];
      console.pixels[i] = count == 0 ? random() & 0xFFFFFF : inks[random() % 3 ? 0 : random() % count];
    }
    const rfb::PixelFormat& format = formats[round % 5];
    const int encoding = round < 5 ? 0 : 5;
    logIn();
    say(Message(0).zeros(3).write(format));
    setEncodings({16, encoding, 0, 5});
    request(false);

    std::vector<uint32_t> expected;
    for (const COLORREF color : console.pixels) {
      const auto level = [&](int shift, int max) {
        return static_cast<uint32_t>((color >> shift & 255) / 255. * max + .5);
      };
      expected.push_back(level(0, format.redMax) << format.redShift | level(8, format.greenMax) << format.greenShift |
                         level(16, format.blueMax) << format.blueShift);
    }
    const Decoder decoded(AsBytes(hear()), format);
    EXPECT_THAT(decoded.encodings, ElementsAre(encoding));
    ASSERT_EQ(decoded.pixels, expected) << "round " << round;
  }
}

TEST_F(RfbSessionTest, only_damage_that_was_asked_for_is_sent) {
  logIn();
  request(true, {0, 0, 65535, 65535});
  EXPECT_THAT(updatedAreas(), ElementsAre(kScreen));

  session->screenChanged({10, 10, 30, 20});
  EXPECT_FALSE(session->hasNews());
  request(true, {0, 0, 20, 30});
  EXPECT_THAT(updatedAreas(), ElementsAre(RECT{10, 10, 20, 20}));
  request(true);
  EXPECT_THAT(updatedAreas(), ElementsAre(RECT{20, 10, 30, 20}));
  request(true);
  request(false, {65535, 65535, 65535, 65535});
  EXPECT_FALSE(session->hasNews());
}

TEST_F(RfbSessionTest, a_viewer_that_does_not_read_is_owed_one_update_and_the_last_text) {
  logIn();
  request(false);
  session->writeNews();
  const size_t oneUpdate = session->output().size();
  for (int i = 0; i < 100; ++i) {
    request(false, {0, 0, 1, 1});
    session->ringBell();
    session->offerCutText(std::to_string(i));
    session->writeNews();
  }
  EXPECT_EQ(hear().size(), oneUpdate);
  EXPECT_EQ(hear().substr(20), std::string("\2\3\0\0\0\0\0\0\00299", 11));
}

TEST_F(RfbSessionTest, the_pointer_shape_goes_once_to_viewers_that_can_draw_it) {
  console.shape = {{2, 2}, {1, 0}, {kWhite, PointerShape::kClear, kBlack, RGB(0, 0, 255)}};
  logIn();
  say(Message(0).zeros(3).write(rfb::PixelFormat{8, 8, 0, 1, 7, 7, 3, 0, 3, 6}));
  request(true);
  EXPECT_EQ(hear().size(), 16u + kWidth * kHeight);
  setEncodings({-239});
  request(true);
  EXPECT_EQ(hear(), std::string("\0\0\0\1\0\1\0\0\0\2\0\2\xFF\xFF\xFF\x11\xFF\0\0\xC0\x80\xC0", 22));
  request(true);
  EXPECT_FALSE(session->hasNews());
  session->pointerShapeChanged();
  EXPECT_TRUE(session->hasNews());
}

TEST_F(RfbSessionTest, leaving_releases_what_is_still_held) {
  logIn();
  key(1, true);
  key(2, true);
  key(2, true);
  key(1, false);
  say(Message(5).write<uint8_t>(0b1101).write<uint16_t>(5000).write<uint16_t>(7));
  session.reset();
  EXPECT_THAT(console.input, ElementsAre("+1", "+2", "+2", "-1", "69,7LR", "69,7", "-2"));
}

TEST_F(RfbSessionTest, oversized_cut_text_is_passed_over) {
  logIn();
  const uint32_t tooLong = RfbSession::kMaxCutText + 1;
  session->receive(Message(6).zeros(3).write(tooLong).zeros(tooLong - 2).bytes());
  say(Message(0).zeros(1));
  say(Message(6).zeros(3).write(uint32_t{2}).list(std::string_view("hi")));
  EXPECT_THAT(console.input, ElementsAre("hi"));
}

TEST_F(RfbSessionTest, nonsense_ends_the_session) {
  const auto setFormat = [](rfb::PixelFormat format) { return Message(0).zeros(3).write(format); };
  for (const ByteWriter& nonsense : {Message(99), setFormat({24, 24, 0, 1, 255, 255, 255, 16, 8, 0}),
                                     setFormat({32, 24, 0, 1, 255, 255, 255, 200, 8, 0}), setFormat({8, 8, 0, 0})}) {
    logIn();
    say(nonsense);
    EXPECT_TRUE(session->ended());
  }
  connect("GET / HTTP/1.1\r\n");
  EXPECT_TRUE(session->ended());
}

}  // namespace
}  // namespace win16
