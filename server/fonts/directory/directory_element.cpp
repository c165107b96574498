/*
 * Serves the fonts of one folder as an element of the font path, compiling source fonts to Windows
 * font files when they are first opened. The role decides where the table comes from: an ordinary
 * or internal directory fills it from its folder, while the cache for served fonts starts empty
 * and grows through addServedFont. Opening a source compiles it, registers the result and answers
 * with an alias to the compiled name. The cache keeps a second table, `visible_`, rebuilt from the
 * fonts served and the servers now on the path. All elements are also kept in one global set, so
 * that compiling can avoid faces used by another.
 */
#include "server/fonts/directory/directory_element.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "platform/kernel/files.h"
#include "platform/user/pictures.h"
#include "server/fonts/compiler/fon_format.h"
#include "server/fonts/compiler/fon_writer.h"
#include "server/fonts/directory/alias_file.h"
#include "server/fonts/directory/fon_font.h"
#include "server/fonts/directory/fonts_dir.h"
#include "server/fonts/font_info.h"

namespace quorix {
namespace {

namespace fs = std::filesystem;

// On the path or not: Windows has one set of faces for them all.
std::set<const DirectoryElement*>& AllDirectories() {
  // Never destroyed, since the path's own static state may outlast it.
  static auto* directories = new std::set<const DirectoryElement*>;
  return *directories;
}

// Shows the wait cursor for as long as it lives and then puts back the one before, on every way
// out of the scope. Copying is barred, as a copy would restore the cursor twice.
class Hourglass {
 public:
  Hourglass() : previous_(win16::SetCursor(win16::LoadCursor(win16::IDC_WAIT))) {}
  ~Hourglass() { win16::SetCursor(previous_); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  win16::HCURSOR previous_;
};

// Links are removed, never followed.
void RemoveFilesIn(const fs::path& folder) {
  std::error_code ignored;
  for (const fs::path& entry : FolderEntries(folder)) fs::remove_all(entry, ignored);
}

// A link in its place could lead to someone's own files, so only a real folder will do.
bool MakeEmptyFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directory(folder, error);
  if (!fs::is_directory(fs::symlink_status(folder, error))) return false;
  RemoveFilesIn(folder);
  return true;
}

// FS_00000.FON to FS_ZZZZZ.FON.
std::optional<fs::path> FindFreeCacheFontName(const fs::path& folder) {
  constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Counts in base 36 until a name is free: 37 gives FS_00011.FON.
  for (size_t number = 0;; ++number) {
    std::string digits(5, '0');
    size_t rest = number;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, rest /= kDigits.size()) {
      *digit = kDigits[rest % kDigits.size()];
    }
    // Something is left over only once five digits no longer hold the number, after 60466176
    // names.
    if (rest != 0) return std::nullopt;
    const fs::path file = folder / ("FS_" + digits + ".FON");
    if (!win16::CanAccess(file, win16::FileAccess::Exists)) return file;
  }
}

// Only an earlier compilation of the same font may be written over.
bool MayCompileInto(const fs::path& file, std::string_view fontName) {
  std::error_code error;
  // Looks at a link itself and not at its target, so a link, even a dangling one, counts as
  // present but not as a regular file, and is refused.
  const fs::file_status status = fs::symlink_status(file, error);
  if (!fs::exists(status)) return true;
  const auto present = fs::is_regular_file(status) ? IdentifyFontFile(file, false) : std::nullopt;
  return present && win16::EqualsIgnoringCase(present->xName, fontName);
}

// By way of the module's bytes, so that a listing tells exactly what an open would.
std::optional<FonContents> ContentsOf(const CompiledFont& font) {
  const auto module = win16::NeModule::parse(std::string(AsText(BuildFonModule(font))));
  return module ? ReadFonFontInfo(*module) : std::nullopt;
}

// Moves `info` out of the contents, so call it once for each; the other fields stay usable.
FontInfoRec InfoWithProperties(FonContents& contents) {
  contents.info.props = MakeFontProps(contents.props);
  return std::move(contents.info);
}

}  // namespace

