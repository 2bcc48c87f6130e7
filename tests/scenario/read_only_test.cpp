// A menu tree that cannot be written: the list says so, and every command that would write
// refuses before the user does any work.
#include <gtest/gtest.h>

#include "core/read_only.h"
#include "scenario/shell_fixture.h"

namespace tavorin {
namespace {

using test::ch;
using test::groupLine;
using test::trimmed;

constexpr const char* kRefusal =
    "Read-only menu directory: changes and launches cannot be saved. Press a key.";

// The top menu with a program item in slot 2, started past the splash in a read-only directory.
struct ReadOnlyRig : test::Rig {
  ReadOnlyRig() {
    test::writeFixtures(*this);
    dir.write("LIST.TV", test::listFile({{1, "Games", ""}, {2, "Editor", "vi notes.txt"}}));
    readOnly.emplace(dir.path());
    keys.type({ch('x')});
    started = !test::runStartUp(*this).has_value();
  }
  bool browse(std::vector<std::uint16_t> k) {
    keys.type(k);
    return test::continueMainLoop(*this);
  }
  std::optional<test::ReadOnlyDir> readOnly;
  bool started = false;
};

TEST(ReadOnlyMenu, NoticeOverTheList) {
  ReadOnlyRig r;
  if (!r.readOnly->ok()) GTEST_SKIP() << "no way to make a directory read-only here";
  ASSERT_TRUE(r.started);
  EXPECT_TRUE(isReadOnlyMenu(r.s));
  EXPECT_EQ(trimmed(r.text(r.s.st.headerRow(), 8, 56)),
            " Read-only: changes and launches cannot be saved");
  EXPECT_EQ(r.text(r.s.st.headerRow(), 1, 6), " List ");
}

// Every command that writes, and a launch, is refused at once: no dialog, no parameters prompt,
// no script, no file.
TEST(ReadOnlyMenu, WritingCommandsRefuseFirst) {
  const struct {
    const char* name;
    std::vector<std::uint16_t> keys;
  } cases[] = {
      {"Insert", {key::AltI}},
      {"Delete", {key::AltD}},
      {"Move", {key::AltM}},
      {"Copy", {key::AltC}},
      {"Write", {key::AltW}},
      {"Read", {key::AltR}},
      {"Set", {key::AltS}},
      {"Edit", {key::AltE}},
      {"Color", {key::AltU, key::Enter}},  // UTILITY's colour scheme editor
      {"launch", {key::Down, key::Enter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOnlyRig r;
    if (!r.readOnly->ok()) GTEST_SKIP() << "no way to make a directory read-only here";
    ASSERT_TRUE(r.started);
    const auto items = r.s.st.items;
    ASSERT_FALSE(r.browse(c.keys));  // waits on the refusal
    EXPECT_EQ(trimmed(r.row(24)), kRefusal);
    EXPECT_EQ(r.row(23).find(c.name), std::string::npos);
    EXPECT_EQ(r.row(17).find(c.name), std::string::npos);
    ASSERT_FALSE(r.browse({ch('x')}));  // back in the list
    EXPECT_EQ(trimmed(r.row(24)), groupLine(11, 1));
    EXPECT_TRUE(r.s.st.items == items);
    EXPECT_FALSE(r.dir.exists("rcmd.bat"));
    EXPECT_FALSE(r.dir.exists("rtrn.tv"));
    EXPECT_FALSE(r.dir.exists("cut.tv"));
    EXPECT_FALSE(r.dir.exists("bookmark.tv"));
    EXPECT_EQ(r.s.st.launched, 0);
  }
}

// JUMP writes nothing of its own and stays open in a read-only tree.
TEST(ReadOnlyMenu, JumpIsNotRefused) {
  ReadOnlyRig r;
  if (!r.readOnly->ok()) GTEST_SKIP() << "no way to make a directory read-only here";
  ASSERT_TRUE(r.started);
  ASSERT_FALSE(r.browse({key::AltJ}));
  EXPECT_NE(r.row(22).find(" Jump "), std::string::npos);
}

TEST(ReadOnlyMenu, AWritableTreeHasNoNotice) {
  test::Rig r;
  test::writeFixtures(r);
  r.keys.type({ch('x')});
  ASSERT_FALSE(test::runStartUp(r));
  EXPECT_FALSE(r.s.thisRun.menuReadOnly);
  EXPECT_EQ(r.text(r.s.st.headerRow(), 7, 75), std::string(69, '\xC4'));
}

}  // namespace
}  // namespace tavorin
