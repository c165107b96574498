// ListFonts and ListFontsWithInfo. Names go out in lower case; one too long for its length byte is left out.

#include <optional>

#include "include/wire/opcodes.h"
#include "platform/kernel/text.h"
#include "server/dix/font_hooks.h"
#include "server/dix/replies.h"
#include "server/fonts/compiler/compile_record.h"
#include "server/fonts/font_path.h"
#include "server/fonts/path_walk.h"

namespace quorix {
namespace {

// An empty name is refused because a reply with name length 0 ends ListFontsWithInfo.
bool CanBeSent(std::string_view name) { return !name.empty() && name.size() <= kMaxCountedText; }

// The walk keeps its place in members, so proceed can be called again after an element had to
// wait: `index_` still stands at that element and the names found so far are kept.
class NamesWalk : public PathWalk {
 public:
  NamesWalk(std::string_view pattern, size_t maxNames) : pattern_(pattern), maxNames_(maxNames) {}
  uint8_t majorOpcode() const override { return opcode::ListFonts; }

  bool proceed(ClientRec& client) override {
    for (; index_ < elements_.size() && names_.size() < maxNames_; ++index_) {
      if (elements_[index_]->list_fonts(client, pattern_, maxNames_, names_) == FontLibResult::Suspended) return false;
      // Done before the limit is tested again, so names that cannot be sent take no place from
      // later ones.
      std::erase_if(names_, [](const std::string& name) { return !CanBeSent(name); });
    }
    ByteWriter out;
    for (const std::string& name : names_) out.countedText<uint8_t>(win16::ToLower(name));
    WriteReply(client, wire::CountReply{.count = static_cast<uint16_t>(names_.size())}, out.bytes());
    return true;
  }

 private:
  // A copy, because the walk may outlive the caller's text while the client sleeps.
  std::string pattern_;
  size_t maxNames_;
  // Fixed at the start, so a path changed during a wait does not shift what `index_` refers to.
  FontPathElements elements_ = ActiveElements();
  size_t index_ = 0;
  std::vector<std::string> names_;
};

class InfoWalk : public PathWalk {
 public:
  InfoWalk(std::string_view pattern, size_t maxNames) : search_{std::string(pattern)}, namesWanted_(maxNames) {}
  uint8_t majorOpcode() const override { return opcode::ListFontsWithInfo; }

  bool proceed(ClientRec& client) override {
    while (namesWanted_ > 0 && search_.index < elements_.size()) {
      // A pending alias is settled before the listing goes on, which keeps the replies in order.
      if (!(alias_ ? followAlias(client) : listNext(client))) return false;
    }
    // The reply without a name ends the series, and is the only one when nothing matched.
    WriteReply(client, wire::ListFontsWithInfoReply{});
    return true;
  }

 private:
  struct Search {
    std::string pattern;
    size_t index = 0;
    std::unique_ptr<FontListing> listing;
  };

  // An alias is listed under its own name, with the metrics of the font at the end of its chain.
  struct Alias {
    std::string name;
    uint32_t numFonts;
    Search target;
    // Bounds chains that loop. With a budget of 3 this starts at 2, a second and third link bring
    // it to 0, and a fourth drops the alias.
    int linksLeft = kAliasBudget - 1;
  };

  // At the end of an element's fonts it moves on to the next element.
  ListedFont advance(ClientRec& client, Search& search, size_t maxNames, ListPurpose purpose) {
    if (!search.listing) {
      search.listing = elements_[search.index]->start_list_fonts_with_info(client, search.pattern, maxNames, purpose);
    }
    ListedFont next = search.listing->list_next_font_with_info();
    // Here this result means that the element has no more fonts, not that the search failed.
    if (next.result == FontLibResult::BadFontName) {
      search.listing.reset();
      ++search.index;
    }
    return next;
  }

  // These two answer false when the element must wait.
  bool listNext(ClientRec& client) {
    ListedFont next = advance(client, search_, namesWanted_, ListPurpose::Client);
    if (next.result == FontLibResult::Successful) send(client, next.name, next.info, next.numFonts);
    // The target's search begins again at the first element, whichever element held the alias.
    if (next.result == FontLibResult::FontNameAlias) alias_ = Alias{next.name, next.numFonts, {next.aliasTarget}};
    return next.result != FontLibResult::Suspended;
  }

  bool followAlias(ClientRec& client) {
    // A target found on no element is dropped without a reply. The test must come before advance,
    // which would index past the last element.
    if (alias_->target.index == elements_.size() || alias_->target.pattern.size() >= kFontNameLimit) {
      alias_.reset();
      return true;
    }
    ListedFont next = advance(client, alias_->target, 1, ListPurpose::AliasTarget);
    if (next.result == FontLibResult::Successful) {
      send(client, alias_->name, next.info, alias_->numFonts);
      alias_.reset();
    } else if (next.result == FontLibResult::FontNameAlias) {
      alias_->target = {next.aliasTarget};
      if (alias_->linksLeft-- == 0) alias_.reset();
    }
    return next.result != FontLibResult::Suspended;
  }

  void send(ClientRec& client, std::string_view name, const FontInfoRec& info, uint32_t numFonts) {
    if (!CanBeSent(name)) return;
    const wire::ListFontsWithInfoReply reply{
        .nameLength = static_cast<uint8_t>(name.size()), .info = DescribeFont(info), .repliesHint = numFonts};
    WriteReply(client, reply, info.props, win16::ToLower(name));
    // Counts only replies that went out, so a skipped name leaves room for another.
    --namesWanted_;
  }

  FontPathElements elements_ = ActiveElements();
  Search search_;
  std::optional<Alias> alias_;
  size_t namesWanted_;
};

template <class Walk>
int StartListing(ClientRec& client, std::string_view pattern, int maxNames) {
  // With no names wanted nothing is searched, so the length does not matter then.
  if (maxNames > 0 && pattern.size() >= kFontNameLimit) return client.fail(BadAlloc, 0);
  // Success says only that the walk was started; its replies may come later.
  RunPathWalk(client, std::make_shared<Walk>(pattern, maxNames));
  return Success;
}

}  // namespace

int ListFonts(ClientRec& client, std::string_view pattern, int maxNames) {
  return StartListing<NamesWalk>(client, pattern, maxNames);
}

int StartListFontsWithInfo(ClientRec& client, std::string_view pattern, int maxNames) {
  return StartListing<InfoWalk>(client, pattern, maxNames);
}

}  // namespace quorix
