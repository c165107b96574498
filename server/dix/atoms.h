// Atoms: names numbered from 1 in the order in which they are first asked for, until the server resets.

#ifndef QUORIX_SERVER_DIX_ATOMS_H
#define QUORIX_SERVER_DIX_ATOMS_H

#include <optional>
#include <string_view>

#include "include/wire/predefined_atoms.h"

namespace quorix {

// What MakeAtom answers when the table is full.
inline constexpr Atom kAtomTableFull = 0xE0000000;

// Starts a generation with only the predefined atoms.
void InitAtoms();

// None when the name has no atom and `make` is false.
Atom MakeAtom(std::string_view name, bool make);

bool ValidAtom(Atom atom);

// The name lasts for the generation.
std::optional<std::string_view> NameForAtom(Atom atom);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_ATOMS_H
