// Opening a font: along the path and through aliases, unless a font that is already open answers to the name.

#include <algorithm>

#include "include/wire/opcodes.h"
#include "server/dix/clients.h"
#include "server/dix/font_hooks.h"
#include "server/dix/resources.h"
#include "server/fonts/font_path.h"
#include "server/fonts/names/font_pattern.h"
#include "server/fonts/path_walk.h"

namespace quorix {
namespace {

struct CachedFont {
  std::string name;
  std::weak_ptr<FontRec> font;
  const FontPathElementRec* element;  // The one that opened it.
};

std::vector<CachedFont> fontNameCache;
std::weak_ptr<FontRec> defaultFont;

// A font that clients hold stays theirs, but others find it only through the path as it is now.
std::shared_ptr<FontRec> FindOpenFont(std::string_view name, const FontPathElements& path) {
  std::erase_if(fontNameCache, [](const CachedFont& entry) { return entry.font.expired(); });
  std::vector<const CachedFont*> reachable;
  for (const CachedFont& entry : fontNameCache) {
    if (std::ranges::count(path, entry.element) != 0 && entry.element->reaches(entry.name)) reachable.push_back(&entry);
  }
  const auto found =
      FontPattern(name).findBest(reachable, [](const CachedFont* entry) -> const std::string& { return entry->name; });
  return found ? (*found)->font.lock() : nullptr;
}

class OpenWalk : public PathWalk {
 public:
  OpenWalk(XID id, std::string_view name, bool atOnce) : id_(id), name_(name), atOnce_(atOnce) {}

  uint8_t majorOpcode() const override { return opcode::OpenFont; }
  uint32_t errorValue() const override { return id_; }

  bool proceed(ClientRec& client) override {
    while (index_ < elements_.size()) {
      if (name_.size() >= kFontNameLimit) return fail(client, BadAlloc);
      if (auto font = index_ == 0 ? FindOpenFont(name_, elements_) : nullptr) return succeed(client, std::move(font));

      OpenedFont opened = elements_[index_]->open_font(client, name_, atOnce_);
      switch (opened.result) {
        case FontLibResult::Successful:
          fontNameCache.push_back({std::move(opened.name), opened.font, elements_[index_]});
          return succeed(client, std::move(opened.font));
        case FontLibResult::FontNameAlias:
          if (aliasesLeft_-- == 0) return fail(client, BadName);
          name_ = std::move(opened.name);
          index_ = 0;
          break;
        case FontLibResult::Suspended:
          return false;
        case FontLibResult::AllocError:
          return fail(client, BadAlloc);
        default:
          ++index_;
      }
    }
    return fail(client, BadName);
  }

 private:
  // Window procedures run while an element waits, and may have closed the client.
  bool succeed(const ClientRec& client, std::shared_ptr<FontRec> font) const {
    if (!client.clientGone) AddResource(id_, RT_FONT, std::move(font));
    return true;
  }

  bool fail(ClientRec& client, int error) const {
    if (&client != serverClient) SendErrorToClient(client, opcode::OpenFont, 0, id_, error);
    return true;
  }

  XID id_;
  std::string name_;
  bool atOnce_;
  FontPathElements elements_ = ElementsForOpening();
  size_t index_ = 0;
  int aliasesLeft_ = kAliasBudget;
};

}  // namespace

int OpenFont(ClientRec& client, XID id, std::string_view name, bool atOnce) {
  RunPathWalk(client, std::make_shared<OpenWalk>(id, name, atOnce || &client == serverClient));
  return Success;
}

// This is the first open of every generation, so what the last one left behind goes here.
bool SetDefaultFont() {
  fontNameCache.clear();
  ResetFontPathElements();

  const XID id = FakeClientID(serverClient->index);
  OpenFont(*serverClient, id, "fixed", true);
  defaultFont = ShareResource(id, RT_FONT);
  return !defaultFont.expired();
}

std::shared_ptr<FontRec> DefaultFont() { return defaultFont.lock(); }

}  // namespace quorix
