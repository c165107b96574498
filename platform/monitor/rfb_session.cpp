/*
 * Drives the server's side of one RFB conversation as a state machine. Bytes given to receive()
 * are buffered and cut into whole messages, and the reader for the current state queues a reply in
 * output_ or acts on the console. The caller drains output() and reports its progress through
 * sent(). Once the viewer is watching, changes gather as a stale region, a bell flag and the
 * latest cut text, and writeNews() turns them into messages only after earlier output has gone.
 */
#include "platform/monitor/rfb_session.h"

#include <algorithm>
#include <utility>

namespace win16 {
namespace {

// Any version but the two later ones is to be taken as 3.3, in which the server alone picks the security type.
int MinorVersionOf(std::string_view version) {
  if (version == rfb::kVersion) return 8;
  return version == "RFB 003.007\n" ? 7 : 3;
}

constexpr std::string_view kDesktopName = "Quorix";
constexpr size_t kMaxHeldKeys = 128;
constexpr size_t kMaxStaleBoxes = 512;
constexpr uint8_t kLeftButton = 1, kMiddleButton = 2, kRightButton = 4;

// Sending too much is cheaper than keeping account of a very ragged area.
void KeepSimple(Region& area) {
  // The bounds contain all the old boxes, so nothing stale is lost.
  if (area.boxes().size() > kMaxStaleBoxes) area = Region(area.bounds());
}

}  // namespace

RfbSession::RfbSession(Console& console, std::string password, const VncChallenge& challenge)
    : console_(console), password_(std::move(password)), challenge_(challenge) {
  // The server speaks first, so the version is queued before any input arrives.
  output_.list(rfb::kVersion);
}

RfbSession::~RfbSession() {
  if (buttonsHeldAt_) console_.pointer(*buttonsHeldAt_, {});
  // Keys go up in the reverse of the order in which they went down, so a modifier pressed before a
  // letter outlasts it.
  for (auto key = heldKeys_.rbegin(); key != heldKeys_.rend(); ++key) console_.key(*key, false);
}

void RfbSession::receive(Bytes bytes) {
  if (ended()) return;
  input_.insert(input_.end(), bytes.begin(), bytes.end());
  size_t used = 0;
  // Each turn reads afresh from the first unused byte. A message cut short makes the reader fail,
  // and its bytes stay in input_ to be read again from their start on the next call.
  while (!ended()) {
    const size_t discarded = std::min(toDiscard_, input_.size() - used);
    toDiscard_ -= discarded;
    used += discarded;
    ByteReader in(Bytes(input_).subspan(used), std::endian::big);
    readMessage(in);
    if (in.failed()) break;
    used += in.position();
  }
  input_.erase(input_.begin(), input_.begin() + static_cast<ptrdiff_t>(used));
}

void RfbSession::sent(size_t count) {
  sent_ += count;
  // Output is kept until its last byte is taken: after sent(30) of 100 bytes, output() gives the
  // other 70.
  if (sent_ < output_.size()) return;
  output_.clear();
  sent_ = 0;
}

void RfbSession::readMessage(ByteReader& in) {
  switch (state_) {
    case State::Version:
      return readVersion(in);
    case State::SecurityType:
      return readSecurityType(in);
    case State::Response:
      return readResponse(in);
    case State::ClientInit:
      return readClientInit(in);
    case State::Watching:
      return readViewerMessage(in);
    case State::Ended:
      return;
  }
}

void RfbSession::readVersion(ByteReader& in) {
  const auto version = in.text(rfb::kVersion.size());
  if (!version) return;
  if (!version->starts_with("RFB 003.")) {
    state_ = State::Ended;
    return;
  }
  minorVersion_ = MinorVersionOf(*version);
  // Version 3.3 gets the type as a 32-bit number and has no say, so the challenge follows at once.
  // Later versions get a list, here a count of 1 and one type, and must answer with their pick.
  if (minorVersion_ == 3) {
    output_.write(uint32_t{rfb::kVncAuthentication});
    return sendChallenge();
  }
  output_.write(uint8_t{1}).write(rfb::kVncAuthentication);
  state_ = State::SecurityType;
}

void RfbSession::readSecurityType(ByteReader& in) {
  const auto type = in.read<uint8_t>();
  if (!type) return;
  if (*type != rfb::kVncAuthentication) return refuse("A password is required");
  sendChallenge();
}

void RfbSession::sendChallenge() {
  output_.list(challenge_);
  state_ = State::Response;
}

void RfbSession::readResponse(ByteReader& in) {
  const auto response = in.read<VncChallenge>();
  if (!response) return;
  if (!IsVncResponse(*response, challenge_, password_)) return refuse("Wrong password");
  output_.write(rfb::SecurityResult::Ok);
  state_ = State::ClientInit;
}

void RfbSession::refuse(std::string_view reason) {
  output_.write(rfb::SecurityResult::Failed);
  // Only version 3.8 has a reason after the result; an older viewer would not expect those bytes.
  if (minorVersion_ == 8) output_.countedText<uint32_t>(reason);
  state_ = State::Ended;
}

void RfbSession::readClientInit(ByteReader& in) {
  if (!in.skip(1)) return;  // The desktop is shared, whatever the viewer would like.
  const SIZE size = console_.screenSize();
  output_.write(static_cast<uint16_t>(size.cx)).write(static_cast<uint16_t>(size.cy)).write(rfb::kDefaultFormat);
  output_.countedText<uint32_t>(kDesktopName);
  // With the whole screen stale, even an incremental first request is answered with pixels.
  stale_ = screen();
  state_ = State::Watching;
}

void RfbSession::readViewerMessage(ByteReader& in) {
  const auto type = in.read<rfb::ViewerMessage>();
  if (!type) return;
  switch (*type) {
    case rfb::ViewerMessage::SetPixelFormat:
      return readPixelFormat(in);
    case rfb::ViewerMessage::SetEncodings:
      return readEncodings(in);
    case rfb::ViewerMessage::UpdateRequest:
      return readUpdateRequest(in);
    case rfb::ViewerMessage::Key:
      return readKey(in);
    case rfb::ViewerMessage::Pointer:
      return readPointer(in);
    case rfb::ViewerMessage::CutText:
      return readCutText(in);
  }
  // An unknown message has an unknown length, so there is no reading on.
  state_ = State::Ended;
}

void RfbSession::readPixelFormat(ByteReader& in) {
  in.skip(3);
  const auto format = in.read<rfb::PixelFormat>();
  if (in.failed()) return;
  if (!PixelPacker::supports(*format)) {
    state_ = State::Ended;
    return;
  }
  packer_ = PixelPacker(*format);
  // The shape is sent in the viewer's pixel format, so it must go again in the new one.
  pointerShapeIsStale_ = true;
}

void RfbSession::readEncodings(ByteReader& in) {
  using rfb::Encoding;
  in.skip(1);
  const auto encodings = in.list<Encoding>(in.read<uint16_t>().value_or(0));
  if (in.failed()) return;
  // Gives the place in the viewer's list, which is in order of preference, or the end when absent.
  // Hextile thus wins if it is listed before Raw or without it; if neither is listed the two ranks
  // are equal and Raw is used.
  const auto rank = [&](Encoding encoding) { return std::ranges::find(*encodings, encoding); };
  prefersHextile_ = rank(Encoding::Hextile) < rank(Encoding::Raw);
  drawsPointer_ = rank(Encoding::Cursor) != encodings->end();
  pointerShapeIsStale_ = true;
}

void RfbSession::readUpdateRequest(ByteReader& in) {
  const auto incremental = in.read<uint8_t>();
  const auto asked = in.read<rfb::Rectangle>();
  if (in.failed()) return;
  // The sums are made as int, so 65535 + 65535 does not wrap before it is clipped to the screen.
  const RECT area = Intersection({asked->x, asked->y, asked->x + asked->width, asked->y + asked->height}, screen());
  if (area.empty()) return;
  // Requests not yet answered merge into one rectangle around them: {0, 0, 10, 10} and {20, 0, 30,
  // 10} become {0, 0, 30, 10}.
  requested_ = (Region(requested_) | area).bounds();
  if (!*incremental) screenChanged(area);
}

void RfbSession::readKey(ByteReader& in) {
  const auto down = in.read<uint8_t>();
  in.skip(2);
  const auto keysym = in.read<uint32_t>();
  if (in.failed()) return;
  // Taking the key out first keeps it from being listed twice when a held key repeats. It also
  // means that a repeat at the limit does not push out the oldest key.
  std::erase(heldKeys_, *keysym);
  if (*down && heldKeys_.size() == kMaxHeldKeys) {
    console_.key(heldKeys_.front(), false);
    heldKeys_.erase(heldKeys_.begin());
  }
  if (*down) heldKeys_.push_back(*keysym);
  console_.key(*keysym, *down != 0);
}

void RfbSession::readPointer(ByteReader& in) {
  const auto mask = in.read<uint8_t>();
  const auto x = in.read<uint16_t>();
  const auto y = in.read<uint16_t>();
  if (in.failed()) return;
  const SIZE size = console_.screenSize();
  // On a screen 800 wide, an x of 65535 becomes 799.
  const POINT position{std::min<int>(*x, size.cx - 1), std::min<int>(*y, size.cy - 1)};
  const PointerButtons buttons{(*mask & kLeftButton) != 0, (*mask & kMiddleButton) != 0, (*mask & kRightButton) != 0};
  buttonsHeldAt_ = buttons.left || buttons.middle || buttons.right ? std::optional(position) : std::nullopt;
  console_.pointer(position, buttons);
}

void RfbSession::readCutText(ByteReader& in) {
  in.skip(3);
  const auto length = in.read<uint32_t>();
  if (in.failed()) return;
  if (*length > kMaxCutText) {
    // Only the header is used up here. receive() then drops the text as it comes, over several
    // calls if need be, so it never gathers in input_.
    toDiscard_ = *length;
  } else if (const auto text = in.text(*length)) {
    console_.paste(*text);
  }
}

void RfbSession::screenChanged(const RECT& area) {
  stale_ |= area;
  KeepSimple(stale_);
}

void RfbSession::offerCutText(const std::string& text) {
  if (watching()) cutText_ = text;
}

// Waiting for empty output keeps a slow viewer from piling up updates. Meanwhile stale areas merge
// and a newer cut text replaces the older.
bool RfbSession::hasNews() const { return watching() && output().empty() && (bellIsDue_ || cutText_ || updateIsDue()); }

void RfbSession::writeNews() {
  if (!hasNews()) return;
  // The update must come first: updateIsDue() needs empty output, so a bell written before it
  // would hold the update back.
  if (updateIsDue()) writeUpdate();
  if (std::exchange(bellIsDue_, false)) output_.write(rfb::ServerMessage::Bell);
  if (cutText_) output_.write(rfb::ServerMessage::CutText).zeros(3).countedText<uint32_t>(*cutText_);
  cutText_.reset();
}

void RfbSession::writeUpdate() {
  // This must be worked out before the next line clears the request and takes its area out of
  // stale_. What is stale outside the request waits for a later one.
  const Region due = stale_ & requested_;
  stale_ -= std::exchange(requested_, {});
  KeepSimple(stale_);
  const std::span<const RECT> areas = due.boxes();
  const size_t count = areas.size() + (pointerShapeIsDue() ? 1 : 0);
  output_.write(rfb::ServerMessage::FramebufferUpdate).zeros(1).write(static_cast<uint16_t>(count));
  if (pointerShapeIsDue()) EncodeCursor(output_, packer_, console_.pointerShape());
  // Cleared even if the viewer does not draw the pointer, since readEncodings() sets it again when
  // that may change.
  pointerShapeIsStale_ = false;

  const RowReader readRow = [this](POINT start, std::span<COLORREF> colors) { console_.readRow(start, colors); };
  const auto encode = prefersHextile_ ? EncodeHextile : EncodeRaw;
  for (const RECT& area : areas) encode(output_, packer_, area, readRow);
}

RECT RfbSession::screen() const {
  const SIZE size = console_.screenSize();
  return {0, 0, size.cx, size.cy};
}

}  // namespace win16
