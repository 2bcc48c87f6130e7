// The starter menu as a new menu directory gets it, each item run as the wrapper runs it: on a
// system with nothing but Debian's essential packages every item runs or says what is missing and
// how to get it, and the editor and pager items take the first program of their chain there is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/list_codec.h"
#include "core/session_state.h"
#include "support/rig.h"
#include "wrapper/item_command.h"
#include "wrapper/menu_dir.h"

namespace tavorin {
namespace {

struct StarterItem {
  std::string list;
  std::string description;
  std::string command;
  bool parameters = false;
  bool pause = false;
};

struct ItemRun {
  int status = -1;
  std::string out, err;
};

// What a user types at the parameters prompt of an item that asks for them.
constexpr const char* kFileArgument = "notes.txt";
constexpr const char* kFileText = "the text of the notes";

// A new menu directory in dir/menu, seeded from the build's default files as the wrapper does it.
class StarterMenuTest : public ::testing::Test {
 protected:
  StarterMenuTest() : menu(dir.path() + "/menu") {
    dir.mkdir("menu");
    dir.mkdir("bin");
    std::string error;
    const DefaultFiles defaults{TAVORIN_BUILD_DIR "/color.tv", TAVORIN_BUILD_DIR "/help.tv",
                                TAVORIN_BUILD_DIR "/starter"};
    seeded = seedMenuDirectory(menu, defaults, error);
    EXPECT_TRUE(seeded) << error;
    dir.write(std::string("menu/") + kFileArgument, std::string(kFileText) + "\n");
    dir.write("answers", "\n\n\n");  // Enter, wherever something waits for one
  }

  std::vector<StarterItem> items() const {
    std::vector<StarterItem> out;
    for (const char* list : {"menu/LIST.TV", "menu/001/LIST.TV"}) {
      SessionState st;
      decodeList(dir.read(list), st);
      for (int i = 1; i <= kSlotsPerList; ++i) {
        const Item& item = st.item(i);
        if (item.command.isBlank()) continue;
        out.push_back({list, item.description.trimmed(), item.command.trimmed(),
                       item.parameters != 'N', item.pause == 'Y'});
      }
    }
    return out;
  }

  StarterItem itemNamed(const std::string& description) const {
    for (const StarterItem& item : items())
      if (item.description == description) return item;
    ADD_FAILURE() << "no starter item " << description;
    return {};
  }

  // Runs an item's command in the menu directory as the wrapper does (a batch file as its
  // script), the parameters typed being the notes file, with only bin/ on the search path and
  // the environment of a fresh account plus env (NAME=value words).
  ItemRun runItem(const StarterItem& item, const std::vector<std::string>& env = {}) const {
    std::string command = item.command;
    if (item.parameters) command += std::string(" ") + kFileArgument;
    std::string note;
    const std::string line = shellLineFor(command, Os(menu), note);
    EXPECT_EQ(note, "") << item.command;
    std::string words = "env -i PATH=" + shellQuote(dir.path() + "/bin") +
                        " HOME=" + shellQuote(menu) + " TERM=dumb";
    for (const std::string& e : env) words += " " + shellQuote(e);
    const std::string shell = "cd " + shellQuote(menu) + " && " + words + " /bin/sh -c " +
                              shellQuote(line) + " <" + shellQuote(dir.path() + "/answers") + " >" +
                              shellQuote(dir.path() + "/out") + " 2>" +
                              shellQuote(dir.path() + "/err");
    const int raw = std::system(shell.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.read("out"), dir.read("err")};
  }

  // A stand-in program in bin/ that says it ran, with its arguments.
  void fakeProgram(const std::string& name) const {
    dir.write("bin/" + name, "#!/bin/sh\necho \"ran " + name + " $*\"\n");
    ::chmod((dir.path() + "/bin/" + name).c_str(), 0755);
  }

  test::TempDir dir;
  std::string menu;
  bool seeded = false;
};

// The programs of Debian's essential packages (those on every Debian system), by path.
std::vector<std::string> essentialPrograms() {
  std::vector<std::string> out;
  FILE* p = ::popen(
      "dpkg-query -W -f='${Essential} ${Package}\\n' | sed -n 's/^yes //p' | xargs dpkg -L "
      "2>/dev/null | grep -E '^(/usr)?/s?bin/[^/]+$'",
      "r");
  if (p == nullptr) return out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p) != nullptr) {
    std::string path(buf);
    if (!path.empty() && path.back() == '\n') path.pop_back();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0)
      out.push_back(path);
  }
  ::pclose(p);
  return out;
}

