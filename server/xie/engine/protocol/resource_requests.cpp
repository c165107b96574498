// The requests that create, destroy and describe the extension's resources.

#include "server/dix/replies.h"
#include "server/xie/engine/extension_state.h"
#include "server/xie/engine/protocol/errors.h"
#include "server/xie/engine/protocol/requests.h"

namespace quorix::xie {
namespace {

// Makes an empty record of the given type. It has no content until something else fills it, such
// as the export of a photoflo.
template <class Record>
int Create(ClientRec& client, ResourceType<Record> type) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  // Set before the id is checked, because BadIDChoice is only returned here and the dispatcher
  // sends it with this value.
  client.errorValue = request->id;
  if (!LegalNewID(request->id, client)) return BadIDChoice;
  AddResource(request->id, type, std::make_shared<Record>());
  return client.noClientException;
}

// Takes away the id and the resource table's share of the record. An element that shares the
// record keeps it until its run lets go.
template <class Record>
int Destroy(ClientRec& client, ResourceType<Record> type, ErrorCode missing) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  // Looked up first, so that a missing id gets the extension's own error for that kind of
  // resource.
  if (!LookupIDByType(request->id, type)) return SendXieResourceError(client, missing, request->id);
  FreeResourceByType(request->id, type);
  return client.noClientException;
}

wire::QueryPhotomapReply Describe(const PhotomapRec& photomap) {
  // No export has filled the photomap yet, so there are no formats to read and the reply keeps its
  // defaults.
  if (photomap.stored.bandCount == 0) return {};
  // Everything here comes from the image, not from the stored bands. A triple-band image stored by
  // pixel has a stored.bandCount of 1 but an imageBandCount of 3, so it is reported as Triple with
  // three sizes. Band 0 alone settles the data type.
  wire::QueryPhotomapReply reply{.populated = true,
                                 .bandClass = photomap.imageBandCount == 1 ? BandClass::Single : BandClass::Triple,
                                 .dataType = photomap.imageFormats[0].isConstrained() ? wire::DataType::Constrained
                                                                                      : wire::DataType::Unconstrained,
                                 .technique = photomap.decode.technique};
  // Three bands stored by pixel lie in one stored band, but the reply describes the image.
  for (size_t band = 0; band < photomap.imageBandCount; ++band) {
    reply.width[band] = photomap.imageFormats[band].width;
    reply.height[band] = photomap.imageFormats[band].height;
    reply.levels[band] = photomap.imageFormats[band].levels;
  }
  // With a single band, the entries for bands 1 and 2 keep their defaults.
  return reply;
}

}  // namespace

int ProcXieCreateColorList(ClientRec& client) { return Create(client, extension.types.colorList); }
int ProcXieCreateLUT(ClientRec& client) { return Create(client, extension.types.lut); }
int ProcXieCreatePhotomap(ClientRec& client) { return Create(client, extension.types.photomap); }
int ProcXieCreatePhotospace(ClientRec& client) { return Create(client, extension.types.photospace); }
int ProcXieCreateROI(ClientRec& client) { return Create(client, extension.types.roi); }

int ProcXieDestroyColorList(ClientRec& client) {
  return Destroy(client, extension.types.colorList, ErrorCode::ColorList);
}
int ProcXieDestroyLUT(ClientRec& client) { return Destroy(client, extension.types.lut, ErrorCode::LUT); }
// If this drops the last share of a running photoflo, its destructor aborts the run without
// telling any client.
int ProcXieDestroyPhotoflo(ClientRec& client) { return Destroy(client, extension.types.photoflo, ErrorCode::Photoflo); }
int ProcXieDestroyPhotomap(ClientRec& client) { return Destroy(client, extension.types.photomap, ErrorCode::Photomap); }
int ProcXieDestroyROI(ClientRec& client) { return Destroy(client, extension.types.roi, ErrorCode::ROI); }

// The photospace holds its immediate photoflos by value, so they go with it, running or not.
int ProcXieDestroyPhotospace(ClientRec& client) {
  return Destroy(client, extension.types.photospace, ErrorCode::Photospace);
}

// Gives the colours back but keeps the list and its id, so it can be filled again.
int ProcXiePurgeColorList(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  const auto list = LookupColorList(request->id);
  if (!list) return SendXieResourceError(client, ErrorCode::ColorList, request->id);
  // LookupColorList may have emptied the list already if its colormap was gone. A second reset
  // then finds no cells to free.
  list->reset();
  return client.noClientException;
}

// If the colormap has been freed since the list was filled, the lookup empties the list first, and
// the reply shows colormap 0 and no cells rather than stale ones.
int ProcXieQueryColorList(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  const auto list = LookupColorList(request->id);
  if (!list) return SendXieResourceError(client, ErrorCode::ColorList, request->id);
  return WriteReply(client, wire::QueryColorListReply{.colormap = list->colormap.id()}, list->cells);
}

int ProcXieQueryPhotomap(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  // A shared pointer, so the record stays alive while it is described.
  const auto photomap = LookupPhotomap(request->id);
  if (!photomap) return SendXieResourceError(client, ErrorCode::Photomap, request->id);
  return WriteReply(client, Describe(*photomap));
}

}  // namespace quorix::xie
