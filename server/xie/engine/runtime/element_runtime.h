// An element at work. One object serves one run of a photoflo: the element's analyse routine (analyzers.h) makes it
// once the definition has been prepared, and it is destroyed when the run ends, however that happens.
//
// The constructor chooses kernels, builds tables and open()s the input bands that it will read; no data move until
// every element has been constructed. activate() is called once at the start, then whenever an opened band has gained
// data or ended, and again after an output band has paused. It does what it can and returns:
//
//   while (out.wantsMore() && in.available()) {
//     Convert(in.line(), out.line());
//     in.advance();
//     out.advance();
//   }
//
// So an activation may find nothing to do, and there are no thresholds to set. Once all its output bands have closed an
// element is not activated again and its inputs are dropped; one that leaves a band open after its inputs have ended
// fails the run with FloImplementation. To fail, throw a FloError (flo_error.h), from the constructor or activate().
//
// An element that makes line y from line y of its sources needs no class of its own: see row_element.h.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_ELEMENT_RUNTIME_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_ELEMENT_RUNTIME_H

#include <deque>
#include <memory>
#include <vector>

#include "server/xie/engine/element_definition.h"
#include "server/xie/engine/runtime/bands.h"

namespace quorix::xie {

class ElementRuntimeRec {
 public:
  explicit ElementRuntimeRec(ElementDefRec& definition);
  virtual ~ElementRuntimeRec() = default;

  ElementDefRec& definition() const { return definition_; }

  // A new reader of one band of one input, for use while constructing. A band can be opened any number of times, and
  // one that is never opened is not delivered. Input 0 of an import is its client data or its resource's contents.
  InputBand& open(size_t input, size_t band);
  std::vector<InputBand*> openAll(size_t input);

  OutputBand& output(size_t band) { return outputs_[band]; }

  // From now on the rest of `from` goes to `to` unchanged and uncopied, and ends it. The element leaves both alone.
  void bypass(InputBand& from, OutputBand& to) { bypasses_.push_back({&from, &to}); }
  void bypassBand(size_t band) { bypass(open(0, band), output(band)); }

  // The run has ended, well or not (see PhotofloRec::endedWell): the place for last events. It moves no data.
  virtual void reset() {}

  // For the engine.
  void wake();
  void run();
  bool isDone() const;
  Channel& feed(size_t band) { return feed_[band]; }

 protected:
  virtual void activate() {}

 private:
  struct Bypass {
    InputBand* from;
    OutputBand* to;
  };

  ElementDefRec& definition_;
  PerBand<Channel> feed_;  // What comes into an import.
  std::deque<InputBand> inputs_;
  PerBand<OutputBand> outputs_;
  std::vector<Bypass> bypasses_;
};

using ElementRuntime = std::unique_ptr<ElementRuntimeRec>;

// An element that hands every band on unchanged.
ElementRuntime MakeBypassElement(ElementDefRec& definition);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_ELEMENT_RUNTIME_H
