#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/set_jump.h"
#include "core/bookmark_codec.h"
#include "scenario/shell_fixture.h"

namespace tavorin {
namespace {

using namespace std::string_literals;
using test::ch;
using test::groupLine;
using test::Keys;
using test::Rig;
using test::trimmed;
using test::operator+;
using test::downs;

// A slot of a fixture menu; number 0 keeps the slot's own number, another number is swapped in
// from the slot that holds it.
struct Slot {
  int slot;
  std::string description;
  int number = 0;
};

std::string menu(const std::vector<Slot>& slots) {
  SessionState st;
  for (const Slot& e : slots) {
    for (int i = 1; e.number != 0 && i <= kSlotsPerList; ++i) {
      if (st.item(i).number != e.number) continue;
      std::swap(st.item(i).number, st.item(e.slot).number);
      break;
    }
    st.item(e.slot).description.assign(e.description);
  }
  return encodeList(st);
}

// The tree under menus/: Projects (1) > Archive (2) > the letters, and Games (2) beside Projects.
const std::vector<Slot> kTop = {{1, "Projects"}, {2, "Games"}};
const std::vector<Slot> kProjects = {{2, "Archive"}, {3, "Drafts"}};
// Item number 60 sits in slot 40 (and number 40 in slot 60).
const std::vector<Slot> kArchive = {
    {1, "Old letters"}, {40, "Letter forty", 60}, {95, "Tax 95"}, {100, "Last one"}};
const std::vector<Slot> kGames = {{1, "Chess"}};

Bookmark place(std::vector<int> numbers, const std::string& title) {
  Bookmark b;
  b.depth = static_cast<int>(numbers.size());
  for (int k = 1; k <= b.depth; ++k) b.numbers[k] = numbers[static_cast<std::size_t>(k - 1)];
  b.title.assign(title);
  return b;
}

constexpr int kSet = kMenuSet;
constexpr int kJump = kMenuJump;

// The program started on the tree in menus/, past the splash and waiting in the top menu.
struct BookmarkRig : Rig {
  BookmarkRig() {
    dir.write("menus/color.tv", test::fixtureColorTv());
    dir.write("menus/help.tv", test::fixtureHelpTv());
    dir.write("menus/LIST.TV", menu(kTop));
    dir.write("menus/001/LIST.TV", menu(kProjects));
    dir.write("menus/001/002/LIST.TV", menu(kArchive));
    dir.write("menus/002/LIST.TV", menu(kGames));
    pf.os.changeDirectory(dir.pcPath() + "\\menus");
    keys.type({ch('x')});
    started = !test::runStartUp(*this).has_value();
  }
  // Browses until the script ends; true when the program ended instead.
  bool browse(const Keys& k) {
    keys.type(k);
    return test::continueMainLoop(*this);
  }
  // SET or JUMP as the menu bar runs it; nothing when the script ran out first.
  std::optional<CommandResult> command(int choice, const Keys& k) {
    s.st.menuChoice = choice;
    keys.type(k);
    try {
      return runSetJump(s);
    } catch (const test::ScriptExhausted&) {
      return std::nullopt;
    }
  }
  void writeBookmarks(const std::vector<std::pair<int, Bookmark>>& records) {
    BookmarkFile file;
    for (const auto& [n, b] : records) file.records[n] = b;
    dir.write("menus/bookmark.tv", encodeBookmarkFile(file));
  }
  std::string bookmarkBytes() const { return dir.read("menus/bookmark.tv"); }
  Bookmark record(int n) const { return decodeBookmarkFile(bookmarkBytes()).records[n]; }
  // The current directory below menus/ ("" for menus/ itself).
  std::string here() const {
    return std::filesystem::relative(pf.os.cwd(), dir.path() + "/menus").lexically_normal();
  }
  bool started = false;
};

TEST(Bookmarks, FirstSetWritesTheWholeFileWithItsRecord) {
  BookmarkRig r;
  ASSERT_TRUE(r.started);
  // Down to the letters at level 3, then Alt-S, point at slot 40, number 5.
  ASSERT_FALSE(r.browse(Keys{key::Enter, key::Down, key::Enter, key::AltS} + downs(39) +
                        Keys{key::Enter, ch('5'), key::Enter}));
  const std::string record5 =
      "\x03\0\0\0"s  // depth 3
      "\x01\0\0\0"s  // Projects, opened from level 1
      "\x02\0\0\0"s  // Archive, opened from level 2
      "\x3C\0\0\0"s  // item number 60, in slot 40
      + std::string(7 * 4, '\0') + "Letter forty" + std::string(66, ' ');
  const std::string empty = std::string(44, '\0') + std::string(78, ' ');
  std::string expected;
  for (int n = 1; n <= 99; ++n) expected += n == 5 ? record5 : empty;
  EXPECT_EQ(r.bookmarkBytes(), expected);
  EXPECT_EQ(r.s.st.level, 3);
  EXPECT_EQ(r.s.st.current, 40);
  EXPECT_EQ(trimmed(r.row(23)), "");
  EXPECT_EQ(trimmed(r.row(24)), groupLine(11, 1));
}

TEST(Bookmarks, OnlyYReplacesAStoredBookmark) {
  const Bookmark old = place({2}, "Games");
  const Bookmark projects = place({1}, "Projects");
  const struct {
    const char* name;
    Keys answer;
    bool replaced;
  } cases[] = {
      {"Enter on N", {key::Enter}, false},
      {"Y and Enter", {ch('y'), key::Enter}, true},
      {"Esc", {key::Esc}, false},
      {"a blanked answer and Enter", {key::Del, key::Enter}, false},
      {"help, then Y", {key::F1, key::Esc, ch('Y'), key::Enter}, true},
  };
  for (const auto& c : cases) {
    BookmarkRig r;
    r.writeBookmarks({{5, old}});
    EXPECT_EQ(r.command(kSet, Keys{key::Enter, ch('5'), key::Enter} + c.answer),
              CommandResult::RedrawList)
        << c.name;
    EXPECT_EQ(r.record(5), c.replaced ? projects : old) << c.name;
    EXPECT_EQ(r.bookmarkBytes().size(), 12078u) << c.name;
  }

  BookmarkRig r;
  r.writeBookmarks({{5, old}});
  EXPECT_FALSE(r.command(kSet, {key::Enter, ch('5'), key::Enter}).has_value());
  EXPECT_EQ(r.text(22, 1, 6), " Set \xC4");
  EXPECT_EQ(r.text(23, 2, 13), "Overwrite: N");
  EXPECT_EQ(trimmed(r.row(24)), r.s.st.prompt(13, 4).trimmed());
}

TEST(Bookmarks, JumpFromAnotherBranchOpensTheChainOnTheStoredPage) {
  // Level 3 has pages of 16 rows.
  const struct {
    int number, slot, top, bottom;
    const char* description;
  } cases[] = {
      {60, 40, 33, 48, "Letter forty"},
      {95, 95, 81, 96, "Tax 95"},
      {100, 100, 85, 100, "Last one"},
  };
  for (const auto& c : cases) {
    BookmarkRig r;
    ASSERT_FALSE(r.browse({key::Down, key::Enter}));  // into Games
    ASSERT_EQ(r.here(), "002");
    r.writeBookmarks({{7, place({1, 2, c.number}, c.description)}});
    EXPECT_EQ(r.command(kJump, {ch('7'), key::Enter}), CommandResult::RedrawList);
    const SessionState& st = r.s.st;
    EXPECT_EQ(st.level, 3) << c.slot;
    EXPECT_EQ(r.here(), "001/002") << c.slot;
    EXPECT_EQ(st.levelDir[2].view(), "001");
    EXPECT_EQ(st.levelDir[3].view(), "002");
    EXPECT_EQ(st.levelTitle[1].trimmed(), "Projects");
    EXPECT_EQ(st.levelTitle[2].trimmed(), "Archive");
    EXPECT_EQ(trimmed(r.text(3, 2, 79)), "Projects");
    EXPECT_EQ(trimmed(r.text(4, 2, 79)), "Archive");
    EXPECT_EQ(st.current, c.slot);
    EXPECT_EQ(st.top, c.top) << c.slot;
    EXPECT_EQ(st.bottom, c.bottom) << c.slot;
    EXPECT_EQ(trimmed(r.text(5, 2, 79)), c.description);  // the preview row of level 3
    EXPECT_EQ(trimmed(r.text(6 + c.slot - c.top + 1, 2, 79)), c.description);
    EXPECT_EQ(trimmed(r.row(23)), "");

    // Esc climbs the chain it came down, each level on the item it opened.
    ASSERT_FALSE(r.browse({key::Esc}));
    EXPECT_EQ(r.here(), "001");
    EXPECT_EQ(st.current, 2);
    ASSERT_FALSE(r.browse({key::Esc}));
    EXPECT_EQ(r.here(), ".");
    EXPECT_EQ(st.current, 1);
  }
}

TEST(Bookmarks, MissingDirectoriesOnThePathAreMadeAgain) {
  BookmarkRig r;
  std::filesystem::remove_all(r.dir.path() + "/menus/001/002");
  r.writeBookmarks({{9, place({1, 2, 95, 7}, "Deep")}});
  EXPECT_EQ(r.command(kJump, {ch('9'), key::Enter}), CommandResult::RedrawList);
  EXPECT_EQ(r.s.st.level, 4);
  EXPECT_EQ(r.here(), "001/002/095");
  EXPECT_EQ(r.s.st.current, 7);
  EXPECT_EQ(r.s.st.levelDir[4].view(), "095");
  EXPECT_EQ(r.s.st.levelTitle[3].trimmed(), "");  // the re-made menu starts blank
  EXPECT_EQ(r.dir.read("menus/001/LIST.TV"), menu(kProjects));
}

// A list the walk passes through is written back only when loading changed it (here: LF line
// ends, written back with CR LF); one already as the program writes it is left untouched.
TEST(Bookmarks, AListOnTheWayIsWrittenBackOnlyWhenLoadingChangedIt) {
  for (const bool lfOnly : {true, false}) {
    SCOPED_TRACE(lfOnly ? "LF line ends" : "as written");
    BookmarkRig r;
    std::string bytes = menu(kProjects);
    if (lfOnly)
      for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at, 1);
    r.dir.write("menus/001/LIST.TV", bytes);
    const std::string path = r.dir.path() + "/menus/001/LIST.TV";
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    r.writeBookmarks({{3, place({1, 2, 60}, "Letter forty")}});
    EXPECT_EQ(r.command(kJump, {ch('3'), key::Enter}), CommandResult::RedrawList);
    EXPECT_EQ(r.here(), "001/002");
    EXPECT_EQ(r.dir.read("menus/001/LIST.TV"), menu(kProjects));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino != before.st_ino, lfOnly);
  }
}

