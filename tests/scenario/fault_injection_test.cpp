// Every kind of save the program makes, driven from the list on a scripted keyboard, with each
// step of its writes in turn failed (ENOSPC, EIO, EACCES once, or a disk that is full from there
// on) or the process stopped there (in a forked child). After each run every file of the menu
// tree is byte for byte what it was before the save or what the save makes of it, or, for a write
// in place cut off part-way, has its whole old content beside it; a failed save leaves no
// temporary and is told on the message row; the next run gives a file its old content back where
// a write in place was cut off, clears each directory at its first write there, and makes a save
// that a crash stopped before it took effect as a save without faults does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/bookmark_codec.h"
#include "core/item_list.h"
#include "scenario/shell_fixture.h"
#include "support/write_faults.h"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using test::ch;
using test::FaultPlan;
using test::Keys;
using test::Tree;
using test::operator+;
using test::at;
using Mode = FaultPlan::Mode;

// The tree each save starts from: a top menu with a program, a sub-menu with its list, a batch
// item, a block of items, an item whose batch file is not made yet, a sub-menu not opened yet and
// one whose directory is empty; clipboards and bookmarks of an earlier run.
const std::vector<test::ListEntry> kTop = {
    {1, "Run", "echo hi"}, {2, "Tools", ""},        {3, "Batch", "go.bat"},  {4, "d4", "c4"},
    {5, "d5", "c5"},       {6, "d6", "c6"},         {7, "Fresh", "new.bat"}, {8, "New", ""},
    {9, "Emptied", ""},    {50, "Far down", "far"},
};
const std::vector<test::ListEntry> kTools = {{1, "Compiler", "cc"}, {2, "Linker", "ld"}};

Bookmark mark(std::vector<int> numbers, const std::string& title) {
  Bookmark b;
  b.depth = static_cast<int>(numbers.size());
  for (int k = 1; k <= b.depth; ++k) b.numbers[k] = numbers[static_cast<std::size_t>(k - 1)];
  b.title.assign(title);
  return b;
}

std::string oldBookmarks() {
  BookmarkFile file;
  file.records[1] = mark({2}, "Tools");
  file.records[2] = mark({3}, "Batch");
  return encodeBookmarkFile(file);
}

// How the saved file is reached.
enum class Reach {
  Directly,
  HardLinked,  // a second name in links/: written in place, both names stay one file
  Symlinked,   // the name is a link to real/NAME: written beside the real file, the link stays
};

struct SaveKind {
  const char* name;
  const char* file;  // the file the save is about, below the menu directory
  bool linkable;     // the user's document, reachable through links (not a hand-over file)
  // Run after start-up: the program where the save's keys find it.
  std::function<void(test::BrowseRig&)> prepare;
  Keys keys;
  // What the message row may say of a failure instead of the system's reason.
  const char* told = nullptr;
};

void enterTools(test::BrowseRig& r) {
  ASSERT_FALSE(r.browse(at(2) + Keys{key::Enter}));
}

