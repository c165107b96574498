// The events that a running photoflo sends to the client that runs it. Nothing is sent once that client has gone.

#ifndef QUORIX_SERVER_XIE_ENGINE_EVENTS_H
#define QUORIX_SERVER_XIE_ENGINE_EVENTS_H

#include <variant>

#include "include/wire/xie_events.h"
#include "server/xie/engine/element_definition.h"

namespace quorix::xie {

using ElementEvent = std::variant<wire::ColorAlloc, wire::DecodeNotify, wire::ExportAvailable, wire::ImportObscured>;

// ExportAvailable goes out by itself, as the notify byte asks, when an export's output band sends data.
void SendFloEvent(const ElementDefRec& element, const ElementEvent& event, size_t band = 0);

void SendPhotofloDone(const PhotofloRec& flo);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_EVENTS_H
