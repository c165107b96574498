// The requests for atoms and for window properties. Those that update the server's time let window procedures run,
// which may even close the client: they take what they need from the request first, and find their window afterwards.

#include "server/dix/windows/properties.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "server/dix/atoms.h"
#include "server/dix/lookups.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"
#include "server/dix/server_time.h"

namespace quorix {
namespace {

std::vector<uint8_t> InServerOrder(Bytes data, size_t unitBytes, const ClientRec& client) {
  std::vector<uint8_t> value(data.begin(), data.end());
  if (client.swapped) SwapWithinUnits(value, unitBytes);
  return value;
}

template <class Unit>
int WriteUnits(ClientRec& client, wire::GetPropertyReply reply, Bytes data) {
  reply.units = static_cast<uint32_t>(data.size() / sizeof(Unit));
  return WriteReply(client, reply, std::span(reinterpret_cast<const Unit*>(data.data()), reply.units));
}

int WriteValue(ClientRec& client, const wire::GetPropertyReply& reply, Bytes data) {
  if (reply.format == 32) return WriteUnits<uint32_t>(client, reply, data);
  if (reply.format == 16) return WriteUnits<uint16_t>(client, reply, data);
  return WriteUnits<uint8_t>(client, reply, data);
}

int AnswerGetProperty(ClientRec& client, const wire::GetProperty& request, WindowRec& window) {
  const PropertyRec* property = FindProperty(window, request.property);
  if (!property) return WriteReply(client, wire::GetPropertyReply{});

  const uint64_t size = property->data.size();
  wire::GetPropertyReply reply{
      .format = property->format, .propertyType = property->type, .bytesAfter = static_cast<uint32_t>(size)};
  if (request.type != AnyPropertyType && request.type != property->type) return WriteReply(client, reply);

  const uint64_t start = uint64_t{request.longOffset} * 4;
  if (start > size) return client.fail(BadValue, request.longOffset);
  const Bytes part = Bytes(property->data).subspan(start, std::min(size - start, uint64_t{request.longLength} * 4));
  reply.bytesAfter = static_cast<uint32_t>(size - start - part.size());
  if (!request.deleteAfter || reply.bytesAfter != 0) return WriteValue(client, reply, part);

  // The notice of the deletion goes out before the reply.
  const std::vector<uint8_t> last(part.begin(), part.end());
  DeleteProperty(window, request.property);
  return WriteValue(client, reply, last);
}

}  // namespace

int ProcInternAtom(ClientRec& client) {
  const auto request = client.listRequest<wire::InternAtom>();
  const auto name = request ? request.text(request->nameLength) : std::nullopt;
  if (!name) return BadLength;
  if (request->onlyIfExists > 1) return client.fail(BadValue, request->onlyIfExists);
  const Atom atom = MakeAtom(*name, !request->onlyIfExists);
  if (atom == kAtomTableFull) return BadAlloc;
  return WriteReply(client, wire::InternAtomReply{.atom = atom});
}

int ProcGetAtomName(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  const auto name = NameForAtom(request->id);
  if (!name) return client.fail(BadAtom, request->id);
  return WriteReply(client, wire::CountReply{.count = static_cast<uint16_t>(name->size())}, *name);
}

int ProcChangeProperty(ClientRec& client) {
  const auto request = client.listRequest<wire::ChangeProperty>();
  if (!request) return BadLength;
  const uint8_t format = request->format;
  if (request->mode > PropModeAppend) return client.fail(BadValue, request->mode);
  if (format != 8 && format != 16 && format != 32) return client.fail(BadValue, format);
  const auto data = request.exactly(uint64_t{request->units} * (format / 8));
  if (!data) return BadLength;
  const std::vector<uint8_t> value = InServerOrder(*data, format / 8, client);

  UpdateCurrentTime();
  WindowRec* window = LookupWindow(request->window, client);
  if (!window) return BadWindow;
  if (!ValidAtom(request->property)) return client.fail(BadAtom, request->property);
  if (!ValidAtom(request->type)) return client.fail(BadAtom, request->type);
  return client.finish(ChangeWindowProperty(*window, request->property, request->type, format, request->mode, value));
}

int ProcDeleteProperty(ClientRec& client) {
  const auto request = client.request<wire::DeleteProperty>();
  if (!request) return BadLength;
  UpdateCurrentTime();
  WindowRec* window = LookupWindow(request->window, client);
  if (!window) return BadWindow;
  if (!ValidAtom(request->property)) return client.fail(BadAtom, request->property);
  DeleteProperty(*window, request->property);
  return client.noClientException;
}

int ProcGetProperty(ClientRec& client) {
  const auto request = client.request<wire::GetProperty>();
  if (!request) return BadLength;
  if (request->deleteAfter) UpdateCurrentTime();
  WindowRec* window = LookupWindow(request->window, client);
  if (!window) return BadWindow;
  if (!ValidAtom(request->property)) return client.fail(BadAtom, request->property);
  if (request->deleteAfter > 1) return client.fail(BadValue, request->deleteAfter);
  if (request->type != AnyPropertyType && !ValidAtom(request->type)) return client.fail(BadAtom, request->type);
  return AnswerGetProperty(client, *request, *window);
}

int ProcListProperties(ClientRec& client) {
  const auto window = RequestedWindow(client);
  if (!window) return window.error();
  const std::vector<PropertyRec>& properties = (*window)->userProps;
  if (properties.size() > std::numeric_limits<uint16_t>::max()) return BadAlloc;
  std::vector<Atom> newestFirst(properties.size());
  std::ranges::transform(properties, newestFirst.rbegin(), &PropertyRec::propertyName);
  return WriteReply(client, wire::CountReply{.count = static_cast<uint16_t>(newestFirst.size())}, newestFirst);
}

int ProcRotateProperties(ClientRec& client) {
  const auto request = client.listRequest<wire::RotateProperties>();
  const auto listed = request ? request.exactly(request->count) : std::nullopt;
  if (!listed) return BadLength;
  const std::vector<Atom> names(listed->begin(), listed->end());
  UpdateCurrentTime();
  WindowRec* window = LookupWindow(request->window, client);
  if (!window) return BadWindow;
  return client.finish(RotateProperties(*window, names, request->positions));
}

}  // namespace quorix