const SaveKind kKinds[] = {
    {"ListOnLeaving",
     "002/LIST.TV",
     true,
     [](auto& r) {
       enterTools(r);  // the first item and the last one: a write torn between them shows
       r.s.st.item(1).description.assign("Compiler, edited");
       r.s.st.item(kSlotsPerList).description.assign("Last");
     },
     {key::Esc}},
    {"EmptiedListRemoved",
     "002/LIST.TV",
     false,
     [](auto& r) {
       enterTools(r);
       for (int i = 1; i <= 2; ++i) blankItem(r.s.st, i, r.s.st.item(i).number);
     },
     {key::Esc}},
    {"NewSubMenu", "008/LIST.TV", false, [](auto&) {}, at(8) + Keys{key::Enter},
     "this sub-menu cannot be opened"},
    {"Launch", "rcmd.bat", false, [](auto&) {}, at(1) + Keys{key::Enter}},
    {"Quit", "rtrn.tv", false, [](auto&) {}, {key::AltQ}},
    {"InsertModeInHelp",
     "help.tv",
     true,
     [](auto&) {},
     {key::AltE, key::Enter, key::CtrlO, key::Esc}},
    {"NewBatchFileOpened", "new.bat", false, [](auto&) {},
     at(7) + Keys{key::AltE, key::Enter, key::Up, key::Enter}, "cannot open or create"},
    {"BatchFile", "go.bat", true, [](auto&) {},
     at(3) + Keys{key::AltE, key::Enter, key::Up, key::Enter, ch('z'), key::Enter, key::Esc}},
    {"DeleteEmptiedSubMenu", "009", false, [](auto&) {},
     Keys{key::AltD} + at(9) + Keys{key::Enter} + at(9) + Keys{key::Enter, key::Enter},
     "the sub-menu directory 009 cannot be removed"},
    {"Write", "cut.tv", true, [](auto&) {},
     Keys{key::AltW} + at(4) + Keys{key::Enter} + at(6) + Keys{key::Enter}},
    {"Copy", "cpy.tv", true, [](auto&) {},
     Keys{key::AltC} + at(4) + Keys{key::Enter, key::Enter} + at(10) + Keys{key::Enter}},
    {"Move", "cpy.tv", true, [](auto&) {},
     Keys{key::AltM} + at(4) + Keys{key::Enter, key::Enter} + at(10) + Keys{key::Enter}},
    {"SetBookmark", "bookmark.tv", true, [](auto&) {},
     at(5) + Keys{key::AltS, key::Enter, ch('5'), key::Enter}},
    {"EraseBookmark",
     "bookmark.tv",
     true,
     [](auto&) {},
     {key::AltJ, key::F2, key::Down, key::CtrlD, key::Enter}},
    {"ColourScheme",
     "color.tv",
     true,
     [](auto&) {},
     {key::AltU, key::Enter, key::Right, key::Enter}},
};

// The program started on the fixture tree, the saved file reached as asked, prepared for the
// save.
struct SaveRig : test::BrowseRig {
  SaveRig(const SaveKind& kind, Reach reach) : test::BrowseRig(test::listFile(kTop)) {
    dir.write("002/LIST.TV", test::listFile(kTools));
    dir.write("go.bat", "echo old\r\n");
    dir.write("cut.tv", test::listFile(kTools).substr(0, 174));
    dir.write("cpy.tv", test::listFile(kTools).substr(174, 174));
    dir.write("bookmark.tv", oldBookmarks());
    dir.mkdir("009");
    s.st.messageLines[4].assign("cannot open or create");
    reachFile(kind.file, reach);
    display.row = s.st.messageRow;
    kind.prepare(*this);
  }

  void reachFile(const std::string& file, Reach reach) {
    const fs::path path = fs::path(dir.path()) / file;
    if (reach == Reach::HardLinked) {
      dir.mkdir("links");
      fs::create_hard_link(path, linkName(file));
    } else if (reach == Reach::Symlinked) {
      dir.mkdir("real");
      const fs::path real = fs::path(dir.path()) / "real" / path.filename();
      fs::rename(path, real);
      fs::create_symlink(fs::relative(real, path.parent_path()), path);
    }
  }
  std::string linkName(const std::string& file) const {
    return dir.path() + "/links/" + fs::path(file).filename().string();
  }

  // Types the save's keys with plan shown every write (none: no faults) and runs the program
  // until the keys run out or it ends.
  void save(const SaveKind& kind, FaultPlan* plan) {
    display.shown.clear();
    pf.os.setWriteFaults(plan);
    keys.type(kind.keys);
    try {
      if (test::continueMainLoop(*this)) shutDown(s);
    } catch (const test::ScriptExhausted&) {
    }
    pf.os.setWriteFaults(nullptr);
  }

  // The tree with this rig's own path written as "<menus>", so that rigs compare. A second hard
  // link is left out: that it stays the same file is checked on its own.
  Tree picture() const {
    Tree tree = test::pictureOf(dir.path());
    std::erase_if(tree, [](const auto& e) { return e.first.rfind("links", 0) == 0; });
    for (auto& [name, bytes] : tree)
      for (const std::string& own : {dir.path(), dir.pcPath()})
        for (std::size_t at = bytes.find(own); at != std::string::npos; at = bytes.find(own, at))
          bytes.replace(at, own.size(), "<menus>");
    return tree;
  }
};