// Only registers the element; the folder is not touched until init_fpe.
DirectoryElement::DirectoryElement(std::string name, fs::path folder, DirectoryRole role, fs::path spillFolder)
    : FontPathElementRec(std::move(name)),
      folder_(std::move(folder)),
      role_(role),
      spillFolder_(std::move(spillFolder)) {
  AllDirectories().insert(this);
}

// Leaves the global set first, so that no later compile looks into a dead table. Files are deleted
// only from a folder that init_fpe emptied and took over.
DirectoryElement::~DirectoryElement() {
  AllDirectories().erase(this);
  if (!ownsFolder_) return;
  RemoveFilesIn(folder_);
  std::error_code ignored;
  fs::remove(folder_, ignored);
}

FontLibResult DirectoryElement::init_fpe() {
  if (role_ != DirectoryRole::ServedFontCache) return fillTable(role_ == DirectoryRole::Ordinary);
  // Set only after the folder proved to be a real one, because the destructor empties and removes
  // whatever this flag claims.
  ownsFolder_ = MakeEmptyFolder(folder_);
  return ownsFolder_ ? FontLibResult::Successful : FontLibResult::BadFontPath;
}

// Scans the folder itself, even for an ordinary directory, which used LoadFontFileEntries at the
// start.
FontLibResult DirectoryElement::reset_fpe() { return fillTable(false); }

// The aliases that font-server ids gave mean nothing on the new connections.
void DirectoryElement::server_reset() {
  if (role_ != DirectoryRole::ServedFontCache) return;
  // The fonts themselves stay served under their X names; only the aliases go from the rebuilt
  // table.
  for (ServedFont& font : served_) font.alias.clear();
  showServedFonts();
}

// A failure leaves the table as it was.
FontLibResult DirectoryElement::fillTable(bool useFontsDir) {
  const auto aliasPath = win16::FindPath("fonts.ali", folder_);
  // A folder without fonts.ali counts as having an empty one, which parses to no aliases. So a
  // failure below means that the file was found, and its path can be named.
  const auto aliasText = aliasPath ? win16::ReadFile(*aliasPath) : std::string();
  auto aliasFile = aliasText ? ReadFontAliases(*aliasText) : std::nullopt;
  if (!aliasFile) {
    ReportError(LogCompilerText, ErrorLevel::Error, "Cannot use alias file " + aliasPath->string());
    return FontLibResult::AllocError;
  }
  const bool internal = role_ == DirectoryRole::Internal;
  const auto entries = useFontsDir ? LoadFontFileEntries(folder_) : ScanFontFiles(folder_, internal);
  if (!entries) return FontLibResult::BadFontPath;
  // Reported once in the element's life, not at every rescan.
  if (!compressedReported_ && HoldsCompressedFontFiles(folder_)) {
    compressedReported_ = true;
    ReportError(LogCompilerText, ErrorLevel::Warning,
                "Compressed font files in " + folder_.string() + " are not read; unpack them to use them");
  }

  // Replaces the whole table, dropping earlier fonts and aliases. This and the flag after it must
  // come before the loop, which appends to the table and reads the flag.
  table_ = {.aliases = std::move(aliasFile->aliases)};
  fileNamesAreAliases_ = aliasFile->fileNamesAreAliases || internal;
  for (const FontFileEntry& entry : *entries) registerFontFile(entry);
  return FontLibResult::Successful;
}

// Adds the font under its Windows name, with aliases that lead there from its X name and, where
// file names count, from the file's stem: helv12.fon also answers to helv12. Internal fonts get no
// alias for the X name.
void DirectoryElement::registerFontFile(const FontFileEntry& entry) {
  table_.fonts.push_back(entry);
  if (!entry.xName.empty() && role_ != DirectoryRole::Internal) table_.aliases.push_back({entry.xName, entry.name});
  const std::string stem(FileStem(entry.file));
  // A file compiled elsewhere has a made-up name.
  const bool besideSource = !fs::path(entry.file).is_absolute();
  if (fileNamesAreAliases_ && besideSource && !win16::EqualsIgnoringCase(stem, entry.name))
    table_.aliases.push_back({stem, entry.name});
}

