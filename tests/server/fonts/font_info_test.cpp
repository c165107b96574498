/*
 * Fills the atom table to its limit and checks which font properties can still be converted.
 */
#include "server/fonts/font_info.h"

#include <gtest/gtest.h>

#include <string>

#include "server/dix/atoms.h"

namespace quorix {
namespace {

TEST(FontProps, a_full_atom_table_leaves_out_the_properties_it_cannot_name) {
  InitAtoms();
  const Atom pointSize = MakeAtom("POINT_SIZE", true);
  const Atom family = MakeAtom("FAMILY_NAME", true);
  for (int i = 0; MakeAtom("filler " + std::to_string(i), true) != kAtomTableFull; ++i) {
  }

  const SourceProperty props[] = {
      {"POINT_SIZE", int32_t{120}}, {"FAMILY_NAME", std::string{"Unheard Of"}}, {"NEW_NAME", int32_t{1}}};
  const auto made = MakeFontProps(props);

  // FAMILY_NAME has an atom for its name, but its text value needs a new one, so it is dropped
  // like NEW_NAME.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].name, pointSize);
  EXPECT_EQ(made[0].value, 120u);
  EXPECT_NE(family, kAtomTableFull);
  // Empties the full table for later tests.
  InitAtoms();
}

}  // namespace
}  // namespace quorix
