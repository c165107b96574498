/*
 * Turns the text of a BDF font into a FontCompileRec, one line at a time. read() takes lines until
 * ENDFONT, the end of the text or too many penalties. parseLine() looks up the keyword,
 * takeParameters() decodes its values into text_ or numbers_, and parseToken() passes control to
 * the method for the current state_. Those methods fill rec_ and move state_ on, so the order of
 * the lines decides which keywords are allowed. A glyph enters rec_ at BITMAP, once its metrics
 * are complete, and its rows follow. seen_ holds the keywords met: it turns repeats away and shows
 * at the end which standard properties to supply.
 */
#include "server/fonts/compiler/bdf_reader.h"

#include <algorithm>
#include <bitset>
#include <utility>
#include <vector>

#include "platform/kernel/text.h"
#include "server/fonts/compiler/bdf_syntax.h"

namespace quorix {
namespace {

using bdf::Token;

// Every step answers with a penalty, and the read ends when they add up to kFatal.
constexpr int kFine = 0;
// The price of a repeated keyword or a CHARS count that does not match; the other reports short of
// fatal cost nothing.
constexpr int kFlaw = 1;
constexpr int kFatal = 100;

// Also stands in for an ENCODING whose parameter holds no number, so that such a glyph is skipped.
constexpr int32_t kNoEncoding = -1;

void ReportBdfError(const CompileLog& log, ErrorLevel level, std::string_view fileName, size_t lineNumber,
                    std::string_view keyword, std::string_view message) {
  log("\n" + std::string(ErrorLevelWord(level)) + ": Error in BDF file " + std::string(fileName) + " line " +
      std::to_string(lineNumber) + ":\n  " + std::string(keyword) + "   " + std::string(message) + "\n");
}

// What the glyphs tell about the standard properties that a file leaves out.
struct GlyphStatistics {
  // A zero in the heights and widths means that no value has been found yet.
  int64_t digitCount = 0, digitWidthSum = 0;
  int xHeight = 0, minAscent = 0, minWidth = 0, maxWidth = 0;

  void add(std::string_view name, const CharInfoRec& metrics) {
    // Zero never replaces a value already found: ascents of 0, 7, 0 and 5 leave 0, 7, 7 and 5.
    const auto lower = [](int& least, int value) {
      if (least == 0 || (value != 0 && value < least)) least = value;
    };
    if (name == "x") xHeight = metrics.ascent;
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
      ++digitCount;
      digitWidthSum += metrics.characterWidth;
    }
    lower(minAscent, metrics.ascent);
    lower(minWidth, metrics.characterWidth);
    maxWidth = std::max<int>(maxWidth, metrics.characterWidth);
  }

  // The mean width of the digits, rounded down: 6, 6 and 7 give 19 / 3 = 6. Without digits it is
  // the middle of the extremes, so widths from 3 to 12 give 7.
  int quadWidth() const {
    return digitCount ? static_cast<int>(digitWidthSum / digitCount) : (maxWidth + minWidth) / 2;
  }
};

// Good for a single read(), which uses up the text and moves the record out. It keeps views of the
// text and the file name and a reference to the log, so all three must outlive it.
class BdfReader {
 public:
  BdfReader(std::string_view text, std::string_view fileName, const CompileLog& log)
      : unread_(text), fileName_(fileName), log_(log) {}

  std::optional<FontCompileRec> read() {
    int sum = 0;
    while (sum < kFatal && !seen(Token::EndFont)) {
      const auto line = nextLine();
      if (line) {
        // Only an open bitmap makes the end of the text fatal, because its glyph is already in the
        // record and may still lack rows.
        sum += parseLine(*line);
      } else if (state_ == State::Bitmap) {
        sum += fail("Premature end of file");
      } else {
        // Many writers leave ENDFONT out; the font is whole all the same.
        addMissingProperties();
        // Without this the loop would not end: nextLine() would go on returning nothing and the
        // sum would stay put.
        break;
      }
    }
    // Checked after the loop because the ENDFONT line can add the last flaw itself, taking 99 to
    // 100.
    if (sum >= kFatal) return std::nullopt;
    // A newline right after ENDFONT leaves no further line, but a blank line behind it does and is
    // reported.
    if (nextLine()) report(ErrorLevel::Warning, "Extra lines after ENDFONT ignored");
    return std::move(rec_);
  }