std::string baseName(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(StarterMenuTest, EveryItemRunsOnlyOnTheEssentialPackagesOrSaysWhatToInstall) {
  ASSERT_TRUE(seeded);
  if (std::system("command -v dpkg-query >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "not a Debian system: no dpkg-query to name the essential packages";
  std::set<std::string> linked;
  std::string more;
  for (const std::string& path : essentialPrograms()) {
    if (!linked.insert(baseName(path)).second) continue;
    ASSERT_EQ(::symlink(path.c_str(), (dir.path() + "/bin/" + baseName(path)).c_str()), 0);
    if (baseName(path) == "more") more = path;
  }
  ASSERT_FALSE(more.empty()) << "no more among the essential programs";
  ASSERT_TRUE(linked.count("sh") && linked.count("date")) << "the essential set was not read";
  // util-linux makes its more Debian's pager, the only one a minimal system has.
  ASSERT_EQ(::symlink(more.c_str(), (dir.path() + "/bin/pager").c_str()), 0);

  // Items the user works in; every other item's output is read before the menu comes back.
  const std::set<std::string> interactive = {"Shell", "Text editor", "Read a text file",
                                             "Running processes"};
  const std::vector<StarterItem> all = items();
  EXPECT_FALSE(all.empty());
  for (const StarterItem& item : all) {
    SCOPED_TRACE(item.list + ": " + item.description + ": " + item.command);
    EXPECT_LE(item.command.size(), 78u);
    const ItemRun r = runItem(item);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // A program that is missing is named by the shell; the item then says how to get it.
    if (contains(r.err, "not found")) {
      EXPECT_TRUE(contains(r.out, "apt install")) << r.err;
    }
    EXPECT_EQ(item.pause, interactive.count(item.description) == 0);
  }
  EXPECT_TRUE(contains(runItem(itemNamed("Read a text file")).out, kFileText));
  const ItemRun edit = runItem(itemNamed("Text editor"));
  EXPECT_TRUE(contains(edit.out, "No text editor is installed")) << edit.out;
  EXPECT_TRUE(contains(edit.out, "apt install nano")) << edit.out;
  EXPECT_TRUE(contains(edit.out, "Press any key to continue")) << edit.out;
}

TEST_F(StarterMenuTest, TheEditorIsTheFirstOfTheUsersAndTheSystemsChoices) {
  ASSERT_TRUE(seeded);
  const struct Case {
    std::vector<std::string> env;
    std::vector<std::string> programs;
    const char* ran;
  } cases[] = {
      {{"VISUAL=vis", "EDITOR=ed"}, {"vis", "ed", "editor"}, "ran vis notes.txt"},
      {{"EDITOR=ed -w"}, {"ed", "editor"}, "ran ed -w notes.txt"},
      {{"VISUAL=gone"}, {"editor", "vi"}, "ran editor notes.txt"},
      {{}, {"sensible-editor", "vi", "nano"}, "ran sensible-editor notes.txt"},
      {{}, {"vi", "nano"}, "ran vi notes.txt"},
      {{"EDITOR=gone"}, {"nano"}, "ran nano notes.txt"},
  };
  const StarterItem editor = itemNamed("Text editor");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    for (const std::string& name : c.programs) fakeProgram(name);
    const ItemRun r = runItem(editor, c.env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(c.ran) + "\n") << r.err;
    for (const std::string& name : c.programs) ::unlink((dir.path() + "/bin/" + name).c_str());
  }
  const ItemRun none = runItem(editor, {"EDITOR=gone"});
  EXPECT_TRUE(contains(none.out, "No text editor is installed")) << none.out;
}

TEST_F(StarterMenuTest, TheReaderIsThePagerOrWhatThereIsWhereNoneIsSet) {
  ASSERT_TRUE(seeded);
  const struct Case {
    std::vector<std::string> env;
    std::vector<std::string> programs;
    const char* ran;
  } cases[] = {
      {{"PAGER=pg -s"}, {"pg", "pager", "less", "more"}, "ran pg -s notes.txt"},
      {{}, {"pager", "less", "more"}, "ran pager notes.txt"},
      {{}, {"less", "more"}, "ran less notes.txt"},
      {{}, {"more"}, "ran more notes.txt"},
  };
  const StarterItem reader = itemNamed("Read a text file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    for (const std::string& name : c.programs) fakeProgram(name);
    const ItemRun r = runItem(reader, c.env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(c.ran) + "\n") << r.err;
    for (const std::string& name : c.programs) ::unlink((dir.path() + "/bin/" + name).c_str());
  }
}

}  // namespace
}  // namespace tavorin