OpenedFont DirectoryElement::open_font(ClientRec&, std::string_view name, bool) {
  return visible().resolve(FontPattern(name, ScalableNames::ForFullNames), [this](const FontFileEntry& entry) {
    OpenedFont opened = openEntry(entry);
    if (opened.result == FontLibResult::BadFontName) LogUnusableFont(pathOf(entry).string());
    return opened;
  });
}

// A source is compiled, an up-to-date compiled file is opened as it is, and a stale one is
// replaced from its source first.
OpenedFont DirectoryElement::openEntry(const FontFileEntry& entry) {
  if (KindOfFontFile(entry.file) != FontFileKind::Fon) return compileSource(entry);
  const auto source = staleSourceOf(entry);
  if (!source) return openCompiled(entry);
  // The file compiled anew takes the stale one's place, wherever it is written; a source that no longer compiles
  // leaves the stale one to serve.
  std::erase_if(table_.fonts, [&entry](const FontFileEntry& other) { return other.file == entry.file; });
  OpenedFont fresh = compileSource(*source);
  if (fresh.result != FontLibResult::BadFontName) return fresh;
  table_.fonts.push_back(entry);
  return openCompiled(entry);
}

// The source beside a compiled file that an earlier compiler wrote, or that was written before the source changed.
std::optional<FontFileEntry> DirectoryElement::staleSourceOf(const FontFileEntry& compiled) const {
  // A source belongs to the compiled file when the stems match and its name is the X name the file
  // was compiled from. The name test keeps apart different fonts that share a stem.
  const auto source = std::ranges::find_if(table_.fonts, [&compiled](const FontFileEntry& other) {
    return KindOfFontFile(other.file) != FontFileKind::Fon && !fs::path(other.file).is_absolute() &&
           win16::EqualsIgnoringCase(FileStem(other.file), FileStem(compiled.file)) &&
           win16::EqualsIgnoringCase(other.name, compiled.xName);
  });
  if (source == table_.fonts.end()) return std::nullopt;
  std::error_code error;
  const auto written = fs::last_write_time(pathOf(compiled), error);
  const auto changed = fs::last_write_time(pathOf(*source), error);
  if (error) return std::nullopt;
  const auto compilerChanged = std::chrono::sys_seconds(std::chrono::seconds(fon::kCompilerChanged));
  // Equal times count as up to date. A file older than the compiler's last change is stale even if
  // its source never changed.
  if (written >= changed && written >= std::chrono::file_clock::from_sys(compilerChanged)) return std::nullopt;
  return *source;
}

OpenedFont DirectoryElement::openCompiled(const FontFileEntry& entry) const {
  const fs::path file = pathOf(entry);
  auto contents = ReadFonFile(file);
  // The file may have changed since it was scanned.
  if (!contents || !win16::EqualsIgnoringCase(contents->identity.logFontName, entry.name)) return {};
  auto font = AddFonToWindows(file, contents->identity, InfoWithProperties(*contents));
  return font ? OpenedFont{FontLibResult::Successful, entry.name, font} : OpenedFont{};
}

// Does not open the font: success is reported as an alias to the compiled name, under which the
// new entry can then be found.
OpenedFont DirectoryElement::compileSource(const FontFileEntry& entry) {
  const Hourglass hourglass;
  const fs::path source = pathOf(entry);
  const auto rec = ReadSourceFile(source);
  const auto font = rec ? Compile(*rec, source) : std::nullopt;
  const auto file = font ? compiledFileFor(source) : std::nullopt;
  // The tests run from left to right, so nothing is written before the target is known to be
  // absent or an earlier compilation of this font. A failure here leaves the table unchanged.
  if (!file || !MayCompileInto(*file, font->fontName) || !writeAndRegister(*font, *file)) return {};

  // Drops the source now that its compiled form is registered, so that a later open does not
  // compile it again.
  std::erase_if(table_.fonts, [&entry](const FontFileEntry& other) { return other.file == entry.file; });
  // The scan took the FONT line as it stands, where the reader strips its quotes.
  if (!win16::EqualsIgnoringCase(entry.name, font->fontName)) table_.aliases.push_back({entry.name, font->fontName});
  return {FontLibResult::FontNameAlias, font->fontName};
}