 private:
  // Main leads to Properties and back, or to Character. From there ENCODING leads to
  // EncodedCharacter, then BITMAP to Bitmap, or else to Skipping; ENDCHAR returns from either of
  // these two to Main.
  enum class State { Main, Properties, Character, EncodedCharacter, Bitmap, Skipping };

  std::optional<std::string_view> nextLine() {
    // Keeps the keyword of an earlier line out of reports made before this line's own is known.
    keyword_ = {};
    const auto line = bdf::TakeLine(unread_);
    if (line) ++lineNumber_;
    return line;
  }

  // Returns the penalty so that a caller can log and answer in one statement.
  int report(ErrorLevel level, std::string_view message, int penalty = kFine) const {
    ReportBdfError(log_, level, fileName_, lineNumber_, keyword_, message);
    return penalty;
  }
  int fail(std::string_view message, ErrorLevel level = ErrorLevel::Fatal) const {
    return report(level, message, kFatal);
  }

  bool seen(Token token) const { return seen_[static_cast<size_t>(token)]; }
  // Clamps instead of wrapping: 40000 becomes 32767.
  int16_t shortNumber(size_t index = 0) const { return Saturate<int16_t>(numbers_[index]); }

  int parseLine(std::string_view text) {
    if (state_ == State::Bitmap) {
      // Rows are tried before keywords. A blank line holds nothing but hex digits in this sense,
      // so it takes up a row too.
      if (const auto digits = bdf::HexDigits(text)) return parseBitmapRow(*digits);
    }
    const bdf::Line line = bdf::SplitKeyword(text);
    // Comes before the lookup, so nothing inside a skipped glyph can be reported or cost a
    // penalty.
    if (state_ == State::Skipping) return line.keyword == "ENDCHAR" ? endCharacter() : kFine;
    if (text.empty()) return kFine;

    const bdf::Keyword* keyword = bdf::FindKeyword(line.keyword);
    // Fonts may carry properties of their own naming, so an unknown word is fatal only outside the
    // properties.
    if (!keyword) return state_ == State::Properties ? addPropertyFromText(line) : fail("Unknown command.");
    const Token token = keyword->token;
    // Must stay ahead of the check for repeats, as comments may occur any number of times.
    if (token == Token::Comment) return kFine;

    keyword_ = keyword->word;
    if (seen(token)) return report(ErrorLevel::Error, "Setting specified more than once. Second entry ignored", kFlaw);
    seen_.set(static_cast<size_t>(token));

    // Properties outside the run from FontDescent to EndProperties are also kept by name in
    // rec_.props; those within it go no further than parsePropToken().
    const bool isProperty = state_ == State::Properties && (token < Token::FontDescent || token > Token::EndProperties);
    if (isProperty && addPropertyFromText(line) == kFatal) return kFatal;
    // parseToken() indexes numbers_ without checking, relying on takeParameters() to have found as
    // many as the keyword asks for.
    if (takeParameters(*keyword, line.rest)) return parseToken(token);
    // An ignored BBX or DWIDTH must not pass for one that was given.
    if (state_ == State::EncodedCharacter) seen_.reset(static_cast<size_t>(token));
    return kFine;
  }

  // False when the line lacks them and is to be ignored.
  bool takeParameters(const bdf::Keyword& keyword, std::string_view rest) {
    if (keyword.parameters == 1 && rest.empty()) {
      report(ErrorLevel::Error, "requires 1 parameter. Value not set.");
      return false;
    }
    if (keyword.isText) {
      text_ = bdf::StripQuotes(rest);
      if (text_.empty()) report(ErrorLevel::Note, "Parameter is NULL. Command ignored.");
      return !text_.empty();
    }

    // Accepts a code written as "ascii65", which is read as 65.
    if (keyword.token == Token::Encoding && rest.starts_with("ascii")) rest.remove_prefix(5);
    numbers_.clear();
    for (const auto field : win16::SplitWords(rest, " \t,=\"'")) numbers_.push_back(bdf::DecimalValue(field));
    if (keyword.parameters == 1 && numbers_.empty()) {
      numbers_.push_back(keyword.token == Token::Encoding ? kNoEncoding : 0);
    }
    // Surplus numbers are kept, since parseCharToken() looks at a second one after ENCODING -1.
    if (numbers_.size() >= keyword.parameters) return true;
    report(ErrorLevel::Error, "requires " + std::to_string(keyword.parameters) + " parameters.");
    return false;
  }

