/*
 * Builds the lookup tables that turn the next bits of a stream into a run or mode code in one
 * step, and searches a stream for the next EOL. The tables are built at the first call of
 * DecodeTables and then shared by all readers.
 */
#include "server/xie/codecs/fax/code_reader.h"

#include <algorithm>

namespace quorix::xie::fax {
namespace {

// Gives the entry to every index that starts with the code.
template <class Entry, size_t kSize>
void Enter(std::array<Entry, kSize>& table, Code code, Entry entry) {
  // In the 128 entries for modes, a 3-bit code of value 2 takes 16 entries, from index 32 on.
  const size_t count = kSize >> code.length;
  entry.length = code.length;
  std::fill_n(&table[code.bits * count], count, entry);
}

FaxDecodeTables BuildTables() {
  FaxDecodeTables tables;
  for (const unsigned colour : {kWhite, kBlack}) {
    for (size_t index = 0; index < kRunCodeCount; ++index) {
      const auto run = static_cast<uint16_t>(RunAtIndex(index));
      const RunKind kind = run < kMakeUpUnit ? RunKind::Terminating : RunKind::MakeUp;
      Enter(tables.runs[colour], FaxEncodeCodeTables[colour][index], {run, kind});
    }
    Enter(tables.runs[colour], kEOL, {0, RunKind::EOL});
  }
  Enter(tables.modes, kPassCode, {ModeKind::Pass});
  Enter(tables.modes, kHorizontalCode, {ModeKind::Horizontal});
  for (int8_t offset = -kVerticalReach; offset <= kVerticalReach; ++offset) {
    Enter(tables.modes, VerticalModeCodes[kVerticalReach - offset], {ModeKind::Vertical, offset});
  }
  return tables;
}

}  // namespace

const FaxDecodeTables& DecodeTables() {
  static const FaxDecodeTables tables = BuildTables();
  return tables;
}

DecodeStatus CodeReader::findEOL(CodedInput& input) {
  while (prepare(input)) {
    if (count_ < kEOL.length) return DecodeStatus::Failed;
    // No EOL can start before the first 1 bit, unless that bit ends it.
    const int throughFirstOne = std::countl_zero(bits_) + 1;
    // Surplus zeros go one at a time, since zeros may also just be bits not yet loaded. With 15
    // zeros before the 1, the distance falls from 16 to 12, and the EOL is found.
    skip(throughFirstOne > kEOL.length ? 1 : throughFirstOne);
    if (throughFirstOne == kEOL.length) return DecodeStatus::Ready;
  }
  return DecodeStatus::NeedsInput;
}

}  // namespace quorix::xie::fax
