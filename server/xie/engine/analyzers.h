// What the engine asks of the import, process and export elements, which define these routines. Each chooses the
// implementation for a prepared definition and makes it for one run (see runtime/element_runtime.h), or throws a
// FloError. They are called in dependency order, before every run.

#ifndef QUORIX_SERVER_XIE_ENGINE_ANALYZERS_H
#define QUORIX_SERVER_XIE_ENGINE_ANALYZERS_H

#include "server/xie/engine/definitions/element_params.h"
#include "server/xie/engine/runtime/element_runtime.h"

namespace quorix::xie {

ElementRuntime AnalyzeImportClientLUT(ElementDefRec& definition);
ElementRuntime AnalyzeImportClientROI(ElementDefRec& definition);
ElementRuntime AnalyzeImportPhoto(ElementDefRec& definition);  // ImportClientPhoto and ImportPhotomap.
ElementRuntime AnalyzeImportDrawable(ElementDefRec& definition);
ElementRuntime AnalyzeImportDrawablePlane(ElementDefRec& definition);

ElementRuntime AnalyzeArithmetic(ElementDefRec& definition);
ElementRuntime AnalyzeBandCombine(ElementDefRec& definition);
ElementRuntime AnalyzeBandExtract(ElementDefRec& definition);
ElementRuntime AnalyzeBandSelect(ElementDefRec& definition);
ElementRuntime AnalyzeBlend(ElementDefRec& definition);
ElementRuntime AnalyzeCompare(ElementDefRec& definition);
ElementRuntime AnalyzeConstrain(ElementDefRec& definition);
ElementRuntime AnalyzeConvertFromIndex(ElementDefRec& definition);
ElementRuntime AnalyzeConvertFromRGB(ElementDefRec& definition);
ElementRuntime AnalyzeConvertToIndex(ElementDefRec& definition);
ElementRuntime AnalyzeConvertToRGB(ElementDefRec& definition);
ElementRuntime AnalyzeConvolve(ElementDefRec& definition);
ElementRuntime AnalyzeDither(ElementDefRec& definition);
ElementRuntime AnalyzeGeometry(ElementDefRec& definition);
ElementRuntime AnalyzeLogical(ElementDefRec& definition);
ElementRuntime AnalyzeMatchHistogram(ElementDefRec& definition);
ElementRuntime AnalyzeMath(ElementDefRec& definition);
ElementRuntime AnalyzePasteUp(ElementDefRec& definition);
ElementRuntime AnalyzePoint(ElementDefRec& definition);
ElementRuntime AnalyzeUnconstrain(ElementDefRec& definition);

ElementRuntime AnalyzeExportClientHistogram(ElementDefRec& definition);
ElementRuntime AnalyzeExportClientLUT(ElementDefRec& definition);
ElementRuntime AnalyzeExportClientROI(ElementDefRec& definition);
ElementRuntime AnalyzeExportPhoto(ElementDefRec& definition);  // ExportClientPhoto and ExportPhotomap.
ElementRuntime AnalyzeExportDrawable(ElementDefRec& definition);
ElementRuntime AnalyzeExportDrawablePlane(ElementDefRec& definition);

// The bitonal chain: a two-level photo import, a Point that maps it to bytes through two entries, and an ANTIALIAS
// Geometry, with no other consumers. The engine has checked all that and set the formats: both the Point's output and
// the Geometry's input have the class of the import's output, which is RunLength for fax and PackBits data and Bit for
// an uncompressed photomap. The Point forwards each strip with its two StripRec::values put through the table, and the
// Geometry takes the pixel values from there.
ElementRuntime AnalyzePointChained(ElementDefRec& definition);
ElementRuntime AnalyzeGeometryChained(ElementDefRec& definition);

// The encoding of an ExportPhotomap that leaves the choice to the server; FloTechnique for an unknown preference.
void ChooseDefaultPhotomapEncoding(ElementDefRec& definition);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_ANALYZERS_H
