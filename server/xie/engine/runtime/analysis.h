// Chooses and makes the implementation of every element of a prepared photoflo, folding bitonal chains on the way.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_ANALYSIS_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_ANALYSIS_H

#include "server/xie/engine/photoflo.h"

namespace quorix::xie {

// False with an error recorded; the elements before the one that failed have been made.
bool AnalyzePhotoflo(PhotofloRec& flo);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_ANALYSIS_H
