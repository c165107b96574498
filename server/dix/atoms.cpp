#include "server/dix/atoms.h"

#include <map>
#include <string>
#include <vector>

#include "include/wire/constants.h"

namespace quorix {
namespace {

// The last atom: a table of 4-byte entries that doubles from 100 would next need more than the 64 KB that one block
// of the allocator may have.
constexpr Atom kHighestAtom = 12799;

struct AtomTable {
  std::map<std::string, Atom, std::less<>> byName;  // Ordered, so that no choice of names can make lookups slow.
  std::vector<std::string_view> names;              // From atom 1 on, viewing the keys above.
};

AtomTable table;

}  // namespace

void InitAtoms() {
  table = {};
  for (const std::string_view name : kPredefinedAtomNames) MakeAtom(name, true);
}

Atom MakeAtom(std::string_view name, bool make) {
  if (const auto found = table.byName.find(name); found != table.byName.end()) return found->second;
  if (!make) return None;
  if (table.names.size() == kHighestAtom) return kAtomTableFull;
  // The number is taken first: if memory then runs out, no name leads to a missing atom.
  std::string_view& slot = table.names.emplace_back();
  const auto atom = static_cast<Atom>(table.names.size());
  slot = table.byName.emplace(name, atom).first->first;
  return atom;
}

bool ValidAtom(Atom atom) { return atom != None && atom <= table.names.size(); }

std::optional<std::string_view> NameForAtom(Atom atom) {
  if (!ValidAtom(atom)) return std::nullopt;
  return table.names[atom - 1];
}

}  // namespace quorix
