// The requests that a font server has yet to answer. Each holds all that it gathers, so it does not matter to it
// whether the client that asked is still there.

#ifndef QUORIX_SERVER_FONTS_SERVED_FS_REQUESTS_H
#define QUORIX_SERVER_FONTS_SERVED_FS_REQUESTS_H

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/fonts/directory/directory_element.h"
#include "server/fonts/served/fs_connection.h"
#include "server/fonts/served/fs_replies.h"

namespace quorix {

class FsBlockRec {
 public:
  virtual ~FsBlockRec() = default;

  // A reply or an error with its sequence number.
  virtual void receive(const xfs::Packet& packet) = 0;
  // No answer will come, or none that can be used.
  virtual void abandon() { done = true; }

  uint16_t sequence = 0;
  bool done = false;
  bool malformed = false;  // The server is to blame for its end.
};

// Access contexts and fonts. No id is used twice, not even on another connection.
uint32_t NewFontServerId();

// Fetches a font in four exchanges and compiles it into the cache, from where it is then opened by its own name.
class FsOpenRequest : public FsBlockRec {
 public:
  // The cache finds the font only while `server`, the element asking, is on the path.
  FsOpenRequest(FsConnection& connection, DirectoryElement& cache, const FontPathElementRec& server,
                std::string_view name);
  void receive(const xfs::Packet& packet) override;
  void abandon() override;

  uint32_t fontId() const { return fontId_; }
  // Not 0 when the server has the font open for us already, under that id.
  uint32_t otherId() const { return otherId_; }
  const OpenedFont& outcome() const { return outcome_; }

 private:
  enum class Step { Opening, Info, Extents, Bitmaps };

  bool readReply(Bytes body);
  bool readOpenReply(Bytes body);
  void ask(Step step, xfs::Opcode opcode, uint8_t data, std::initializer_list<uint32_t> fields);
  void compile();

  FsConnection& connection_;
  DirectoryElement& cache_;
  const FontPathElementRec& server_;
  std::string name_;
  uint32_t fontId_ = NewFontServerId(), otherId_ = 0;
  Step step_ = Step::Opening;
  std::optional<ServedFontBuilder> builder_;
  OpenedFont outcome_;
};

// Names are listed with their fonts' information too, so that a font that could never be compiled is left out.
class FsListInfoRequest : public FsBlockRec {
 public:
  FsListInfoRequest(FsConnection& connection, std::string_view pattern, size_t maxNames);
  void receive(const xfs::Packet& packet) override;

  std::deque<ServedFontInfo> fonts;

 private:
  void ask(size_t most);
  void take(ServedFontInfo font);

  FsConnection& connection_;
  std::string pattern_;
  size_t namesWanted_;
  size_t asked_ = 0, answered_ = 0;
  bool leftOut_ = false, askedAgain_ = false;
  std::set<std::string> answeredBefore_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_SERVED_FS_REQUESTS_H
