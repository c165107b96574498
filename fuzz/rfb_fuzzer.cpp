// A viewer's messages to the monitor. The first byte chooses how much of the handshake is done for it, and the second
// the size of the pieces. The screen changes between pieces, and no key or button may stay down after the session.

#include <set>

#include "fuzz/support/choices.h"
#include "platform/gdi/objects.h"
#include "platform/monitor/rfb_session.h"

namespace win16 {
namespace {

using quorix::fuzz::Choices;
using quorix::fuzz::Require;

constexpr SIZE kScreen{37, 19};
constexpr std::string_view kPassword = "password";
constexpr VncChallenge kChallenge{};

bool IsOnScreen(POINT at) { return at.x >= 0 && at.y >= 0 && at.x < kScreen.cx && at.y < kScreen.cy; }

struct CheckingConsole : Console {
  SIZE screenSize() const override { return kScreen; }

  // One colour at the left, two in the middle and many at the right, for each kind of tile.
  void readRow(POINT at, std::span<COLORREF> colors) const override {
    for (COLORREF& color : colors) {
      Require(IsOnScreen(at), "only the screen is read");
      color = at.x < 16 ? 0 : at.x < 32 ? (at.x + at.y) / 9 % 2 * 0xFF00 : at.x / 2 * at.y * 0x030507;
      ++at.x;
    }
  }

  const PointerShape& pointerShape() const override { return shape; }

  void key(uint32_t keysym, bool down) override {
    keysDown.erase(keysym);
    if (down) keysDown.insert(keysym);
  }

  void pointer(POINT, PointerButtons buttons) override { buttonDown = buttons.left || buttons.middle || buttons.right; }
  void paste(std::string_view text) override { Require(text.size() <= RfbSession::kMaxCutText, "cut text is bounded"); }

  PointerShape shape{{9, 2}, {1, 1}, std::vector(18, kWhite)};
  std::set<uint32_t> keysDown;
  bool buttonDown = false;
};

void ShakeHands(RfbSession& session, size_t steps) {
  static const VncChallenge response = VncResponse(kChallenge, kPassword);
  const Bytes messages[] = {AsBytes(rfb::kVersion), BytesOf(rfb::kVncAuthentication), response};
  for (const Bytes message : std::span(messages).first(steps)) session.receive(message);
}

void Converse(CheckingConsole& console, Choices& input) {
  RfbSession session(console, std::string(kPassword), kChallenge);
  ShakeHands(session, 3 - input.below(4));
  const size_t pieceSize = 1 + input.byte();
  for (int turn = 0; !input.exhausted() && !session.ended(); ++turn) {
    session.receive(input.bytes(pieceSize));
    session.screenChanged({turn % 31, turn % 13, kScreen.cx, kScreen.cy});
    if (turn % 5 == 0) session.pointerShapeChanged();
    if (turn % 7 == 0) session.ringBell();
    if (turn % 11 == 0) session.offerCutText("text");
    if (session.hasNews()) session.writeNews();
    session.sent(session.output().size() / (1 + turn % 2));
  }
}

}  // namespace
}  // namespace win16

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace win16;
  CheckingConsole console;
  Choices input({data, size});
  Converse(console, input);
  Require(console.keysDown.empty() && !console.buttonDown, "a viewer that has left holds nothing down");
  return 0;
}
