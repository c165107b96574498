// Reads fonts in the Bitmap Distribution Format. Any text is safe to pass; every problem is logged with its line.

#ifndef QUORIX_SERVER_FONTS_COMPILER_BDF_READER_H
#define QUORIX_SERVER_FONTS_COMPILER_BDF_READER_H

#include <optional>
#include <string>
#include <string_view>

#include "server/fonts/compiler/compile_log.h"
#include "server/fonts/compiler/compile_record.h"

namespace quorix {

// Nothing after a fatal problem or a hundred small ones. `fileName` only goes into the reports.
std::optional<FontCompileRec> ReadBdfFont(std::string_view text, std::string_view fileName, const CompileLog& log);

// The rest of the first FONT line.
std::optional<std::string> ReadBdfFontName(std::string_view text);

void ReportUnreadableBdfFile(std::string_view fileName, const CompileLog& log);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_COMPILER_BDF_READER_H
