// The data that pass between an active photoflo and its client, through PutClientData and GetClientData.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_CLIENT_DATA_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_CLIENT_DATA_H

#include <vector>

#include "server/xie/engine/photoflo.h"

namespace quorix::xie {

enum class ExportState : uint8_t { Done = 1, More, Empty };

struct ClientData {
  std::vector<StripRec> pieces;  // Each of whole units.
  ExportState state;

  size_t size() const;
};

// Hands bytes to a client import. Those that follow a band's final data are dropped.
void InputClientData(ElementDefRec& element, size_t band, StripRec data, bool final);

// Takes whole units from the first strip that a client export holds, and then each following strip that fits in what
// the client asked for, so that a large fetch is one reply however small the strips. Terminating drops the rest of
// the band.
ClientData OutputClientData(ElementDefRec& element, size_t band, size_t maxBytes, bool terminate);

// What a fetch of so many bytes may take from the band: whole units of its client data.
size_t WholeUnits(const ElementDefRec& element, size_t band, size_t maxBytes);

// Keeps a strip of an export's output, and tells the client if it asked to be told.
void HoldExportData(ElementDefRec& element, size_t band, StripRec strip);

struct FloDataQuery {
  std::vector<Phototag> expected;   // The imports that wait for data, first to last.
  std::vector<Phototag> available;  // The exports that hold data, last to first.
};

FloDataQuery QueryFloData(const PhotofloRec& flo);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_CLIENT_DATA_H
