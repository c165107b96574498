// The two ends of a band between elements. An OutputBand gathers lines or bytes into strips and sends each to all of
// its readers; an InputBand is one reader, with a position of its own. Writing never has to wait, and lines are
// numbered from 0 at both ends.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_BANDS_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_BANDS_H

#include <vector>

#include "server/xie/engine/formats.h"
#include "server/xie/engine/runtime/pixels.h"
#include "server/xie/engine/runtime/strips.h"

namespace quorix::xie {

class ElementRuntimeRec;

class InputBand {
 public:
  InputBand(ElementRuntimeRec& reader, const FormatRec& format);
  InputBand(const InputBand&) = delete;
  InputBand& operator=(const InputBand&) = delete;

  const FormatRec& format() const { return format_; }

  // The first line not yet released, and one past the last that has arrived.
  size_t currentLine() const { return currentLine_; }
  size_t endLine() const { return endLine_; }
  size_t available() const { return endLine_ > currentLine_ ? endLine_ - currentLine_ : 0; }
  bool has(size_t y) const { return y >= currentLine_ && y < endLine_; }

  // Nothing more will arrive. An image band always brings all the lines of its format first.
  bool isFinal() const { return isFinal_; }
  bool isExhausted() const { return isFinal_ && available() == 0; }

  // Line y, good until it is released; empty unless has(y). Any number of lines can be held, in any order.
  Bytes line(size_t y) const;
  Bytes line() const { return line(currentLine_); }

  // The strip that holds line y, which must be held.
  const StripRec& stripAt(size_t y) const;

  // For coded data: the bytes from the current position to the end of their strip, however few.
  Bytes peek() const;
  // Exactly `count` bytes from the current position, or empty while fewer are there. Good until the next call.
  Bytes peek(size_t count);
  // A lookup table or ROI, which comes in one piece; empty until it has.
  Bytes whole() const { return peek(); }

  // Releases lines or bytes. The position may pass endLine(): lines before it are then dropped as they arrive.
  void advance(size_t count = 1) { releaseBefore(currentLine_ + count); }
  void releaseBefore(size_t y);

  // Releases and returns what is left of the first strip; available() must not be 0.
  StripRec takeStrip();

  // The reader wants no more: drops what is held and whatever comes.
  void disable();

 private:
  friend class Channel;

  ElementRuntimeRec& reader_;
  const FormatRec& format_;
  const size_t pitch_;
  StripList strips_;
  std::vector<uint8_t> joined_;
  size_t currentLine_ = 0;
  size_t endLine_ = 0;
  bool isFinal_ = false;
};

// Carries the strips of one band to its readers and wakes them.
class Channel {
 public:
  void addReader(InputBand& reader) { readers_.push_back(&reader); }
  size_t readerCount() const { return readers_.size(); }
  void forwardStrip(StripRec strip);
  void end();

 private:
  std::vector<InputBand*> readers_;
  size_t endLine_ = 0;
};

// The output of an export element has no readers: its strips are held for the client or the resource.
class OutputBand {
 public:
  OutputBand(ElementRuntimeRec& writer, size_t number);
  OutputBand(const OutputBand&) = delete;
  OutputBand& operator=(const OutputBand&) = delete;

  const FormatRec& format() const { return format_; }
  size_t number() const { return number_; }
  size_t currentLine() const { return currentLine_; }
  bool isOpen() const { return isOpen_; }

  // The test for an element's loop. It turns false once a strip has gone out, so that the readers run while the
  // strip is still in the cache, and the element is then activated again without waiting for input.
  bool wantsMore() const { return isOpen_ && !isPaused_; }

  // For pixels, while the band is open: the current line, zeroed at first. advance() completes it, and finishes the
  // band after the last line of its format.
  Line line();
  void advance();

  // For coded data: appends bytes, which leave in standard strips. Ignored once the band has closed.
  void write(Bytes bytes);
  // The same, but keeps the bytes in one strip, which is larger than the standard if they need that.
  void writeTogether(Bytes bytes);
  // As writeTogether, for `count` bytes that the caller then writes in place: zeroed room, good until the next call.
  // Empty once the band has closed.
  Line appendTogether(size_t count);
  // Lets nothing out until finish(). A client may fetch an export's data as it comes, and the flo waits while much of
  // it is unfetched, so for a client export this keeps nothing back.
  void holdBack();

  // Sends a table, a ROI or a histogram in one piece and finishes the band. FloAlloc when it is too large.
  void writeWhole(Bytes bytes);

  // Sends the lines of an input strip on without copying them.
  void bypassStrip(StripRec strip);
  // For coded data: sends a strip on as it is when it is no smaller than the standard and nothing is being gathered,
  // else writes its bytes. So pieces of any size leave in strips of at least the standard size.
  void passOn(StripRec strip);

  // Sends what is left and closes the band.
  void finish();
  // Closes the band and sends nothing more.
  void disable();

 private:
  friend class ElementRuntimeRec;

  void append(Bytes bytes);
  void putBandData();
  void send(StripRec strip);
  bool isComplete() const;

  ElementRuntimeRec& writer_;
  const size_t number_;
  const FormatRec& format_;
  Channel channel_;
  StripRec filling_;
  std::vector<StripRec> heldBack_;
  size_t currentLine_ = 0;
  bool isOpen_ = true;
  bool isPaused_ = false;
  bool holdsBack_ = false;
};

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_BANDS_H
