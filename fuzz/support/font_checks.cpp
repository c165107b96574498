#include "fuzz/support/font_checks.h"

#include "fuzz/support/choices.h"
#include "platform/gdi/text/typeface.h"
#include "platform/kernel/modules.h"
#include "server/fonts/compiler/fon_writer.h"
#include "server/fonts/directory/fon_reader.h"
#include "server/fonts/names/logical_fonts.h"

namespace quorix::fuzz {

bool LoadFon(std::string file) {
  const auto module = win16::NeModule::parse(std::move(file));
  if (!module) return false;
  bool rowsLoad = true;
  for (const int id : module->list(win16::RT_FONT)) {
    if (!win16::gdi::ReadRasterFont(module->find(id, win16::RT_FONT).value())) rowsLoad = false;
  }
  if (const auto identity = ReadFonIdentity(*module)) XlfdToLogFont(identity->logFontName);
  ReadFonFontInfo(*module);
  return rowsLoad;
}

void CompileAndLoad(const FontCompileRec& font) {
  const auto compiled = CompileFontRows(font, "sample", IgnoreLog);
  if (compiled) Require(LoadFon(std::string(AsText(BuildFonModule(*compiled)))), "GDI takes a compiled font");
}

}  // namespace quorix::fuzz
