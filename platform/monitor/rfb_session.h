// One viewer's conversation, as bytes in and bytes out: it knows nothing of sockets or of time. Whatever the viewer
// sends or fails to read, it holds at most one message of input and one update of output.

#ifndef QUORIX_PLATFORM_MONITOR_RFB_SESSION_H
#define QUORIX_PLATFORM_MONITOR_RFB_SESSION_H

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/gdi/region.h"
#include "platform/monitor/encodings.h"
#include "platform/monitor/vnc_authentication.h"
#include "platform/user/console.h"

namespace win16 {

// What a viewer looks at and acts on.
class Console {
 public:
  virtual ~Console() = default;

  virtual SIZE screenSize() const = 0;
  virtual void readRow(POINT start, std::span<COLORREF> colors) const = 0;
  virtual const PointerShape& pointerShape() const = 0;
  virtual void key(uint32_t keysym, bool down) = 0;
  virtual void pointer(POINT position, PointerButtons buttons) = 0;
  virtual void paste(std::string_view text) = 0;
};

class RfbSession {
 public:
  // Longer cut text from a viewer is passed over.
  static constexpr size_t kMaxCutText = 1 << 20;

  RfbSession(Console& console, std::string password, const VncChallenge& challenge);
  // Lets go of the keys and buttons that the viewer still holds.
  ~RfbSession();
  RfbSession(const RfbSession&) = delete;
  RfbSession& operator=(const RfbSession&) = delete;

  void receive(Bytes bytes);
  Bytes output() const { return output_.bytes().subspan(sent_); }
  void sent(size_t count);

  bool watching() const { return state_ == State::Watching; }
  // The viewer failed to authenticate or broke the protocol. Send what output there is and hang up.
  bool ended() const { return state_ == State::Ended; }

  void screenChanged(const RECT& area);
  void pointerShapeChanged() { pointerShapeIsStale_ = true; }
  void ringBell() { bellIsDue_ = watching(); }
  void offerCutText(const std::string& text);

  // The viewer has asked for an update and has taken all earlier output.
  bool awaitsUpdate() const { return watching() && output().empty() && !requested_.empty(); }
  // Whether writeNews would write anything.
  bool hasNews() const;
  void writeNews();

 private:
  enum class State { Version, SecurityType, Response, ClientInit, Watching, Ended };

  // Each of these acts on one whole message. If the reader fails, nothing was done and more input is needed.
  void readMessage(ByteReader& in);
  void readVersion(ByteReader& in);
  void readSecurityType(ByteReader& in);
  void readResponse(ByteReader& in);
  void readClientInit(ByteReader& in);
  void readViewerMessage(ByteReader& in);
  void readPixelFormat(ByteReader& in);
  void readEncodings(ByteReader& in);
  void readUpdateRequest(ByteReader& in);
  void readKey(ByteReader& in);
  void readPointer(ByteReader& in);
  void readCutText(ByteReader& in);

  void sendChallenge();
  void refuse(std::string_view reason);
  bool pointerShapeIsDue() const { return drawsPointer_ && pointerShapeIsStale_; }
  bool updateIsDue() const { return awaitsUpdate() && (pointerShapeIsDue() || stale_.intersects(requested_)); }
  void writeUpdate();
  RECT screen() const;

  Console& console_;
  const std::string password_;
  const VncChallenge challenge_;
  State state_ = State::Version;
  int minorVersion_ = 0;

  std::vector<uint8_t> input_;
  size_t toDiscard_ = 0;
  ByteWriter output_{std::endian::big};
  size_t sent_ = 0;

  PixelPacker packer_{rfb::kDefaultFormat};
  bool prefersHextile_ = false;
  bool drawsPointer_ = false;
  RECT requested_;
  Region stale_;
  bool pointerShapeIsStale_ = true;
  bool bellIsDue_ = false;
  std::optional<std::string> cutText_;

  std::vector<uint32_t> heldKeys_;
  std::optional<POINT> buttonsHeldAt_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_MONITOR_RFB_SESSION_H
