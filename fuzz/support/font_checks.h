// What the server does with a font once it has read it, for the targets of each source format.

#ifndef QUORIX_FUZZ_SUPPORT_FONT_CHECKS_H
#define QUORIX_FUZZ_SUPPORT_FONT_CHECKS_H

#include <string>

#include "server/fonts/compiler/compile_record.h"

namespace quorix::fuzz {

inline void IgnoreLog(std::string_view) {}

// Reads a .FON file as the font layer and GDI do. True when GDI takes every row; the font layer also refuses
// some well-formed files, such as one whose only code is 0.
bool LoadFon(std::string file);

// Whatever compiles must be a well-formed file.
void CompileAndLoad(const FontCompileRec& font);

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_FONT_CHECKS_H