TEST(Bookmarks, AFileInTheWayStopsTheWalkAboveItAndNothingLeavesTheTree) {
  BookmarkRig r;
  std::filesystem::remove_all(r.dir.path() + "/menus/001/002");
  r.dir.write("menus/001/002", "not a directory");
  r.writeBookmarks({{7, place({1, 2, 60}, "Letter forty")}});
  EXPECT_FALSE(r.command(kJump, {ch('7'), key::Enter}).has_value());  // waits on the message
  // Named by its POSIX path, shortened from the left where the row has no room for all of it.
  const std::string named = trimmed(r.row(24));
  const std::string full = r.dir.path() + "/menus/001/002";
  const std::string tail = ": the jump stops above it. Press a key.";
  const std::string shown = named.substr(13, named.size() - 13 - tail.size());
  EXPECT_EQ(named.substr(0, 13), "Cannot enter ") << named;
  EXPECT_EQ(named.substr(named.size() - tail.size()), tail) << named;
  EXPECT_TRUE(shown == full || (shown.substr(0, 3) == "..." &&
                                full.substr(full.size() - (shown.size() - 3)) == shown.substr(3)))
      << named;
  const SessionState& st = r.s.st;
  EXPECT_EQ(st.level, 2);
  EXPECT_EQ(r.here(), "001");
  EXPECT_EQ(st.current, 2);  // Archive, whose sub-menu could not be entered
  EXPECT_EQ(trimmed(r.text(3, 2, 79)), "Projects");

  // Esc goes up only as far as the top menu.
  ASSERT_FALSE(r.browse({key::Esc, key::Esc, key::Esc}));
  EXPECT_EQ(st.level, 1);
  EXPECT_EQ(r.here(), ".");
  EXPECT_EQ(r.dir.read("menus/001/002"), "not a directory");
  EXPECT_EQ(r.dir.read("menus/001/LIST.TV"), menu(kProjects));
  EXPECT_EQ(r.dir.read("menus/LIST.TV"), menu(kTop));
  EXPECT_FALSE(r.dir.exists("LIST.TV"));
}

