// The decoder for CCITT-G31D, CCITT-G32D, CCITT-G42D and TIFF-2: a state machine that can stop between any two codes.
// Group 3 data are expected to suffer on their way, so damage there mostly costs a line and decoding goes on at the
// next EOL. The other two have nothing to resynchronise on, and fail.

#include <algorithm>
#include <limits>
#include <optional>

#include "server/xie/codecs/fax/bitonal_codecs.h"
#include "server/xie/codecs/fax/code_reader.h"

namespace quorix::xie {
namespace {

using namespace fax;

// The changes of one line. The parity of an index is the colour of the run that the change ends.
class ChangeList {
 public:
  static constexpr int kNone = std::numeric_limits<int>::max();

  // Alternating pixels that start with black take width + 1 changes, and a closing pair of runs may add one.
  explicit ChangeList(uint32_t width) : capacity_(width + 2), positions_(capacity_ + kEndMarks) {}

  Changes changes() const { return std::span(positions_).first(count_); }
  bool isEmpty() const { return count_ == 0; }
  unsigned colour() const { return count_ % 2; }
  void clear() { count_ = 0; }

  [[nodiscard]] bool append(int position) {
    if (count_ == capacity_) return false;
    positions_[count_++] = position;
    return true;
  }

  // Leaves the rest of a damaged line white.
  void dropOpenBlackRun() { count_ -= colour(); }

  // Makes it a reference line, in which the few changes after the last read as kNone.
  void close() { std::fill_n(&positions_[count_], kEndMarks, kNone); }
  int operator[](size_t index) const { return positions_[index]; }

 private:
  static constexpr size_t kEndMarks = 3;

  size_t capacity_;
  std::vector<uint32_t> positions_;
  size_t count_ = 0;
};

class FaxDecoder : public BitonalDecoder {
 public:
  FaxDecoder(const DecodeParams& coding, uint32_t width)
      : BitonalDecoder(coding, width, coding.radiometric),
        technique_(coding.technique),
        end_(width),
        reader_(coding.encodedOrder),
        line_(width),
        reference_(width),
        state_(stateBetweenLines()) {}

  DecodeStatus decodeLine(CodedInput& input) override {
    Outcome outcome;
    while (!outcome) outcome = reader_.prepare(input) ? step(input) : DecodeStatus::NeedsInput;
    return *outcome;
  }

 private:
  enum class State { Synchronise, LineStart, Mode, FirstRun, SecondRun };

  // Nothing while the line goes on.
  using Outcome = std::optional<DecodeStatus>;

  bool isGroup3() const { return technique_ == Coding::G31D || technique_ == Coding::G32D; }
  State stateBetweenLines() const { return isGroup3() ? State::Synchronise : State::LineStart; }

  Outcome step(CodedInput& input) {
    switch (state_) {
      case State::Synchronise:
        return synchronise(input);
      case State::LineStart:
        return startLine();
      case State::Mode:
        return readMode();
      default:
        return readRun();
    }
  }

  Outcome goTo(State state) {
    state_ = state;
    return std::nullopt;
  }

  Outcome synchronise(CodedInput& input) {
    const DecodeStatus status = reader_.findEOL(input);
    return status == DecodeStatus::Ready ? goTo(State::LineStart) : status;
  }

  Outcome startLine() {
    if (technique_ == Coding::TIFF2) reader_.alignToByte();
    const bool hasModes = technique_ == Coding::G42D || (technique_ == Coding::G32D && !reader_.readBit());
    afterPair_ = hasModes ? State::Mode : State::FirstRun;
    std::swap(line_, reference_);
    reference_.close();
    line_.clear();
    a0_ = -1;
    b1Index_ = 0;
    return goTo(afterPair_);
  }

  Outcome endLine() {
    state_ = stateBetweenLines();
    return DecodeStatus::Ready;
  }

  Outcome readMode() {
    const ModeCode mode = reader_.readMode();
    if (mode.kind == ModeKind::Vertical) return vertical(mode.offset);
    if (mode.kind == ModeKind::Horizontal) return goTo(State::FirstRun);
    if (mode.kind == ModeKind::Pass) return pass();
    return isGroup3() ? goTo(State::Synchronise) : DecodeStatus::Failed;
  }

  // The first change above that lies right of a0 and ends a run of a0's colour. It is never more than one change
  // before the last b1.
  int findB1() {
    size_t index = b1Index_;
    if (index % 2 != line_.colour()) index = index > 0 ? index - 1 : 1;
    while (reference_[index] <= a0_) index += 2;
    b1Index_ = index;
    return reference_[index];
  }

  Outcome vertical(int offset) {
    const int b1 = findB1();
    if (b1 == ChangeList::kNone && offset > 0) return DecodeStatus::Failed;
    const int a1 = std::min(b1, end_) + offset;
    if (a1 >= end_) return endLine();
    if (a1 < std::max(a0_, 0) || !line_.append(a1)) return DecodeStatus::Failed;
    a0_ = a1;
    return std::nullopt;
  }

  Outcome pass() {
    if (reference_.isEmpty()) return DecodeStatus::Failed;
    findB1();
    const int b2 = reference_[b1Index_ + 1];
    if (b2 == ChangeList::kNone) return endLine();
    if (b2 >= end_) return DecodeStatus::Failed;
    a0_ = b2;
    return std::nullopt;
  }

  Outcome readRun() {
    const RunCode code = reader_.readRun(line_.colour());
    a0_ = std::min(std::max(a0_, 0) + code.run, end_ + 1);
    if (code.kind == RunKind::MakeUp) return std::nullopt;
    if (!line_.append(std::min(a0_, end_))) return DecodeStatus::Failed;
    if (code.kind != RunKind::Terminating && technique_ != Coding::G42D) return endBrokenRun(code.kind);
    if (a0_ > end_ && !isGroup3()) return DecodeStatus::Failed;
    // Group 4 has no EOL to skip to, so the second run of a pair is read even when it can only be empty.
    if (state_ == State::FirstRun && (a0_ < end_ || technique_ == Coding::G42D)) return goTo(State::SecondRun);
    return a0_ < end_ ? goTo(afterPair_) : endLine();
  }

  Outcome endBrokenRun(RunKind kind) {
    const bool fillsLine = state_ == State::FirstRun && a0_ == end_ && kind == RunKind::EOL;
    if (technique_ == Coding::TIFF2) return fillsLine ? endLine() : DecodeStatus::Failed;
    // The padding after the closing EOL is no line.
    const bool isUnbegun = a0_ == 0 && line_.changes().size() == 1;
    if (kind == RunKind::Invalid && isUnbegun && reader_.isAtEnd()) return DecodeStatus::Failed;
    line_.dropOpenBlackRun();
    state_ = kind == RunKind::EOL ? State::LineStart : State::Synchronise;
    return DecodeStatus::Ready;
  }

  void codedBits(Line line) const override { ChangesToBits(line_.changes(), width_, firstRunValue(), line); }
  Changes codedChanges() override { return line_.changes(); }

  const Coding technique_;
  const int end_;  // The width, as a position.
  CodeReader reader_;
  ChangeList line_, reference_;
  State state_;
  State afterPair_ = State::FirstRun;
  int a0_ = -1;  // The position reached; one past the width stands for any overshoot.
  size_t b1Index_ = 0;
};

}  // namespace

std::unique_ptr<BitonalDecoder> MakeFaxDecoder(const DecodeParams& coding, uint32_t width) {
  return std::make_unique<FaxDecoder>(coding, width);
}

}  // namespace quorix::xie
