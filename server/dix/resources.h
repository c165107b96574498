// Every X resource is an entry {id, type, value} in the table of the client whose range holds the id. The table shares
// ownership of the value; freeing an entry runs its type's delete function, if any, and then lets go of the value.

#ifndef QUORIX_SERVER_DIX_RESOURCES_H
#define QUORIX_SERVER_DIX_RESOURCES_H

#include <functional>
#include <memory>

#include "include/client.h"

namespace quorix {

struct ColormapClientRec;
struct ColormapRec;
struct CursorRec;
struct FontRec;
struct GrabRec;
struct PixmapRec;

using RESTYPE = uint16_t;

// A resource type, and the record that its entries hold.
template <class Value>
struct ResourceType {
  RESTYPE code = 0;
};

inline constexpr ResourceType<WindowRec> RT_WINDOW{1};
inline constexpr ResourceType<PixmapRec> RT_PIXMAP{2};
inline constexpr ResourceType<GCRec> RT_GC{3};
inline constexpr ResourceType<FontRec> RT_FONT{4};
inline constexpr ResourceType<CursorRec> RT_CURSOR{5};
inline constexpr ResourceType<ColormapRec> RT_COLORMAP{6};
inline constexpr ResourceType<ColormapClientRec> RT_CMAPENTRY{7};
inline constexpr ResourceType<WindowRec> RT_OTHERCLIENT{8};
inline constexpr ResourceType<GrabRec> RT_PASSIVEGRAB{9};

// The delete functions of those types that need more than a destructor. The entry has already left the table.
void DeleteWindow(WindowRec& window, XID id);
void FreeColormap(ColormapRec& map, XID id);
void FreeClientPixels(ColormapClientRec& cells, XID id);
void OtherClientGone(WindowRec& window, XID id);
void DeletePassiveGrab(GrabRec& grab, XID id);

namespace untyped {

using DeleteFunction = std::function<void(void*, XID)>;
RESTYPE CreateNewResourceType(DeleteFunction onDelete);
void AddResource(XID id, RESTYPE type, std::shared_ptr<void> value);
const std::shared_ptr<void>& LookupIDByType(XID id, RESTYPE type);
std::shared_ptr<void> RemoveResource(XID id, RESTYPE type, bool runDelete);

}  // namespace untyped

// For serverClient this also forgets the types that extensions made.
void InitClientResources(ClientRec& client);

template <class Value>
ResourceType<Value> CreateNewResourceType(void (*onDelete)(Value&, XID) = nullptr) {
  return {untyped::CreateNewResourceType([onDelete](void* value, XID id) {
    if (onDelete) onDelete(*static_cast<Value*>(value), id);
  })};
}

// A free id that the server makes in a client's range, so that the resource goes when the client does.
XID FakeClientID(int clientIndex);

// Whether the client may create a resource with this id.
bool LegalNewID(XID id, const ClientRec& client);

template <class Value>
void AddResource(XID id, ResourceType<Value> type, std::type_identity_t<std::shared_ptr<Value>> value) {
  untyped::AddResource(id, type.code, std::move(value));
}

// Null when there is no such resource.
template <class Value>
Value* LookupIDByType(XID id, ResourceType<Value> type) {
  return static_cast<Value*>(untyped::LookupIDByType(id, type.code).get());
}

// The same, for a caller that keeps the value: a GC its tile, a window its cursor.
template <class Value>
std::shared_ptr<Value> ShareResource(XID id, ResourceType<Value> type) {
  return std::static_pointer_cast<Value>(untyped::LookupIDByType(id, type.code));
}

// Whether the id names a resource of any type.
bool ResourceExists(XID id);

// Frees every entry with the id. There must be one.
void FreeResource(XID id);

// Frees one entry, if it is there.
template <class Value>
void FreeResourceByType(XID id, ResourceType<Value> type) {
  untyped::RemoveResource(id, type.code, true);
}

// Takes an entry out without running its delete function, and hands its value to the caller.
template <class Value>
std::shared_ptr<Value> TakeResource(XID id, ResourceType<Value> type) {
  return std::static_pointer_cast<Value>(untyped::RemoveResource(id, type.code, false));
}

void FreeClientResources(ClientRec& client);
void FreeAllResources();

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_RESOURCES_H