// A walk that stops in a level it meant to pass through shows that level as any other: here with
// the notice of a read-only menu directory.
TEST(Bookmarks, AWalkStoppedInAReadOnlyLevelShowsItsNotice) {
  BookmarkRig r;
  std::filesystem::remove_all(r.dir.path() + "/menus/001/002");
  r.dir.write("menus/001/002", "not a directory");
  r.writeBookmarks({{7, place({1, 2, 60}, "Letter forty")}});
  const test::ReadOnlyDir readOnly(r.dir.path() + "/menus/001");
  if (!readOnly.ok()) GTEST_SKIP() << "no way to make a directory read-only here";
  EXPECT_FALSE(r.command(kJump, {ch('7'), key::Enter}).has_value());  // waits on the message
  EXPECT_EQ(r.here(), "001");
  EXPECT_EQ(r.s.thisRun.menuChangeShown, MenuChange::ReadOnly);
  EXPECT_EQ(trimmed(r.text(r.s.st.headerRow(), 8, 33)), " Read-only menu directory");
}

TEST(Bookmarks, DamagedOrEmptyRecordsChangeNothing) {
  Bookmark deep = place({1, 2, 3}, "Too deep");
  deep.depth = 11;
  const std::vector<std::pair<int, Bookmark>> records = {
      {3, deep}, {4, place({0, 5}, "Number 0")}, {6, place({1, 101}, "Number 101")}};
  // 9: the file ends inside its record.
  for (int n : {3, 4, 6, 8, 9}) {
    BookmarkRig r;
    ASSERT_FALSE(r.browse({key::Down, key::Enter, key::Down}));  // Games, slot 2
    r.writeBookmarks(records);
    if (n == 9) {
      r.writeBookmarks({{9, place({1, 2}, "Cut off")}});
      r.dir.write("menus/bookmark.tv", r.bookmarkBytes().substr(0, 8 * 122 + 60));
    }
    EXPECT_EQ(r.command(kJump, {ch(static_cast<char>('0' + n)), key::Enter}),
              CommandResult::RedrawList)
        << n;
    EXPECT_EQ(r.s.st.level, 2) << n;
    EXPECT_EQ(r.here(), "002") << n;
    EXPECT_EQ(r.s.st.current, 2) << n;
    EXPECT_EQ(trimmed(r.text(3, 2, 79)), "Games") << n;
    EXPECT_FALSE(r.dir.exists("menus/000")) << n;
  }
}

