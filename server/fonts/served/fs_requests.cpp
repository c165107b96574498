#include "server/fonts/served/fs_requests.h"

#include <array>
#include <cstdio>

#include "server/fonts/compiler/font_compiler.h"

namespace quorix {
namespace {

using xfs::Opcode;

// With this flag and no ranges, a query means every character.
constexpr uint8_t kByRanges = 1;
constexpr uint32_t kNoRanges = 0;
// A client asks for at most this many names at once.
constexpr size_t kMostNamesListed = UINT16_MAX;

std::string ServedFontAlias(uint32_t fontId) {
  std::array<char, 12> text{};
  std::snprintf(text.data(), text.size(), "FS%08X", fontId);
  return text.data();
}

// The bounds tell enough only of a font that has every character.
bool MayCompile(const ServedFontInfo& font) { return !font.allCharsExist || !BoundsRuleOutCompiling(font.info); }

}  // namespace

uint32_t NewFontServerId() {
  static uint32_t lastId = 0;
  return ++lastId;
}

FsOpenRequest::FsOpenRequest(FsConnection& connection, DirectoryElement& cache, const FontPathElementRec& server,
                             std::string_view name)
    : connection_(connection), cache_(cache), server_(server), name_(name) {
  ByteWriter request;
  request.write(fontId_).write(xfs::kBitmapFormat).write(xfs::kBitmapFormatMask);
  request.countedText<uint8_t>(name);
  sequence = connection_.send(Opcode::OpenBitmapFont, 0, request.bytes());
}

void FsOpenRequest::receive(const xfs::Packet& packet) {
  if (!packet.isReply() && step_ == Step::Opening) {
    done = true;
  } else if (!packet.isReply() || !readReply(packet.body)) {
    malformed = true;
    outcome_.result = FontLibResult::AllocError;
    abandon();
  }
}

void FsOpenRequest::abandon() {
  connection_.send(Opcode::CloseFont, 0, BytesOf(fontId_));
  done = true;
}

bool FsOpenRequest::readReply(Bytes body) {
  switch (step_) {
    case Step::Opening:
      return readOpenReply(body);
    case Step::Info: {
      auto font = FsReadInfoReply(body, connection_.protocolMajor());
      if (!font) return false;
      builder_.emplace(std::move(*font));
      ask(Step::Extents, Opcode::QueryXExtents8, kByRanges, {fontId_, kNoRanges});
      return true;
    }
    case Step::Extents:
      if (!builder_->readExtentsReply(body)) return false;
      ask(Step::Bitmaps, Opcode::QueryXBitmaps8, kByRanges, {fontId_, xfs::kBitmapFormat, kNoRanges});
      return true;
    case Step::Bitmaps:
      if (!builder_->readBitmapsReply(body)) return false;
      if (builder_->complete()) compile();
      return true;
  }
  return false;
}

bool FsOpenRequest::readOpenReply(Bytes body) {
  const auto otherId = ByteReader(body).read<uint32_t>();
  if (!otherId) return false;
  otherId_ = *otherId;
  if (otherId_ == 0) {
    ask(Step::Info, Opcode::QueryXInfo, 0, {fontId_});
  } else {
    outcome_ = {FontLibResult::FontNameAlias, ServedFontAlias(otherId_)};
    abandon();
  }
  return true;
}

void FsOpenRequest::ask(Step step, Opcode opcode, uint8_t data, std::initializer_list<uint32_t> fields) {
  step_ = step;
  sequence = connection_.send(opcode, data, AsBytes(fields));
}

// The font stays open on the server, which will then name this id when the font is asked for under another name.
void FsOpenRequest::compile() {
  FontCompileRec& rec = builder_->record();
  if (rec.fontName.empty()) rec.fontName = name_;
  if (cache_.addServedFont(rec, ServedFontAlias(fontId_), server_)) {
    outcome_ = {FontLibResult::FontNameAlias, rec.fontName};
    done = true;
  } else {
    // The font could not be compiled here, which is no fault of the server's.
    abandon();
  }
  builder_.reset();
}

FsListInfoRequest::FsListInfoRequest(FsConnection& connection, std::string_view pattern, size_t maxNames)
    : connection_(connection), pattern_(pattern), namesWanted_(maxNames) {
  ask(maxNames);
}

void FsListInfoRequest::ask(size_t most) {
  asked_ = most;
  answered_ = 0;
  const xfs::ListRequest request{static_cast<uint32_t>(most), static_cast<uint16_t>(pattern_.size())};
  sequence = connection_.send(Opcode::ListFontsWithXInfo, 0, ByteWriter().write(request).list(pattern_).bytes());
}

void FsListInfoRequest::receive(const xfs::Packet& packet) {
  const size_t nameLength = packet.header.data;
  done = !packet.isReply() || nameLength == 0;
  if (done) return;
  auto font = FsReadListInfoReply(packet.body, nameLength, connection_.protocolMajor());
  malformed = !font;
  if (font) take(std::move(*font));
  done = malformed || namesWanted_ == 0;
  if (done || ++answered_ < asked_) return;
  // The server stops at the number asked for, where a font left out must not take the place of one that could be
  // listed. It is then asked once more, for all it has, and passes over what it told before.
  done = !leftOut_ || askedAgain_;
  if (done) return;
  askedAgain_ = true;
  ask(answered_ + kMostNamesListed);
}

void FsListInfoRequest::take(ServedFontInfo font) {
  if (askedAgain_ && answeredBefore_.contains(font.name)) return;
  if (!askedAgain_) answeredBefore_.insert(font.name);
  if (!MayCompile(font)) {
    leftOut_ = true;
    return;
  }
  fonts.push_back(std::move(font));
  --namesWanted_;
}

}  // namespace quorix