  // Picks the method by state, and each one treats a keyword that is out of place there as fatal.
  // Skipping does not get here, which leaves Bitmap for the default.
  int parseToken(Token token) {
    switch (state_) {
      case State::Main:
        return parseMainToken(token);
      case State::Properties:
        return parsePropToken(token);
      case State::Character:
        return parseCharToken(token);
      case State::EncodedCharacter:
        return parseEncodeToken(token);
      default:
        return parseBitmapToken(token);
    }
  }

  int parseMainToken(Token token) {
    switch (token) {
      case Token::StartFont:
        break;
      case Token::Font:
        rec_.fontName = text_.substr(0, kMaxCountedText);
        break;
      case Token::Size:
        // SIZE is in points and the record in tenths: 12 becomes 120. POINT_SIZE, taken without
        // the factor, replaces it when it comes later.
        rec_.pointSize = Saturate<int16_t>(shortNumber(0) * 10);
        rec_.resolutionX = shortNumber(1);
        rec_.resolutionY = shortNumber(2);
        break;
      case Token::FontBoundingBox:
        rec_.bbox = {shortNumber(0), shortNumber(1), shortNumber(2), shortNumber(3)};
        break;
      case Token::StartProperties:
        // The announced number serves only to turn down a hopeless font early;
        // addPropertyFromText() counts the properties that really come.
        if (std::cmp_greater(numbers_[0], kMaxSourceProperties)) return failOutOfMemory();
        state_ = State::Properties;
        break;
      case Token::Chars:
        charsLeft_ = numbers_[0];
        break;
      case Token::StartChar:
        charName_ = text_;
        // Keeps the previous glyph's ATTRIBUTES from carrying over to one that gives none.
        metrics_ = {};
        // Counted before the encoding is known, so skipped glyphs count as well. CHARS 3 with two
        // STARTCHAR lines leaves 1 at ENDFONT.
        --charsLeft_;
        state_ = State::Character;
        break;
      case Token::EndFont:
        addMissingProperties();
        return charsLeft_ ? report(ErrorLevel::Error, "More characters specified with CHARS than found", kFlaw) : kFine;
      default:
        return fail("Bad token in parseMainToken( ).", ErrorLevel::FatalProgramError);
    }
    return kFine;
  }

  int parsePropToken(Token token) {
    // clang-format off
    switch (token) {
      case Token::FontDescent:     rec_.fontDescent = shortNumber(); break;
      case Token::FontAscent:      rec_.fontAscent = shortNumber(); break;
      case Token::DefaultChar:     rec_.defaultChar = static_cast<uint16_t>(numbers_[0]); break;
      case Token::FamilyName:      rec_.familyName = text_; break;
      case Token::Foundry:         rec_.foundry = text_; break;
      case Token::CharsetRegistry: rec_.charsetRegistry = text_; break;
      case Token::CharsetEncoding: rec_.charsetEncoding = text_; break;
      case Token::Copyright:       rec_.copyright = text_; break;
      case Token::WeightName:      rec_.weight = DecodeWeightName(text_); break;
      case Token::Slant:           rec_.slanted = DecodeSlant(text_); break;
      case Token::Spacing:         rec_.characterCell = DecodeSpacing(text_); break;
      case Token::PointSize:       rec_.pointSize = shortNumber(); break;
      case Token::ResolutionX:     rec_.resolutionX = shortNumber(); break;
      case Token::ResolutionY:     rec_.resolutionY = shortNumber(); break;
      case Token::AverageWidth:    rec_.averageWidth = shortNumber(); break;
      case Token::EndProperties:   state_ = State::Main; break;
      case Token::Font:            fontPropGiven_ = true; break;
      default:
        // parseLine() has already put these into rec_.props, and the record has no field of its
        // own for them.
        if (token > Token::EndProperties) break;
        return fail(" Bad token in parsePropToken( ).", ErrorLevel::FatalProgramError);
    }
    // clang-format on
    return kFine;
  }