TEST(Bookmarks, TheListShowsSixEntriesAndScrolls) {
  BookmarkRig r;
  std::vector<std::pair<int, Bookmark>> records;
  for (int n = 1; n <= 13; n += 2) records.push_back({n, place({1}, "Mark " + std::to_string(n))});
  records.push_back({20, place({1}, "")});  // stored on an empty slot: not listed
  r.writeBookmarks(records);
  EXPECT_FALSE(r.command(kJump, {key::AltJ}).has_value());
  EXPECT_EQ(r.text(17, 1, 7), " Jump \xC4");
  EXPECT_EQ(r.text(17, 76, 77), " \x19");
  for (int row = 18; row <= 23; ++row) {
    const int n = 2 * (row - 18) + 1;
    EXPECT_EQ(trimmed(r.text(row, 2, 79)),
              (n < 10 ? " " : "") + std::to_string(n) + " Mark " + std::to_string(n));
  }
  EXPECT_EQ(r.attr(18, 2), r.s.st.slot(slot::ActiveField));
  EXPECT_EQ(r.attr(19, 2), r.s.st.slot(slot::DialogLabel));
  EXPECT_EQ(trimmed(r.row(24)), groupLine(15, 2));

  BookmarkRig scrolled;
  scrolled.writeBookmarks(records);
  EXPECT_FALSE(scrolled.command(kJump, Keys{key::AltJ} + downs(6)).has_value());
  EXPECT_EQ(scrolled.text(17, 76, 77), "\x18 ");
  EXPECT_EQ(trimmed(scrolled.text(18, 2, 79)), " 3 Mark 3");
  EXPECT_EQ(trimmed(scrolled.text(23, 2, 79)), "13 Mark 13");
  EXPECT_EQ(scrolled.attr(23, 2), scrolled.s.st.slot(slot::ActiveField));
}

