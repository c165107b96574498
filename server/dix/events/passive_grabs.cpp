#include "server/dix/events/passive_grabs.h"

#include <algorithm>
#include <vector>

#include "server/dix/resources.h"

namespace quorix {
namespace {

// An event's state also holds the button bits, which no grab names.
constexpr uint16_t kDetailBits = 0xFF;

bool DetailSupersedesSecond(const GrabDetail& first, const GrabDetail& second, uint16_t wildcard) {
  if (first.exact != wildcard) return first.exact == second.exact;
  if (!first.covered) return true;
  return second.exact != wildcard && first.covered->test(second.exact & kDetailBits);
}

bool KeySupersedes(const GrabRec& first, const GrabRec& second) {
  return DetailSupersedesSecond(first.detail, second.detail, AnyKey);
}

bool ModifiersSupersede(const GrabRec& first, const GrabRec& second) {
  return DetailSupersedesSecond(first.modifiersDetail, second.modifiersDetail, AnyModifier);
}

void DeleteDetailFromMask(GrabDetail& wildcard, const GrabDetail& removed) {
  if (!wildcard.covered) wildcard.covered.emplace().set();
  wildcard.covered->reset(removed.exact & kDetailBits);
}

void Register(GrabRec grab) {
  const auto owned = std::make_shared<GrabRec>(std::move(grab));
  owned->resource = FakeClientID(owned->clientIndex());
  // The list has room before the grab becomes a resource, so that memory running out leaves no grab that its window
  // does not know of.
  std::vector<GrabRec*>& list = owned->window->passiveGrabs;
  if (list.size() == list.capacity()) list.reserve(std::max<size_t>(4, 2 * list.capacity()));
  AddResource(owned->resource, RT_PASSIVEGRAB, owned);
  list.insert(list.begin(), owned.get());
}

// `grab` overlaps `minuend` and has a wildcard where `minuend` is exact.
void Subtract(GrabRec& grab, const GrabRec& minuend) {
  const bool cutsKey = grab.detail.exact == AnyKey && minuend.detail.exact != AnyKey;
  const bool cutsModifiers = grab.modifiersDetail.exact == AnyModifier && minuend.modifiersDetail.exact != AnyModifier;
  if (cutsKey && cutsModifiers) {
    // The key stays grabbed under every other modifier state, which takes a grab of its own.
    GrabRec rest = grab;
    rest.detail = minuend.detail;
    DeleteDetailFromMask(rest.modifiersDetail, minuend.modifiersDetail);
    Register(std::move(rest));
  }
  if (cutsKey) {
    DeleteDetailFromMask(grab.detail, minuend.detail);
  } else {
    DeleteDetailFromMask(grab.modifiersDetail, minuend.modifiersDetail);
  }
}

}  // namespace

bool GrabMatchesSecond(const GrabRec& first, const GrabRec& second) {
  return first.type == second.type && (KeySupersedes(first, second) || KeySupersedes(second, first)) &&
         (ModifiersSupersede(first, second) || ModifiersSupersede(second, first));
}

int AddPassiveGrabToList(GrabRec grab) {
  const auto conflicts = [&](const GrabRec* held) {
    return held->clientIndex() != grab.clientIndex() && GrabMatchesSecond(grab, *held);
  };
  if (std::ranges::any_of(grab.window->passiveGrabs, conflicts)) return BadAccess;
  Register(std::move(grab));
  return Success;
}

void DeletePassiveGrabFromList(const GrabRec& minuend) {
  // A copy, since the list changes on the way.
  for (GrabRec* grab : std::vector(minuend.window->passiveGrabs)) {
    if (grab->clientIndex() != minuend.clientIndex() || !GrabMatchesSecond(*grab, minuend)) continue;
    if (KeySupersedes(minuend, *grab) && ModifiersSupersede(minuend, *grab)) {
      FreeResource(grab->resource);
    } else {
      Subtract(*grab, minuend);
    }
  }
}

void DeletePassiveGrab(GrabRec& grab, XID) { std::erase(grab.window->passiveGrabs, &grab); }

}  // namespace quorix
