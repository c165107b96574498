// A string laid out by its font's X metrics and ready for ExtTextOut. A Windows font holds one row of 256 codes, so
// the run is cut into segments wherever the row changes.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_TEXT_RUN_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_TEXT_RUN_H

#include <span>
#include <string>
#include <vector>

#include "include/font.h"
#include "platform/handles.h"

namespace quorix {

class winTextRun {
 public:
  // A character that the font lacks gives way to the default character, or is passed over when that is missing too.
  void layOut(FontRec& font, Bytes text);
  void layOut(FontRec& font, std::span<const wire::Char2B> text);

  // The sum of the characters' widths.
  int width() const { return pen_; }
  // Holds all the ink, relative to the origin on the baseline.
  win16::RECT inkBox() const;

  // Draws the glyphs alone, in the context's text colour.
  void winTextOut(win16::HDC hdc, int x, int y) const;

 private:
  struct Segment {
    uint8_t row;
    int x;  // Of its first character's cell.
    size_t first, count;
  };

  void start(FontRec& font);
  void append(wire::Char2B code, wire::Char2B standIn);

  FontRec* font_ = nullptr;
  std::string columns_;
  std::vector<int> advances_;  // From each character's cell to the next one's.
  std::vector<Segment> segments_;
  int pen_ = 0, lastCell_ = 0, inkLeft_ = 0, inkRight_ = 0;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_TEXT_RUN_H