std::optional<std::string> entry(const Tree& tree, const std::string& name) {
  const auto it = tree.find(name);
  if (it == tree.end()) return std::nullopt;
  return it->second;
}

// The file whose old content a write in place keeps in name (".NAME.tavorin-old"); false when
// name is no such copy.
bool isOldCopy(const std::string& name, std::string& file) {
  const fs::path path(name);
  const std::string base = path.filename().string();
  const std::string tag = ".tavorin-old";
  if (base.size() <= tag.size() + 1 || base.front() != '.' ||
      base.compare(base.size() - tag.size(), tag.size(), tag) != 0)
    return false;
  file = (path.parent_path() / base.substr(1, base.size() - 1 - tag.size())).string();
  return true;
}

// What a save left: each entry as before the save or as after it. A file that is neither must have
// the whole of its old content beside it, kept by a write in place that did not finish and given
// back at the file's next use. Temporaries may be left only by a crash; a state that was not saved
// leaves its note.
void expectOldOrNew(const Tree& before, const Tree& after, const Tree& now, bool crashed) {
  std::set<std::string> names;
  for (const Tree* t : {&before, &after, &now})
    for (const auto& [name, bytes] : *t) names.insert(name);
  for (const std::string& name : names) {
    const auto was = entry(before, name), will = entry(after, name), is = entry(now, name);
    std::string file;
    if (!was && !will && isOldCopy(name, file)) {
      EXPECT_EQ(is, entry(before, file)) << name << " does not hold the old content of " << file;
    } else if (!was && !will && test::isWriteLeftover(name)) {
      EXPECT_TRUE(crashed) << name << " is left behind";
    } else if (!was && !will && name == "rtrn.err") {
      // The note that the state was not saved, for the next start to tell.
      EXPECT_NE(entry(now, "rtrn.tv"), entry(after, "rtrn.tv")) << "a note beside a saved state";
    } else if (is != was && is != will) {
      const std::string copy = fs::path(name).parent_path() /
                               ("." + fs::path(name).filename().string() + ".tavorin-old");
      EXPECT_TRUE(entry(now, copy) && was)
          << name << (is ? " is neither the old file nor the new one" : " is gone");
    }
  }
}

// The next run of the program: a file whose write in place was cut off reads as its old content,
// and the first write into each directory clears what was left there.
void expectTheNextRunSettles(const SaveRig& r, const Tree& before, const Tree& after) {
  Os next(r.dir.path());
  std::set<std::string> directories;
  for (const auto& [name, bytes] : r.picture()) {
    if (!test::isWriteLeftover(name)) continue;
    directories.insert(fs::path(name).parent_path().string());
    std::string file, got;
    if (!isOldCopy(name, file)) continue;
    EXPECT_TRUE(next.readFile(file, got).ok) << file;
    EXPECT_EQ(got, entry(before, file)) << file << " is not given its old content back";
  }
  for (const std::string& directory : directories) {
    const std::string probe = (fs::path(directory) / "probe").string();
    EXPECT_TRUE(next.writeFile(probe, "").ok);
    EXPECT_TRUE(next.removeFile(probe).ok);
  }
  const Tree settled = r.picture();
  expectOldOrNew(before, after, settled, false);
  for (const auto& [name, bytes] : settled) EXPECT_FALSE(test::isWriteLeftover(name)) << name;
}

void expectSameTree(const Tree& expected, const Tree& now) {
  std::set<std::string> names;
  for (const Tree* t : {&expected, &now})
    for (const auto& [name, bytes] : *t) names.insert(name);
  for (const std::string& name : names) EXPECT_EQ(entry(now, name), entry(expected, name)) << name;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_ino == sb.st_ino &&
         sa.st_dev == sb.st_dev;
}

bool toldOf(const SaveRig& r, const std::string& what) {
  for (const std::string& row : r.display.shown)
    if (row.find(what) != std::string::npos) return true;
  return false;
}

std::string describe(const std::vector<WriteStep>& steps, int k) {
  return "step " + std::to_string(k) + " (" +
         test::stepName(steps[static_cast<std::size_t>(k - 1)]) + ") of " +
         std::to_string(steps.size());
}

struct Case {
  const SaveKind* kind;
  Reach reach;
};