  int parseCharToken(Token token) {
    if (token != Token::Encoding) return fail("Bad token in parseCharToken( ).", ErrorLevel::FatalProgramError);
    // "ENCODING -1 65" takes the second number, 65, while a lone -1 skips the glyph.
    const int32_t code = numbers_[0] == kNoEncoding && numbers_.size() > 1 ? numbers_[1] : numbers_[0];
    if (code < kNoEncoding) return fail("Invalid value");
    // Codes up to 65535 are taken. A larger one, such as 70000, loses only its glyph, whereas one
    // below -1 ends the read.
    if (!std::in_range<uint16_t>(code)) {
      state_ = State::Skipping;
      return report(ErrorLevel::Note, code == kNoEncoding
                                          ? " -1. Character skipped"
                                          : "Character encoding is too large (max 256). Character skipped");
    }
    code_ = static_cast<uint16_t>(code);
    if (rec_.glyphs.contains(code_)) return fail("This character is already coded");
    state_ = State::EncodedCharacter;
    return kFine;
  }

  int parseEncodeToken(Token token) {
    switch (token) {
      case Token::SWidth:
        return kFine;
      case Token::DWidth:
        if (!std::in_range<int16_t>(numbers_[0])) return fail("Invalid value");
        metrics_.characterWidth = shortNumber();
        return kFine;
      case Token::Bbx:
        return setGlyphMetrics(numbers_[0], numbers_[1], numbers_[2], numbers_[3]);
      case Token::Attributes:
        metrics_.attributes = static_cast<uint16_t>(numbers_[0]);
        return kFine;
      case Token::Bitmap:
        return startBitmap();
      default:
        return fail("Bad token in parseEncodeToken().", ErrorLevel::FatalProgramError);
    }
  }

  int parseBitmapToken(Token token) {
    if (token != Token::EndChar) return fail("Bad token in parseBitmapToken( ).", ErrorLevel::FatalProgramError);
    return endCharacter();
  }

  // Takes 64-bit values so that the sums and the negation cannot overflow before the range check.
  // A BBX of 8 16 0 -4 gives bearings 0 and 8, ascent 16 - 4 = 12 and descent 4.
  int setGlyphMetrics(int64_t width, int64_t height, int64_t xOff, int64_t yOff) {
    const auto fits = [](auto... values) { return (std::in_range<int16_t>(values) && ...); };
    if (width < 0 || height < 0 || !fits(xOff, xOff + width, yOff + height, -yOff)) return fail("Invalid value");
    metrics_.leftSideBearing = static_cast<int16_t>(xOff);
    metrics_.rightSideBearing = static_cast<int16_t>(xOff + width);
    metrics_.ascent = static_cast<int16_t>(yOff + height);
    metrics_.descent = static_cast<int16_t>(-yOff);
    return kFine;
  }

  // The metrics must be complete here, because AddGlyph() receives them along with the code. Only
  // glyphs that get this far enter the statistics.
  int startBitmap() {
    if (!seen(Token::Bbx)) return fail("BBX not specified for char");
    if (!seen(Token::DWidth)) return fail("DWIDTH not specified for char");
    glyph_ = AddGlyph(rec_, code_, metrics_);
    if (!glyph_) return failOutOfMemory();
    statistics_.add(charName_, metrics_);
    bitmapUsed_ = 0;
    state_ = State::Bitmap;
    return kFine;
  }

  int parseBitmapRow(std::string_view digits) {
    const size_t rowBytes = glyph_->bytesPerRow();
    // Claims the row before the check below, which therefore runs ahead of any write. With two
    // bytes a row, the second row starts at 2 and brings the total to 4.
    const size_t start = std::exchange(bitmapUsed_, bitmapUsed_ + rowBytes);
    // Some writers give an empty glyph one row all the same.
    if (bitmapUsed_ > std::max<size_t>(glyph_->bitmap.size(), 1)) {
      return fail("bitmap too big for buffer", ErrorLevel::FatalProgramError);
    }
    if (glyph_->bitmap.empty()) return kFine;
    // Digits beyond the row's width are dropped, and a short row leaves its remaining bytes
    // untouched.
    for (size_t i = 0; i < rowBytes && 2 * i < digits.size(); ++i) {
      glyph_->bitmap[start + i] = bdf::HexValue(digits.substr(2 * i, 2));
    }
    // Clears the padding bits right of the glyph in the row's last byte. For width 13 the shift is
    // -13 & 7 = 3, and the mask F8 keeps the five bits in use; for width 8 it is 0 and all bits
    // stay.
    glyph_->bitmap[bitmapUsed_ - 1] &= 0xFF << (-glyph_->width() & 7);
    return kFine;
  }

