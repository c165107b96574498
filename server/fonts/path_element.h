// A source of fonts on the font path: the installed Windows fonts, a directory or a font server.
// An element that must wait answers Suspended, signals the client when it can go on, and is then asked again.

#ifndef QUORIX_SERVER_FONTS_PATH_ELEMENT_H
#define QUORIX_SERVER_FONTS_PATH_ELEMENT_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "include/client.h"
#include "include/font.h"

namespace quorix {

enum class FontLibResult {
  AllocError = 80,
  FontNameAlias = 82,  // Start again with another name.
  BadFontName = 83,    // Not here: ask the next element.
  Suspended = 84,
  Successful = 85,
  BadFontPath = 86,
};

struct OpenedFont {
  FontLibResult result = FontLibResult::BadFontName;
  std::string name;  // The font's full name, or the name to try instead.
  std::shared_ptr<FontRec> font;
};

// BadFontName ends a listing. AllocError stands for one font that could not be read, and the listing goes on.
struct ListedFont {
  FontLibResult result = FontLibResult::BadFontName;
  std::string name;
  std::string aliasTarget;
  FontInfoRec info;
  uint32_t numFonts = 1;
};

class FontListing {
 public:
  virtual ~FontListing() = default;
  virtual ListedFont list_next_font_with_info() = 0;
};

// An alias is followed to the one font that an open would find, whose name may be a private one.
enum class ListPurpose { Client, AliasTarget };

class FontPathElementRec {
 public:
  explicit FontPathElementRec(std::string name) : name_(std::move(name)) {}
  virtual ~FontPathElementRec() = default;
  FontPathElementRec(const FontPathElementRec&) = delete;
  FontPathElementRec& operator=(const FontPathElementRec&) = delete;

  const std::string& name() const { return name_; }

  virtual FontLibResult init_fpe() = 0;
  // A new path names the element again.
  virtual FontLibResult reset_fpe() { return FontLibResult::Successful; }
  // The element is kept, but the path no longer names it.
  virtual void leave_path() {}
  virtual void server_reset() {}

  // With `atOnce` the element does its own waiting.
  virtual OpenedFont open_font(ClientRec& client, std::string_view name, bool atOnce) = 0;
  // Appends names until there are `maxNames` in all.
  virtual FontLibResult list_fonts(ClientRec& client, std::string_view pattern, size_t maxNames,
                                   std::vector<std::string>& names) = 0;
  virtual std::unique_ptr<FontListing> start_list_fonts_with_info(ClientRec& client, std::string_view pattern,
                                                                  size_t maxNames, ListPurpose purpose) = 0;
  virtual void client_died(ClientRec&) {}
  // Whether the font opened here under this name would still be found here, so that another client may share it.
  virtual bool reaches(std::string_view) const { return true; }

 private:
  std::string name_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_PATH_ELEMENT_H