void PrintTo(const Case& c, std::ostream* out) {
  const char* reach[] = {"directly", "through a hard link", "through a symbolic link"};
  *out << c.kind->name << ", " << reach[static_cast<int>(c.reach)];
}

class SaveFaults : public testing::TestWithParam<Case> {
 protected:
  const SaveKind& kind() const { return *GetParam().kind; }
  Reach reach() const { return GetParam().reach; }

  // After a save without faults: what the tree becomes, and the steps it takes.
  void SetUp() override {
    SaveRig r(kind(), reach());
    ASSERT_TRUE(r.started);
    before_ = r.picture();
    FaultPlan count;
    r.save(kind(), &count);
    after_ = r.picture();
    steps_ = count.steps();
    ASSERT_TRUE(before_ != after_) << "the save changes nothing";
    ASSERT_FALSE(steps_.empty());
    RecordProperty("steps", static_cast<int>(steps_.size()));
  }

  void expectStillLinked(const SaveRig& r) const {
    if (reach() != Reach::HardLinked) return;
    EXPECT_TRUE(sameFile(r.dir.path() + "/" + kind().file, r.linkName(kind().file)))
        << "the hard link is broken";
  }

  Tree before_, after_;
  std::vector<WriteStep> steps_;
};

TEST_P(SaveFaults, AFailedStepLeavesTheOldFileOrTheNewOneAndIsTold) {
  const int n = static_cast<int>(steps_.size());
  const struct {
    Mode mode;
    int error;
  } faults[] = {{Mode::FailOnce, ENOSPC},
                {Mode::FailOnce, EIO},
                {Mode::FailOnce, EACCES},
                {Mode::DiskFull, 0}};
  for (int k = 1; k <= n; ++k) {
    for (const auto& f : faults) {
      SaveRig r(kind(), reach());
      FaultPlan plan(f.mode, k, f.error);
      r.save(kind(), &plan);
      SCOPED_TRACE(describe(steps_, k) + ": " + std::strerror(plan.error()) +
                   (f.mode == Mode::DiskFull ? " from there on" : " once"));
      SCOPED_TRACE("the message row: " +
                   (r.display.shown.empty() ? std::string() : r.display.shown.back()));
      const Tree now = r.picture();
      expectOldOrNew(before_, after_, now, false);
      expectStillLinked(r);
      if (plan.injected() && now != after_) {
        EXPECT_TRUE(toldOf(r, std::strerror(plan.error())) ||
                    (kind().told && toldOf(r, kind().told)))
            << "not told";
      }
      expectTheNextRunSettles(r, before_, after_);
    }
  }
}

TEST_P(SaveFaults, ACrashLeavesTheOldFileOrTheNewOneAndTheNextRunSettlesIt) {
  const int n = static_cast<int>(steps_.size());
  for (int k = 1; k <= n; ++k) {
    SCOPED_TRACE("crash before " + describe(steps_, k));
    SaveRig r(kind(), reach());
    const int status = test::runInChild([&] {
      FaultPlan plan(Mode::Crash, k);
      r.save(kind(), &plan);
    });
    ASSERT_EQ(status, test::kCrashedStatus) << "the save did not reach the step";
    expectOldOrNew(before_, after_, r.picture(), true);
    expectStillLinked(r);
    expectTheNextRunSettles(r, before_, after_);
    // Where the crash came before the save took effect, the next run's save ends as one without
    // faults does.
    if (r.picture() != before_) continue;
    r.pf.os = Os(r.pf.os.cwd());
    r.save(kind(), nullptr);
    expectSameTree(after_, r.picture());
    expectStillLinked(r);
  }
}

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const SaveKind& kind : kKinds) {
    cases.push_back({&kind, Reach::Directly});
    if (!kind.linkable) continue;
    cases.push_back({&kind, Reach::HardLinked});
    cases.push_back({&kind, Reach::Symlinked});
  }
  return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  const char* reach[] = {"", "_HardLinked", "_Symlinked"};
  return std::string(info.param.kind->name) + reach[static_cast<int>(info.param.reach)];
}

INSTANTIATE_TEST_SUITE_P(EverySave, SaveFaults, testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace tavorin
