// Which tree a session uses, how, and where the person's files for it go: the state directory's
// name and place, and the choice the wrapper makes from its command line and environment.
#include "wrapper/tree_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/result_check.h"
#include "support/rig.h"
#include "wrapper/state_directory.h"

namespace tavorin {
namespace {

TEST(StateDirectory, TheNameIsTheTreesPathEscaped) {
  const struct {
    const char* tree;
    const char* name;
  } cases[] = {
      {"/srv/menus", "%2Fsrv%2Fmenus"},
      {"/", "%2F"},
      {"/home/ann/my menus", "%2Fhome%2Fann%2Fmy%20menus"},
      {"/a%2Fb", "%2Fa%252Fb"},  // a "%" of the path stays apart from an escape
      {"/a/b", "%2Fa%2Fb"},      // ... so the two never meet
      {"/tab\there\n", "%2Ftab%09here%0A"},
      {"/caf\xC3\xA9", "%2Fcaf\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(treeStateName(c.tree), c.name) << c.tree;
}

TEST(StateDirectory, LiesUnderTheStateHome) {
  const struct {
    const char* xdg;
    const char* home;
    const char* dir;
  } cases[] = {
      {"/x/state", "/home/ann", "/x/state/tavorin/trees"},
      {nullptr, "/home/ann", "/home/ann/.local/state/tavorin/trees"},
      {"relative", "/home/ann", "/home/ann/.local/state/tavorin/trees"},  // only absolute counts
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(stateTreesDirectory(c.xdg, c.home), c.dir);
}

// Made private where it is new; one that others may write to, or whose path the menu could not
// carry, is refused.
TEST(StateDirectory, IsMadePrivateAndChecked) {
  test::TempDir t;
  std::string dir = t.path() + "/state/tavorin/trees/%2Fsrv";
  ASSERT_OK(makeStateDirectory(dir));
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat((t.path() + "/state/tavorin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);

  t.mkdir("open");
  ASSERT_EQ(::chmod((t.path() + "/open").c_str(), 0777), 0);
  std::string open = t.path() + "/open";
  const Result refused = makeStateDirectory(open);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.reason().find("the state directory " + open), std::string::npos)
      << refused.reason();
  std::string backslash = t.path() + "/back\\slash";
  EXPECT_FALSE(makeStateDirectory(backslash).ok);
}

struct ChoiceRig {
  ChoiceRig() {
    t.mkdir("home");
    t.mkdir("menus");
    defaults.home = t.path() + "/home";
  }
  Result choose(TreeRequest request) { return chooseTree(request, defaults, choice); }
  std::string path(const std::string& rel) const { return t.path() + "/" + rel; }
  test::TempDir t;
  UserDefaults defaults;
  TreeChoice choice;
};

TEST(TreeChoice, TheUsersOwnTreeKeepsTheirFilesInIt) {
  ChoiceRig r;
  ASSERT_OK(r.choose({r.path("menus"), false, ""}));
  EXPECT_EQ(r.choice.menuDir, r.path("menus"));
  EXPECT_EQ(r.choice.access, TreeAccess::Own);
  EXPECT_FALSE(r.choice.separateState());
  // A state directory named keeps them there, the tree still the user's to change.
  ASSERT_OK(r.choose({r.path("menus"), false, r.path("mine")}));
  EXPECT_EQ(r.choice.access, TreeAccess::Own);
  EXPECT_EQ(r.choice.stateDir, r.path("mine"));
}

TEST(TreeChoice, ALockedRunMakesNothingInTheTree) {
  ChoiceRig r;
  ASSERT_OK(r.choose({r.path("menus"), true, ""}));
  EXPECT_EQ(r.choice.access, TreeAccess::Locked);
  EXPECT_EQ(r.choice.stateDir,
            r.path("home/.local/state/tavorin/trees/") + treeStateName(r.path("menus")));
  EXPECT_TRUE(r.t.exists("home/.local/state/tavorin/trees/" + treeStateName(r.path("menus"))));
  const Result missing = r.choose({r.path("none"), true, ""});
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(r.t.exists("none"));
}

TEST(TreeChoice, ATreeTheUserCannotWriteIsShared) {
  ChoiceRig r;
  const test::ReadOnlyDir readOnly(r.path("menus"));
  if (!readOnly.ok()) GTEST_SKIP() << "no way to make a directory read-only here";
  const std::string state = r.path("xdg-state");
  r.defaults.xdgStateHome = state.c_str();
  ASSERT_OK(r.choose({r.path("menus"), false, ""}));
  EXPECT_EQ(r.choice.access, TreeAccess::Shared);
  EXPECT_EQ(r.choice.stateDir, state + "/tavorin/trees/" + treeStateName(r.path("menus")));
}

// TAVORIN_DIR is the tree of everyone who names none; a DIR named wins over it.
TEST(TreeChoice, TavorinDirIsTheDefaultTree) {
  ChoiceRig r;
  const std::string everyone = r.path("menus");
  r.defaults.tavorinDir = everyone.c_str();
  ASSERT_OK(r.choose({"", false, ""}));
  EXPECT_EQ(r.choice.menuDir, everyone);
  ASSERT_OK(r.choose({r.path("other"), false, ""}));
  EXPECT_EQ(r.choice.menuDir, r.path("other"));
  r.defaults.tavorinDir = nullptr;
  ASSERT_OK(r.choose({"", false, ""}));
  EXPECT_EQ(r.choice.menuDir, r.path("home/.local/share/tavorin"));
}

TEST(TreeChoice, ATreeOthersMayWriteIsRefused) {
  ChoiceRig r;
  ASSERT_EQ(::chmod(r.path("menus").c_str(), 0777), 0);
  const Result refused = r.choose({r.path("menus"), true, ""});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.reason().find("chmod go-w"), std::string::npos) << refused.reason();
}

}  // namespace
}  // namespace tavorin