std::optional<CompiledFont> DirectoryElement::Compile(const FontCompileRec& rec, const fs::path& source) {
  const auto faceIsTaken = [&rec](std::string_view face, int cellHeight) {
    const std::string field = FaceField(face);
    // A clash needs the same family field, the same pixel size and a different X font. An earlier
    // compilation of this same font is therefore no clash, and the font may keep its face when
    // compiled again.
    const auto clashes = [&](const FontFileEntry& entry) {
      const NameFields fields(entry.name);
      return IsLogFontName(entry.name) && win16::EqualsIgnoringCase(fields[kFamilyField], field) &&
             win16::LeadingInteger(fields[kPixelSizeField]) == cellHeight &&
             !win16::EqualsIgnoringCase(entry.xName, rec.fontName);
    };
    // Goes through the directories off the path too, since their fonts may share Windows' one set
    // of faces.
    return std::ranges::any_of(AllDirectories(), [&](const DirectoryElement* directory) {
      return std::ranges::any_of(directory->table_.fonts, clashes);
    });
  };
  return CompileFontRows(rec, source.native(), LogCompilerText, faceIsTaken);
}

// Beside the source when the folder lets us write there: the next start then finds the compiled file at once.
std::optional<fs::path> DirectoryElement::compiledFileFor(const fs::path& source) {
  const fs::path beside = win16::ResolvePath(source.stem().string() + ".fon", folder_);
  // Without a spill folder there is no other choice, so the path beside the source is given even
  // if the folder cannot be written.
  if (spillFolder_.empty() || win16::CanAccess(folder_, win16::FileAccess::Write)) return beside;
  // Only a real folder that is ours alone: a link could lead elsewhere, and the files take their readers from it.
  std::error_code error;
  fs::create_directory(spillFolder_, error);
  if (!fs::is_directory(fs::symlink_status(spillFolder_, error))) return std::nullopt;
  fs::permissions(spillFolder_, fs::perms::owner_all, fs::perm_options::replace, error);
  if (error) return std::nullopt;
  // A path change rescans the folder and forgets the compiled file, which the next compile then writes over.
  const auto earlier = spilled_.find(source);
  if (earlier != spilled_.end()) return earlier->second;
  const auto file = FindFreeCacheFontName(spillFolder_);
  // Remembered before anything is written, so another attempt at the same source gets the same
  // name and does not use up a new one.
  if (file) spilled_.emplace(source, *file);
  return file;
}

// Takes the table entry from the file just written, not from the font in memory. A file that
// cannot be identified again is deleted, so it is not left behind unregistered.
bool DirectoryElement::writeAndRegister(const CompiledFont& font, const fs::path& file) {
  if (!WriteFonFile(font, file, LogCompilerText)) return false;
  auto entry = IdentifyFontFile(file, false);
  std::error_code ignored;
  if (!entry) fs::remove(file, ignored);
  if (!entry) return false;
  // A spilled file needs its full path, or pathOf would look for it in this folder. It must be set
  // before registering, which tells by the absolute path that the stem is made up.
  if (!spillFolder_.empty() && file.parent_path() == spillFolder_) entry->file = file.string();
  registerFontFile(*entry);
  return true;
}

bool DirectoryElement::addServedFont(const FontCompileRec& rec, std::string_view alias,
                                     const FontPathElementRec& server) {
  // A font already compiled under this X name is used again, whichever server sent it; then only
  // the record of who serves it is added.
  if (!FontPattern(rec.fontName).findEqual(table_.fonts, &FontFileEntry::xName)) {
    const auto file = FindFreeCacheFontName(folder_);
    const auto font = file ? Compile(rec, *file) : std::nullopt;
    if (!font || !writeAndRegister(*font, *file)) return false;
  }
  // Reached only when the font is in the table, so a failed compile leaves no record. The server's
  // address serves as an identity to compare with the servers on the path.
  served_.push_back({&server, rec.fontName, std::string(alias)});
  showServedFonts();
  return true;
}