// JUMP's list: Enter jumps at once, after the bookmarks marked with Ctrl-D are erased.
TEST(Bookmarks, CtrlDOnTheSecondOfThreeThenEnterErasesItAndJumpsToTheFirst) {
  const Bookmark chess = place({2, 1}, "Chess");
  const Bookmark games = place({2}, "Games");
  for (std::uint16_t listKey : {key::AltJ, key::F2}) {
    BookmarkRig r;
    r.writeBookmarks({{1, chess}, {2, place({1}, "Projects")}, {3, games}});
    EXPECT_EQ(r.command(kJump, {listKey, key::Down, key::CtrlD, key::Enter}),
              CommandResult::RedrawList)
        << listKey;
    EXPECT_EQ(r.record(1), chess);
    EXPECT_EQ(r.record(2), Bookmark{});
    EXPECT_EQ(r.record(3), games);
    EXPECT_EQ(r.s.st.level, 2);
    EXPECT_EQ(r.here(), "002");
    EXPECT_EQ(trimmed(r.text(3, 2, 79)), "Games");
  }
}

TEST(Bookmarks, NothingIsErasedWithoutAnEntryOrAfterEsc) {
  const struct {
    const char* name;
    std::vector<std::pair<int, Bookmark>> records;
    Keys keys;
  } cases[] = {
      {"Ctrl-D with nothing listed", {{4, place({1}, "")}}, {key::AltJ, key::CtrlD, key::Enter}},
      {"Ctrl-D, then Esc",
       {{1, place({1}, "Projects")}, {2, place({2}, "Games")}},
       {key::AltJ, key::CtrlD, key::Esc, key::Esc}},
  };
  for (const auto& c : cases) {
    BookmarkRig r;
    r.writeBookmarks(c.records);
    const std::string before = r.bookmarkBytes();
    EXPECT_EQ(r.command(kJump, c.keys), CommandResult::ListDrawn) << c.name;
    EXPECT_EQ(r.bookmarkBytes(), before) << c.name;
    EXPECT_EQ(r.s.st.level, 1) << c.name;
  }
}

