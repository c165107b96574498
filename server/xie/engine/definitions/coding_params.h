// Reads the parameters of the decode and encode techniques, whose fixed parts are known to be there.

#ifndef QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_CODING_PARAMS_H
#define QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_CODING_PARAMS_H

#include <optional>

#include "server/xie/engine/definitions/coding.h"

namespace quorix::xie {

DecodeParams CopyTechDecode(Coding technique, ByteReader& params);

// Nothing for JPEG tables that are not whole words or pass the end of the parameters.
std::optional<EncodeParams> CopyTechEncode(Coding technique, ByteReader& params);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_CODING_PARAMS_H
