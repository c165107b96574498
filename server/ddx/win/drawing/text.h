// The four text operations. Plain text goes straight to GDI; any other function or fill style goes through a mask of
// the glyphs.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_TEXT_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_TEXT_H

#include <span>

#include "include/gc.h"

namespace quorix {

int winPolyText8(DrawableRec& drawable, GCRec& gc, int x, int y, Bytes text);
int winPolyText16(DrawableRec& drawable, GCRec& gc, int x, int y, std::span<const wire::Char2B> text);
void winImageText8(DrawableRec& drawable, GCRec& gc, int x, int y, Bytes text);
void winImageText16(DrawableRec& drawable, GCRec& gc, int x, int y, std::span<const wire::Char2B> text);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_TEXT_H