TEST(Bookmarks, SetAndJumpEndings) {
  constexpr CommandResult kDrawn = CommandResult::ListDrawn;
  constexpr CommandResult kRedraw = CommandResult::RedrawList;
  const struct {
    const char* name;
    int choice;
    Keys keys;
    CommandResult result;
    int target;  // 77 when left alone
    int stored;  // the bookmark SET stored, 0 for none (no file)
  } cases[] = {
      {"JUMP, Enter on 0", kJump, {key::Enter}, kDrawn, 77, 0},
      {"JUMP, -5", kJump, {ch('-'), ch('5'), key::Enter}, kDrawn, 77, 0},
      {"SET, Esc while pointing", kSet, {key::Down, key::Esc}, kDrawn, 77, 0},
      {"SET, Enter then Esc", kSet, {key::Down, key::Enter, key::Esc}, kDrawn, 2, 0},
      {"SET, -5", kSet, {key::Enter, ch('-'), ch('5'), key::Enter}, kDrawn, 1, 0},
      {"SET, F2 without a bookmark file, then Esc", kSet, {key::F2, key::Esc}, kDrawn, 77, 0},
      {"SET, 12", kSet, {key::Down, key::Enter, ch('1'), ch('2'), key::Enter}, kRedraw, 2, 12},
  };
  for (const auto& c : cases) {
    BookmarkRig r;
    r.s.st.target = 77;
    EXPECT_EQ(r.command(c.choice, c.keys), c.result) << c.name;
    EXPECT_EQ(r.s.st.target, c.target) << c.name;
    EXPECT_EQ(r.dir.exists("menus/bookmark.tv"), c.stored != 0) << c.name;
    if (c.stored != 0) {
      EXPECT_EQ(r.record(c.stored), place({2}, "Games")) << c.name;
    }
    EXPECT_EQ(r.s.st.level, 1) << c.name;
    EXPECT_EQ(trimmed(r.row(23)), "") << c.name;
    EXPECT_EQ(trimmed(r.row(24)), groupLine(11, 1)) << c.name;
  }
}

// SET's list only looks and erases: the number field comes back on 0.
TEST(Bookmarks, SetOpensTheListInBothPhases) {
  for (std::uint16_t listKey : {key::AltS, key::F2}) {
    BookmarkRig r;
    r.writeBookmarks({{1, place({1}, "Projects")}, {2, place({2}, "Games")}});
    EXPECT_FALSE(
        r.command(kSet, {key::Enter, ch('4'), listKey, key::CtrlD, key::Enter}).has_value());
    EXPECT_EQ(r.text(22, 1, 6), " Set \xC4");
    EXPECT_EQ(r.text(22, 80, 80), "\xC4");  // the number phase's line reaches column 80
    EXPECT_EQ(r.text(23, 2, 11), "Number:  0");
    EXPECT_EQ(r.record(1), Bookmark{});
    EXPECT_EQ(r.record(2), place({2}, "Games"));

    BookmarkRig listed;
    listed.writeBookmarks({{1, place({1}, "Projects")}});
    EXPECT_FALSE(listed.command(kSet, {listKey}).has_value());
    EXPECT_EQ(listed.text(17, 1, 6), " Set \xC4");
    EXPECT_EQ(trimmed(listed.text(18, 2, 79)), " 1 Projects");

    BookmarkRig pointing;
    pointing.writeBookmarks({{1, place({1}, "Projects")}});
    EXPECT_FALSE(pointing.command(kSet, {listKey, key::Esc}).has_value());  // back to pointing
    EXPECT_EQ(pointing.text(23, 1, 6), " Set \xC4");
    EXPECT_EQ(pointing.text(23, 78, 80), "\xC4  ");  // the pointing line stops at column 78
    EXPECT_EQ(pointing.text(4, 1, 6), " List ");
  }
}

TEST(Bookmarks, AnUnreadableBookmarkFileIsToldAndLeftAlone) {
  const std::string tooLarge(kBookmarkFileLength + kReadMargin + 1, '\0');
  const struct {
    int choice;
    Keys keys;
    bool directory;  // else a file larger than any bookmark file
  } cases[] = {{kSet, {key::Enter, ch('5'), key::Enter}, true},
               {kJump, {ch('5'), key::Enter}, true},
               {kJump, {ch('5'), key::Enter}, false}};
  for (const auto& c : cases) {
    BookmarkRig r;
    if (c.directory)
      r.dir.mkdir("menus/bookmark.tv");
    else
      r.dir.write("menus/bookmark.tv", tooLarge);
    EXPECT_FALSE(r.command(c.choice, c.keys).has_value());
    EXPECT_NE(r.row(24).find("/bookmark.tv: "), std::string::npos) << r.row(24);
    EXPECT_EQ(r.here(), ".");
    if (c.directory)
      EXPECT_TRUE(std::filesystem::is_directory(r.dir.path() + "/menus/bookmark.tv"));
    else
      EXPECT_EQ(r.bookmarkBytes(), tooLarge);
  }
}

}  // namespace
}  // namespace tavorin