  // Forgets the keywords from STARTCHAR to ENDCHAR, or the next glyph's would be ignored as
  // repeats.
  int endCharacter() {
    for (auto token = static_cast<size_t>(Token::StartChar); token <= static_cast<size_t>(Token::EndChar); ++token) {
      seen_.reset(token);
    }
    state_ = State::Main;
    return kFine;
  }

  // A value in double quotes is stored as a string and anything else as a number, with 0 for a
  // word that does not start with one.
  int addPropertyFromText(const bdf::Line& line) {
    if (rec_.props.size() >= kMaxSourceProperties) return failOutOfMemory();
    SourceProperty property{win16::ToUpper(line.keyword), bdf::DecimalValue(line.rest)};
    if (line.rest.starts_with('"')) property.value = bdf::UnquoteString(line.rest);
    rec_.props.push_back(std::move(property));
    return kFine;
  }

  // Runs once the text is used up or at ENDFONT, since the statistics need all the glyphs and SIZE
  // may be the source of the size and resolution.
  void addMissingProperties() {
    const auto supply = [this](Token token, const char* name, int32_t value) {
      if (!seen(token)) rec_.props.push_back({name, value});
    };
    if (!fontPropGiven_ && !rec_.fontName.empty()) rec_.props.push_back({"FONT", rec_.fontName});
    supply(Token::PointSize, "POINT_SIZE", rec_.pointSize);
    supply(Token::ResolutionX, "RESOLUTION_X", rec_.resolutionX);
    supply(Token::ResolutionY, "RESOLUTION_Y", rec_.resolutionY);
    supply(Token::QuadWidth, "QUAD_WIDTH", statistics_.quadWidth());
    // Converts dots per inch to hundredths of a dot per point: 75 gives 7500 / 72 = 104.
    supply(Token::Resolution, "RESOLUTION", rec_.resolutionX * 100 / 72);
    supply(Token::Weight, "WEIGHT", 10);
    supply(Token::XHeight, "X_HEIGHT", statistics_.xHeight ? statistics_.xHeight : statistics_.minAscent);
  }

  int failOutOfMemory() {
    // The trouble does not lie with the keyword, so the report names none.
    keyword_ = {};
    return fail("Out of memory", ErrorLevel::FatalSystemError);
  }

  std::string_view unread_;
  std::string_view fileName_;
  const CompileLog& log_;
  FontCompileRec rec_;

  State state_ = State::Main;
  std::bitset<static_cast<size_t>(Token::Count)> seen_;
  int64_t charsLeft_ = 0;
  // FONT is both a command and a property, so seen_ alone cannot tell which was given.
  bool fontPropGiven_ = false;
  GlyphStatistics statistics_;

  // The current line.
  size_t lineNumber_ = 0;
  std::string_view keyword_;
  // takeParameters() refreshes either text_ or numbers_, whichever the keyword calls for; the
  // other still holds an earlier line's values.
  std::string text_;
  std::vector<int32_t> numbers_;

  // The current character.
  std::string charName_;
  uint16_t code_ = 0;
  CharInfoRec metrics_{};
  // Points into rec_ and is set whenever the state is Bitmap. No glyph is added in that state, so
  // it stays good until ENDCHAR.
  CompiledGlyphRec* glyph_ = nullptr;
  size_t bitmapUsed_ = 0;
};

}  // namespace

std::optional<FontCompileRec> ReadBdfFont(std::string_view text, std::string_view fileName, const CompileLog& log) {
  return BdfReader(text, fileName, log).read();
}

// Looks at nothing but the keyword, so it also works on text that ReadBdfFont() would reject. A
// FONT line without a name is passed over, and quotes stay in the result.
std::optional<std::string> ReadBdfFontName(std::string_view text) {
  while (const auto next = bdf::TakeLine(text)) {
    const bdf::Line line = bdf::SplitKeyword(*next);
    if (win16::EqualsIgnoringCase(line.keyword, "FONT") && !line.rest.empty()) return std::string(line.rest);
  }
  return std::nullopt;
}

void ReportUnreadableBdfFile(std::string_view fileName, const CompileLog& log) {
  ReportBdfError(log, ErrorLevel::Fatal, fileName, 0, {}, "Could not open for reading.");
}

}  // namespace quorix
