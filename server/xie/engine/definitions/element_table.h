// What the engine knows of each of the 37 element types, and the parsing of one element.

#ifndef QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_ELEMENT_TABLE_H
#define QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_ELEMENT_TABLE_H

#include "server/xie/engine/runtime/element_runtime.h"

namespace quorix::xie {

struct ElementKind {
  // The reader holds the whole element and nothing else.
  void (*make)(ByteReader& element, ParsedElement& parsed);
  void (*prep)(ElementDefRec&);
  ElementRuntime (*analyze)(ElementDefRec&);
  void (*debrief)(ElementDefRec&, bool ok) = nullptr;
};

const ElementKind& KindOf(ElementType type);

// The type of the next element of a list, valid or not; None at its end.
ElementType PeekElementType(ByteReader list);

// Takes the next element of a list, or throws the FloError that refuses it.
ParsedElement ParseElement(ByteReader& list);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_DEFINITIONS_ELEMENT_TABLE_H
