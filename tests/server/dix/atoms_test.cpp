/*
 * Checks how names become atoms and atoms become names again. Each test calls InitAtoms() first,
 * because the table outlives a test and the expected numbers count on from the 68 predefined
 * atoms.
 */
#include "server/dix/atoms.h"

#include <gtest/gtest.h>

#include <string>

#include "include/wire/constants.h"

namespace quorix {
namespace {

using namespace std::string_view_literals;

TEST(Atoms, a_generation_starts_with_only_the_predefined_atoms) {
  InitAtoms();
  EXPECT_EQ(MakeAtom("PRIMARY", false), 1u);
  EXPECT_EQ(MakeAtom("WM_TRANSIENT_FOR", true), 68u);
  EXPECT_EQ(MakeAtom("MINE", false), None);
  EXPECT_EQ(MakeAtom("MINE", true), 69u);
  EXPECT_TRUE(ValidAtom(69));
  EXPECT_FALSE(ValidAtom(70));
  EXPECT_FALSE(NameForAtom(None));

  InitAtoms();
  EXPECT_FALSE(NameForAtom(69));
  EXPECT_EQ(MakeAtom("MINE", false), None);
  EXPECT_EQ(MakeAtom("OTHER", true), 69u);
}

TEST(Atoms, every_byte_of_a_name_counts) {
  InitAtoms();
  Atom expected = 69;
  // The first three come close to the predefined FONT without being it, and the zero byte must not
  // end the fourth.
  for (const std::string_view name : {""sv, "FON"sv, "font"sv, "FONT\0X"sv, "\x80\xFF"sv}) {
    EXPECT_EQ(MakeAtom(name, true), expected);
    EXPECT_EQ(NameForAtom(expected++), name);
  }
}

TEST(Atoms, the_table_holds_12799_atoms_and_keeps_their_names_in_place) {
  InitAtoms();
  // This view is taken before the table fills up, so the check below fails if growth moves the
  // stored names.
  const std::string_view early = *NameForAtom(MakeAtom("A", true));
  for (Atom atom = 70; atom <= 12799; ++atom) ASSERT_EQ(MakeAtom(std::to_string(atom), true), atom);
  EXPECT_EQ(MakeAtom("one too many", true), kAtomTableFull);
  EXPECT_EQ(MakeAtom("one too many", false), None);
  EXPECT_FALSE(ValidAtom(12800));
  EXPECT_EQ(early, "A");
  EXPECT_EQ(MakeAtom("12799", false), 12799u);
  EXPECT_EQ(*NameForAtom(12799), "12799");
}

}  // namespace
}  // namespace quorix
