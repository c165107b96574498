// What the server does with a font once it has read it, for the targets of each source format.

#ifndef QUORIX_FUZZ_SUPPORT_FONT_CHECKS_H
#define QUORIX_FUZZ_SUPPORT_FONT_CHECKS_H

#include <string>

#include "server/fonts/compiler/compile_record.h"

namespace quorix::fuzz {

inline void IgnoreLog(std::string_view) {}

// Reads a .FON file as the font layer and GDI do. True when both accept it.
bool LoadFon(std::string file);

// Whatever compiles must load again.
void CompileAndLoad(const FontCompileRec& font);

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_FONT_CHECKS_H
