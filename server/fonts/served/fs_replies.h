// Reading what a font server sends. Any bytes are safe to pass: every count and offset is bounded by its packet, and
// a reply that breaks the bounds gives nothing.

#ifndef QUORIX_SERVER_FONTS_SERVED_FS_REPLIES_H
#define QUORIX_SERVER_FONTS_SERVED_FS_REPLIES_H

#include <optional>
#include <string>
#include <vector>

#include "server/fonts/compiler/compile_record.h"
#include "server/fonts/served/fs_protocol.h"

namespace quorix {

struct FsSetup {
  bool accepted = false;
  int major = 0;
  std::vector<std::string> alternates;
  size_t size = 0;  // Of the whole reply.
};

// Nothing while the reply is incomplete.
std::optional<FsSetup> FsReadSetupReply(Bytes received);

// The bodies below are packets without their first eight bytes.

struct ServedFontInfo {
  FontInfoRec info;            // Without rows and properties.
  bool allCharsExist = false;  // Every code within the rows and columns has a character.
  std::vector<SourceProperty> props;
  // In a listing only.
  std::string name;
  uint32_t repliesHint = 0;
};

std::optional<ServedFontInfo> FsReadInfoReply(Bytes body, int major);
std::optional<ServedFontInfo> FsReadListInfoReply(Bytes body, size_t nameLength, int major);

// Gathers one font from its information, then its extents, then one or more replies with bitmaps.
class ServedFontBuilder {
 public:
  explicit ServedFontBuilder(ServedFontInfo font);

  bool readExtentsReply(Bytes body);
  bool readBitmapsReply(Bytes body);

  bool complete() const { return nextGlyph_ == extents_.size(); }
  FontCompileRec& record() { return rec_; }

 private:
  bool addGlyph(Bytes bitmap);

  int firstRow_, firstCol_, rows_, columns_;
  FontCompileRec rec_;
  std::vector<CharInfoRec> extents_;
  size_t nextGlyph_ = 0;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_SERVED_FS_REPLIES_H
