// The fixed table of the 41 techniques: their names, their defaults, and how each takes its parameters.

#ifndef QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_TECHNIQUES_H
#define QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_TECHNIQUES_H

#include <any>
#include <span>
#include <string_view>

#include "include/basics.h"
#include "include/wire/xie_techniques.h"

namespace quorix::xie {

enum class ParamRule { Exact, Optional, Minimum };

struct TechniqueRec {
  TechniqueGroup group;
  uint16_t number;
  std::string_view name;
  uint16_t length;  // Of the parameters, in 4-byte units.
  ParamRule rule;
  // Gets parameters that obey the rule, and gives an empty value when it refuses them.
  std::any (*copy)(ByteReader& params, bool isDefault);
  bool isDefault = false;
};

// By group, then by number.
std::span<const TechniqueRec> AllTechniques();

struct CopiedTechnique {
  uint16_t number;
  std::any params;
};

// Looks a technique up and takes its parameters from the reader; FloTechnique when either fails.
CopiedTechnique CopyTechnique(TechniqueGroup group, wire::TechniqueChoice choice, ByteReader& reader);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_TECHNIQUES_H