void DirectoryElement::showServersOnPath(const std::vector<FontPathElementRec*>& path) {
  serversOnPath_ = {path.begin(), path.end()};
  showServedFonts();
}

// Rebuilds the visible table from nothing, so it must run after each change to the served fonts,
// their aliases or the servers on the path.
void DirectoryElement::showServedFonts() {
  visible_ = {};
  for (const ServedFont& served : served_) {
    if (!serversOnPath_.contains(served.server)) continue;
    const FontPattern name(served.fontName);
    const FontFileEntry* font = name.findEqual(table_.fonts, &FontFileEntry::xName);
    // Two servers may offer the same font: it is listed once, but the aliases of both are kept.
    if (font && !name.findEqual(visible_.fonts, &FontFileEntry::xName)) {
      visible_.fonts.push_back(*font);
      visible_.aliases.push_back({font->xName, font->name});
    }
    // Leads to the X name, which the alias above leads on to the Windows name, so such a name
    // takes two steps.
    if (!served.alias.empty()) visible_.aliases.push_back({served.alias, served.fontName});
  }
}

const NameTable<FontFileEntry>& DirectoryElement::visible() const {
  return role_ == DirectoryRole::ServedFontCache ? visible_ : table_;
}

// Other roles answer yes without looking; only the cache is asked whether a font of this Windows
// name is visible now.
bool DirectoryElement::reaches(std::string_view name) const {
  return role_ != DirectoryRole::ServedFontCache ||
         std::ranges::any_of(visible_.fonts,
                             [name](const FontFileEntry& font) { return win16::EqualsIgnoringCase(font.name, name); });
}

FontLibResult DirectoryElement::list_fonts(ClientRec&, std::string_view pattern, size_t maxNames,
                                           std::vector<std::string>& names) {
  // The cache adds no names but still succeeds, so a listing over the whole path can go on.
  if (role_ != DirectoryRole::ServedFontCache) table_.listNames(FontPattern(pattern), maxNames, names);
  return FontLibResult::Successful;
}

std::unique_ptr<FontListing> DirectoryElement::start_list_fonts_with_info(ClientRec&, std::string_view pattern, size_t,
                                                                          ListPurpose purpose) {
  // Static, so that a listing may still refer to it after this call returns.
  static const NameTable<FontFileEntry> nothing;
  const bool listsNothing = role_ == DirectoryRole::ServedFontCache && purpose == ListPurpose::Client;
  // The listing calls back into this element through `this`, so it must not be used after the
  // element is gone.
  return std::make_unique<TableListing<FontFileEntry>>(listsNothing ? nothing : visible(), pattern, purpose,
                                                       [this](const FontFileEntry& entry) { return describe(entry); });
}

// Describes a source by compiling it in memory: no file is written and the table stays as it is,
// so opening the font later compiles it again. A font that yields nothing is logged.
std::optional<FontInfoRec> DirectoryElement::describe(const FontFileEntry& entry) const {
  const fs::path file = pathOf(entry);
  std::optional<FonContents> contents;
  if (KindOfFontFile(entry.file) == FontFileKind::Fon) {
    contents = ReadFonFile(file);
  } else {
    const Hourglass hourglass;
    const auto rec = ReadSourceFile(file);
    if (const auto font = rec ? Compile(*rec, file) : std::nullopt) contents = ContentsOf(*font);
  }
  if (contents) return InfoWithProperties(*contents);
  LogUnusableFont(file.string());
  return std::nullopt;
}

fs::path DirectoryElement::pathOf(const FontFileEntry& entry) const { return win16::ResolvePath(entry.file, folder_); }

}  // namespace quorix
