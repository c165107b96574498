// What the extension holds for one server generation: its codes, its resource types and its entry for each client.

#ifndef QUORIX_SERVER_XIE_ENGINE_EXTENSION_STATE_H
#define QUORIX_SERVER_XIE_ENGINE_EXTENSION_STATE_H

#include <array>
#include <map>

#include "server/dix/extensions.h"
#include "server/dix/resources.h"
#include "server/xie/engine/photoflo.h"
#include "server/xie/engine/resources.h"

namespace quorix::xie {

struct PhotospaceRec {
  std::map<XID, PhotofloRec> flos;  // The immediate photoflos that are still running.
};

struct XieResourceTypes {
  ResourceType<ColorListRec> colorList;
  ResourceType<LUTRec> lut;
  ResourceType<PhotofloRec> photoflo;
  ResourceType<PhotomapRec> photomap;
  ResourceType<PhotospaceRec> photospace;
  ResourceType<ROIRec> roi;
  ResourceType<XieClientRec> client;
};

struct ExtensionState {
  const ExtensionEntry* entry = nullptr;
  XieResourceTypes types;
  std::array<std::weak_ptr<XieClientRec>, MAXCLIENTS> clients;
};

inline ExtensionState extension;

// For a client that has sent a request of the extension.
inline ClientRef RefTo(const ClientRec& client) { return ClientRef(extension.clients[client.index]); }

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_EXTENSION_STATE_H
