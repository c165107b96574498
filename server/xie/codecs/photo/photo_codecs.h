// The implementations among which the photo imports and exports choose. Each serves the client's element and the
// photomap's alike, and never meets data that are only passed through.
//
// A decoder reads technique<DecodeParams>() and open(0, stream), for inputs[0].bandCount streams, and writes lines.
// An encoder reads technique<EncodeParams>(), write()s bandCount streams and finish()es each; the client may close one
// early. uncompressed/uncompressed_import.cpp and uncompressed_export.cpp are examples.

#ifndef QUORIX_SERVER_XIE_CODECS_PHOTO_PHOTO_CODECS_H
#define QUORIX_SERVER_XIE_CODECS_PHOTO_PHOTO_CODECS_H

#include "server/xie/engine/analyzers.h"

namespace quorix::xie {

ElementRuntime AnalyzeImportUncompressed(ElementDefRec& definition);
// The fax techniques and TIFF-PACKBITS. The output's class is Bit, or RunLength in a folded chain.
ElementRuntime AnalyzeImportFax(ElementDefRec& definition);
ElementRuntime AnalyzeImportJPEG(ElementDefRec& definition);

ElementRuntime AnalyzeExportUncompressed(ElementDefRec& definition);
ElementRuntime AnalyzeExportFax(ElementDefRec& definition);
// Every input band has a depth of 8.
ElementRuntime AnalyzeExportJPEG(ElementDefRec& definition);

// For data that end early or cannot be decoded: sends DecodeNotify with the lines that `band` has got, if the client
// asked for it, and throws FloValue with the band's height.
[[noreturn]] void AbortDecoding(const ElementDefRec& definition, const OutputBand& band);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_PHOTO_PHOTO_CODECS_H
