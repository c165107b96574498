// How an element fails: it throws a FloError, as in `throw ValueError(width)`. The engine catches it, adds the
// phototag and type of the element at work, and ends the run. std::bad_alloc becomes FloAlloc in the same place.

#ifndef QUORIX_SERVER_XIE_ENGINE_FLO_ERROR_H
#define QUORIX_SERVER_XIE_ENGINE_FLO_ERROR_H

#include <cstdint>

#include "include/wire/xie_events.h"
#include "include/wire/xie_techniques.h"

namespace quorix::xie {

struct FloError {
  FloErrorCode code;
  uint32_t value = 0;  // The resource id, bad value, operator or domain phototag.
  TechniqueGroup group{};
  wire::TechniqueChoice technique{};
  Phototag phototag = 0;  // Left 0, it is the element at work.
  ElementType elementType{};
};

constexpr FloError ElementError(FloErrorCode code) { return {code}; }
constexpr FloError ResourceError(FloErrorCode code, uint32_t id) { return {code, id}; }
constexpr FloError DomainError(Phototag domain) { return {FloErrorCode::Domain, domain}; }
constexpr FloError OperatorError(uint8_t op) { return {FloErrorCode::Operator, op}; }
constexpr FloError ValueError(uint32_t value) { return {FloErrorCode::Value, value}; }

constexpr FloError TechniqueError(TechniqueGroup group, wire::TechniqueChoice technique) {
  return {FloErrorCode::Technique, 0, group, technique};
}

inline void RequireMatch(bool holds) {
  if (!holds) throw ElementError(FloErrorCode::Match);
}

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_FLO_ERROR_H
