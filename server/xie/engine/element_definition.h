// One element of a photoflo: what the client sent, where it stands in the graph, and the formats that preparation
// found for the coming run. definitions/element_params.h lists the records behind raw(), technique() and params().

#ifndef QUORIX_SERVER_XIE_ENGINE_ELEMENT_DEFINITION_H
#define QUORIX_SERVER_XIE_ENGINE_ELEMENT_DEFINITION_H

#include <any>
#include <memory>
#include <span>
#include <vector>

#include "server/xie/engine/flo_error.h"
#include "server/xie/engine/formats.h"
#include "server/xie/engine/runtime/strips.h"

namespace quorix::xie {

class ElementRuntimeRec;
struct ElementDefRec;
struct PhotofloRec;

struct DomainPlacement {
  Phototag phototag = 0;  // 0 without a domain; otherwise the domain is the element's last input.
  int32_t offsetX = 0, offsetY = 0;
};

// The result of parsing, in the server's byte order; ModifyPhotoflo replaces it whole.
struct ParsedElement {
  ElementType type{};
  std::vector<Phototag> sources;  // In input order: first source, second source, table or alpha plane, domain.
  DomainPlacement domain;
  std::any rawElement, techniqueParams, privateParams;
  TechniqueGroup techniqueGroup{};
  wire::TechniqueChoice techniqueChoice{};  // As sent.
  uint16_t techniqueNumber = 0;             // With the group's default in place of 0.
  uint8_t notify = 0;                       // The notify byte of an element that has one.
};

struct InputRec {
  ElementDefRec* source = nullptr;  // Null for the one input of an import, which describes the incoming data.
  size_t bandCount = 0;
  PerBand<FormatRec> formats;

  std::span<const FormatRec> bands() const { return std::span(formats).first(bandCount); }
};

struct Consumer {
  ElementDefRec* element;
  size_t input;
};

struct ElementDefRec : ParsedElement {
  ElementDefRec(PhotofloRec& owner, Phototag tag, ParsedElement parsed);
  ~ElementDefRec();

  bool isImport() const { return type <= ElementType::ImportROI; }
  bool isExport() const { return type >= ElementType::ExportClientHistogram; }
  bool importsFromClient() const { return type <= ElementType::ImportClientROI; }
  bool exportsToClient() const { return isExport() && type <= ElementType::ExportClientROI; }
  bool holdsClientData() const;

  template <class Record>
  const Record& raw() const {
    return std::any_cast<const Record&>(rawElement);
  }

  template <class Record>
  const Record& technique() const {
    return std::any_cast<const Record&>(techniqueParams);
  }

  template <class Record>
  Record& params() {
    return std::any_cast<Record&>(privateParams);
  }

  // The technique number as its group's enumeration.
  template <class Enum>
  Enum techniqueAs() const {
    return static_cast<Enum>(techniqueNumber);
  }

  // FloTechnique for the element's technique.
  FloError techniqueError() const { return TechniqueError(techniqueGroup, techniqueChoice); }

  std::span<FormatRec> outputBands() { return std::span(outputFormats).first(bandCount); }

  PhotofloRec& flo;
  const Phototag phototag;
  size_t order = 0;  // Its place in the flo's element list.
  std::vector<InputRec> inputs;
  std::vector<Consumer> consumers;

  // Set by preparation, anew for each run.
  size_t bandCount = 0;
  PerBand<FormatRec> outputFormats;
  PerBand<uint8_t> unitSize{};  // Client data are counted and swapped in these units; 0 for coded images.

  // An export's output, waiting for the client or the debrief; or the contents that an import took from its resource.
  PerBand<StripList> heldStrips;
  uint8_t expectedBands = 0;  // The bands of a client import whose final data have not come.
  std::unique_ptr<ElementRuntimeRec> runtime;
};

// Whether any consumer reads the element's own output, rather than the coded data that reach it.
bool OutputIsRead(const ElementDefRec& definition);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_ELEMENT_DEFINITION_H
