// The names that a local path element answers to: fonts, each with what the element needs to open it, and aliases.

#ifndef QUORIX_SERVER_FONTS_NAMES_NAME_TABLE_H
#define QUORIX_SERVER_FONTS_NAMES_NAME_TABLE_H

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/kernel/text.h"
#include "server/fonts/names/font_pattern.h"
#include "server/fonts/names/logical_fonts.h"
#include "server/fonts/path_element.h"

namespace quorix {

struct FontAlias {
  std::string name, target;
};

// A Font has a `name`.
template <class Font>
struct NameTable {
  // One of the two, or neither.
  struct Match {
    const FontAlias* alias = nullptr;
    const Font* font = nullptr;

    const std::string& name() const { return alias ? alias->name : font->name; }
  };

  std::vector<FontAlias> aliases;
  std::vector<Font> fonts;

  // The very name goes before a match, and then an alias before a font.
  Match find(const FontPattern& pattern) const {
    if (const FontAlias* alias = pattern.findEqual(aliases, &FontAlias::name)) return {.alias = alias};
    if (const Font* font = pattern.findEqual(fonts, &Font::name)) return {.font = font};
    if (const FontAlias* alias = pattern.findBest(aliases, &FontAlias::name)) return {.alias = alias};
    return {.font = pattern.findBest(fonts, &Font::name)};
  }

  // Answers an open. `open` is called only for a font that was asked for by its full name.
  template <class Open>
  OpenedFont resolve(const FontPattern& pattern, Open open) const {
    const Match match = find(pattern);
    if (match.alias) return {FontLibResult::FontNameAlias, match.alias->target};
    if (!match.font) return {};
    if (!pattern.equals(match.font->name)) return {FontLibResult::FontNameAlias, match.font->name};
    return open(Font(*match.font));
  }

  // Aliases first, and never a private name. Each name once: a compiled font answers to its source's name as well.
  std::vector<Match> findAll(const FontPattern& pattern) const {
    std::vector<Match> matches;
    std::set<std::string> taken;
    const auto consider = [&](Match match) {
      const std::string& name = match.name();
      if (IsLogFontName(name) || !(pattern.equals(name) || pattern.matches(name))) return;
      if (taken.insert(win16::ToLower(name)).second) matches.push_back(match);
    };
    for (const FontAlias& alias : aliases) consider({.alias = &alias});
    for (const Font& font : fonts) consider({.font = &font});
    return matches;
  }

  void listNames(const FontPattern& pattern, size_t maxNames, std::vector<std::string>& names) const {
    for (const Match& match : findAll(pattern)) {
      if (names.size() < maxNames) names.push_back(match.name());
    }
  }
};

// Lists what a table held when the listing began, reading each font only when its turn comes.
template <class Font>
class TableListing : public FontListing {
 public:
  using Describe = std::function<std::optional<FontInfoRec>(const Font&)>;

  TableListing(const NameTable<Font>& table, std::string_view pattern, ListPurpose purpose, Describe describe)
      : describe_(std::move(describe)) {
    const auto matches = purpose == ListPurpose::Client
                             ? table.findAll(FontPattern(pattern))
                             : std::vector{table.find(FontPattern(pattern, ScalableNames::ForFullNames))};
    for (const auto& match : matches) {
      if (match.alias) found_.aliases.push_back(*match.alias);
      if (match.font) found_.fonts.push_back(*match.font);
    }
  }

  ListedFont list_next_font_with_info() override {
    if (nextAlias_ < found_.aliases.size()) {
      const FontAlias& alias = found_.aliases[nextAlias_++];
      return {FontLibResult::FontNameAlias, alias.name, alias.target};
    }
    if (nextFont_ == found_.fonts.size()) return {};
    const Font& font = found_.fonts[nextFont_++];
    auto info = describe_(font);
    if (!info) return {FontLibResult::AllocError};
    return {.result = FontLibResult::Successful, .name = font.name, .info = std::move(*info)};
  }

 private:
  NameTable<Font> found_;
  size_t nextAlias_ = 0, nextFont_ = 0;
  Describe describe_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_NAMES_NAME_TABLE_H
