/*
 * Runs the batch file editor from scripted keys against real files in a scratch directory, then
 * compares the bytes on disk and the cells on screen with what is expected. A test writes the
 * starting file, queues the keys and calls the editor, which returns once a key closes it. Tests
 * of the window's look let the keys run out instead, so the exception leaves the window standing
 * to be inspected. Keys must be queued before the editor is called, since nothing can be typed
 * while it runs.
 */
#include "commands/batch_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scenario/shell_fixture.h"
#include "screens/help.h"
#include "support/rig.h"

namespace tavorin {
namespace {

using test::ch;
using test::repeat;
using test::typed;
using test::operator+;
using test::Rig;
using test::ScriptExhausted;

// One line as the editor saves it: padded with blanks to the fixed width, then CR LF. resize also
// cuts, so a longer line would silently lose its end here.
std::string record(std::string_view line) {
  std::string r(line);
  r.resize(kBatchLineWidth, ' ');
  return r + "\r\n";
}

std::string records(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += record(l);
  return out;
}

std::vector<std::string> numberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// A file with bare LF line ends, the last line included, as a Unix editor would leave it. Saving
// turns these into padded CR LF records, so input and expected output differ even when nothing is
// edited.
std::string lfText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// A session whose start directory is the rig's directory, with distinct attribute slots and the
// two messages the editor shows.
struct BatchRig : Rig {
  // Slot k holds the value k, so an attribute read from the screen is the number of the slot it
  // was drawn with. The two message texts are set here because the refusal tests look for them on
  // row 24.
  BatchRig() {
    s.st.stateDir.assign(dir.pcPath() + "\\");
    for (int k = 1; k <= kUsedAttributeSlots; ++k) s.st.attributeSlot[k] = std::uint8_t(k);
    s.st.messageLines[4].assign("cannot open or create");
    s.st.messageLines[5].assign("too large to edit");
  }
  void edit(std::string_view command) { editBatchFile(s, FixedText<78>(command)); }
  // Runs the editor until its keys run out, leaving the window on the screen.
  void editUntilKeysRunOut(std::string_view command) {
    // The script running dry throws out of the editor before it can close its window. A script
    // holding a key that closes the editor would therefore fail here.
    EXPECT_THROW(edit(command), ScriptExhausted);
  }
  // The text area is columns 2 to 79, 78 characters; the padding is trimmed so that lines compare
  // with their plain text.
  std::string shownLine(int row) const { return FixedText<78>(text(row, 2, 79)).trimmed(); }
  // Two cells of the title row: column 76 shows the up arrow (0x18) when lines are hidden above,
  // column 77 the down arrow (0x19) when lines are hidden below. Either is blank when there is
  // nothing more that way.
  std::string arrows() const { return text(17, 76, 77); }
};

// A bare first word is put in the start directory, while one with a slash or backslash in it is
// taken as it stands. Only the first word decides: the backslash in the argument a\b does not keep
// hello.bat out of the start directory.
TEST(BatchFileName, FromTheCommand) {
  struct Case {
    const char* command;
    const char* stateDir;
    const char* name;
  } cases[] = {
      {"run.bat", "\\menus\\", "\\menus\\run.bat"},
      {"run.bat", "\\", "\\run.bat"},  // start directory at the root
      // The first word names the file; the rest are its arguments.
      {"run.bat two   ", "\\m\\", "\\m\\run.bat"},
      {"   run.bat", "\\m\\", "\\m\\run.bat"},
      {"C:\\UTIL\\GO.BAT /X   ", "\\m\\", "C:\\UTIL\\GO.BAT"},
      {"sub\\go.bat", "\\m\\", "sub\\go.bat"},
      {"scripts/go.bat x", "\\m\\", "scripts/go.bat"},
      {"hello.bat a\\b", "\\m\\", "\\m\\hello.bat"},
      {"/home/ann/go.bat", "\\m\\", "/home/ann/go.bat"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(batchFileName(FixedText<78>(c.command), FixedText<64>(c.stateDir)), c.name)
        << c.command;

  // Only the first 64 characters of a name in the start directory count.
  const std::string longCommand = std::string(60, 'a') + ".bat" + "xyz";
  // 60 letters and ".bat" make exactly 64 characters, so the "xyz" after them is what gets
  // dropped.
  EXPECT_EQ(batchFileName(FixedText<78>(longCommand), FixedText<64>("\\")),
            "\\" + std::string(60, 'a') + ".bat");
}

// A missing file and an empty one differ: the first is saved as two blank records, the second as
// one. A deletion normally shortens the file, 5 lines less 2 giving 3 records, but a file that was
// read with the full 100 lines is still saved as 100.
TEST(BatchEditor, SavesWhatWasEdited) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // no file when empty
    std::vector<std::uint16_t> keys;
    std::string after;
  } cases[] = {
      {"new file saved at once", std::nullopt, {key::Enter}, records({"", ""})},
      {"new file with a line typed", std::nullopt, typed("echo two") + std::vector{key::Enter},
       records({"echo two", ""})},
      {"100 lines less 10 keep 100 records", lfText(numberedLines(100)),
       repeat(key::CtrlD, 10) + std::vector{key::Enter}, records([] {
         auto l = numberedLines(100);
         l.erase(l.begin(), l.begin() + 10);
         l.resize(100);
         return l;
       }())},
      {"5 lines less 2",
       lfText(numberedLines(5)),
       {key::CtrlD, key::CtrlD, key::Enter},
       records({"line 3", "line 4", "line 5"})},
      {"the one line deleted", lfText({"echo hi"}), {key::CtrlD, key::Enter}, records({""})},
      {"empty file is one blank line", "", {key::Enter}, records({""})},
      {"CR LF lines read back", records({"a", "b"}), {key::Enter}, records({"a", "b"})},
      {"last line without LF", "a\nb", {key::Enter}, records({"a", "b"})},
      {"an end-of-file mark is not a line", "a\r\nb\r\n\x1a", {key::Enter}, records({"a", "b"})},
      {"insert above the second line",
       lfText({"a", "b", "c"}),
       {key::Down, key::CtrlI, ch('x'), key::Enter},
       records({"a", "x", "b", "c"})},
      {"Down on the last line appends",
       lfText({"a", "b"}),
       {key::Down, key::Down, ch('c'), key::Enter},
       records({"a", "b", "c"})},
      {"delete the last line",
       lfText({"a", "b", "c"}),
       {key::Down, key::Down, key::CtrlD, key::Enter},
       records({"a", "b"})},
      {"no line beyond 100",
       lfText(numberedLines(100)),
       {key::End, key::Down, key::CtrlI, key::Enter},
       records(numberedLines(100))},
      {"Enter does not split the line", lfText({"ab"}), {key::Right, key::Enter}, records({"ab"})},
      // A lone CR, a NUL or a Ctrl-Z read inside a line would split or end it once saved.
      {"line breaks inside a line are saved as blanks",
       std::string("a\rb\nc\0d\x1A"
                   "e\n",
                   10),
       {key::Enter},
       records({"a b", "c d e"})},
      {"a line break typed is not taken", std::nullopt,
       std::vector{ch('a'), ch('\n'), ch('\r'), ch('\x1A'), ch('b'), key::Enter},
       records({"ab", ""})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchRig r;
    if (c.before) r.dir.write("go.bat", *c.before);
    r.keys.type(c.keys);
    r.edit("go.bat");
    EXPECT_EQ(r.dir.read("go.bat"), c.after);
    // No keys left over means the editor closed on the last one and not earlier.
    EXPECT_TRUE(r.keys.empty());
    // Rows 17 to 23 are those the window covered; they must be blank again once it has closed.
    for (int row = 17; row <= 23; ++row) EXPECT_EQ(r.row(row), std::string(80, ' ')) << row;
  }
}

TEST(BatchEditor, EscLeavesTheFileAsItIsOnDisk) {
  {
    BatchRig r;
    r.keys.type(typed("echo x") + std::vector{key::Esc});
    r.edit("new.bat");
    // Opening a new name already creates the file, so Esc leaves it behind with nothing in it.
    EXPECT_TRUE(r.dir.exists("new.bat"));
    EXPECT_EQ(r.dir.read("new.bat"), "");
  }
  {
    BatchRig r;
    r.dir.write("old.bat", "a\nb\n");
    r.keys.type({key::CtrlD, ch('z'), key::Esc});
    r.edit("old.bat");
    EXPECT_EQ(r.dir.read("old.bat"), "a\nb\n");
  }
}

TEST(BatchEditor, RefusesAFileItCannotHoldWhole) {
  // 79 characters, one more than a line can hold. The other input has 150 lines where 100 is the
  // limit; cutting either to fit would lose text at the next save.
  const std::string longLine = std::string(78, 'a') + "b\n";
  for (const std::string& before : {lfText(numberedLines(150)), longLine}) {
    BatchRig r;
    r.dir.write("big.bat", before);
    r.keys.type(std::vector<std::uint16_t>{});  // nothing typed ahead of the message
    r.keys.type({key::Enter});
    r.edit("big.bat");
    EXPECT_EQ(r.dir.read("big.bat"), before);
    EXPECT_EQ(r.text(24, 1, 17), "too large to edit");
    EXPECT_TRUE(r.keys.empty());
  }
  // Blanks beyond column 78 are only padding: the file opens.
  BatchRig r;
  r.dir.write("wide.bat", std::string(78, 'a') + "    \n");
  r.keys.type({key::Enter});
  r.edit("wide.bat");
  EXPECT_EQ(r.dir.read("wide.bat"), records({std::string(78, 'a')}));
}

// What the message row says when there is nothing to edit; the file is left as it was.
TEST(BatchEditor, FileThatCannotBeEditedSaysWhy) {
  struct Case {
    const char* name;
    const char* command;
    const char* says;
  } cases[] = {
      {"a directory", "sub.bat", "sub.bat: Is a directory"},
      {"a FIFO", "fifo.bat", "fifo.bat: not a regular file"},
      {"a link to /dev/zero", "zero.bat", "zero.bat: not a regular file"},
      {"300 MB", "huge.bat", "too large to edit"},
      {"a missing directory on the path", "nodir\\x.bat", "cannot open or create"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchRig r;
    r.dir.mkdir("sub.bat");
    ASSERT_EQ(::mkfifo((r.dir.path() + "/fifo.bat").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (r.dir.path() + "/zero.bat").c_str()), 0);
    r.dir.write("huge.bat", "");
    // Extending the empty file with truncate gives it its size without 300 MB being written.
    ASSERT_EQ(::truncate((r.dir.path() + "/huge.bat").c_str(), 300 << 20), 0);
    r.keys.type(std::vector<std::uint16_t>{});
    r.keys.type({key::Esc});
    r.edit(c.command);
    EXPECT_NE(r.row(24).find(c.says), std::string::npos) << r.row(24);
    EXPECT_TRUE(std::filesystem::is_empty(r.dir.path() + "/sub.bat"));
    EXPECT_EQ(std::filesystem::file_size(r.dir.path() + "/huge.bat"), 300u << 20);
    // The editor creates a missing file but not a missing directory on its path.
    EXPECT_FALSE(r.dir.exists("nodir"));
    EXPECT_TRUE(r.keys.empty());
    for (int row = 17; row <= 23; ++row) EXPECT_EQ(r.row(row), std::string(80, ' ')) << row;
  }
}

// A batch file reached through a link is saved into the real file, and the link stays; a file
// the user made read-only is shown with a notice and not overwritten.
TEST(BatchEditor, SavesThroughALinkAndKeepsAReadOnlyFile) {
  {
    BatchRig r;
    r.dir.write("scripts/real.bat", "a\n");
    // The link's target is relative to the directory holding the link, which is the rig's own.
    ASSERT_EQ(::symlink("scripts/real.bat", (r.dir.path() + "/go.bat").c_str()), 0);
    r.keys.type({ch('z'), key::Enter});
    r.edit("go.bat");
    EXPECT_TRUE(std::filesystem::is_symlink(r.dir.path() + "/go.bat"));
    EXPECT_EQ(r.dir.read("scripts/real.bat"), record("z"));
  }
  BatchRig r;
  r.dir.write("ro.bat", "a\n");
  ASSERT_EQ(::chmod((r.dir.path() + "/ro.bat").c_str(), 0444), 0);
  r.keys.type(std::vector<std::uint16_t>{});
  r.keys.type({key::Esc});  // dismisses the notice
  r.keys.type({ch('z'), key::Enter});
  r.keys.type(std::vector<std::uint16_t>{});
  r.keys.type({key::Esc});  // dismisses the refusal
  // A refused save keeps the window open, so one more Esc is needed to leave the editor.
  r.keys.type({key::Esc});
  r.edit("ro.bat");
  EXPECT_EQ(r.dir.read("ro.bat"), "a\n");
  EXPECT_TRUE(r.keys.empty());
}

// F1 opens the batch editor's own help topic, at its keys; a help file from before that topic
// shows the EDIT topic instead.
TEST(BatchEditor, HelpOfItsOwn) {
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own);
    BatchRig r;
    std::vector<HelpTopic> topics = {test::numberedTopic(1001, 2)};
    if (own) topics.push_back(test::numberedTopic(1002, 2));
    r.dir.write("help.tv", test::fixtureHelpTv('0', topics));
    // Help has to be open before F1 is pressed. The keys then run out inside the help window,
    // which is why its title and first line are what is left on the screen.
    ASSERT_TRUE(openHelp(r.s));
    r.keys.type({key::F1});
    r.editUntilKeysRunOut("go.bat");
    EXPECT_EQ(r.text(17, 1, 6), " Help ");
    EXPECT_EQ(r.shownLine(18), own ? "T1002 line 1" : "T1001 line 1");
  }
}

TEST(BatchEditor, WindowTitleAndArrows) {
  BatchRig r;
  r.dir.write("seven.bat", lfText(numberedLines(7)));
  r.editUntilKeysRunOut("seven.bat");
  EXPECT_EQ(r.text(17, 1, 8), " Batch \xC4");
  EXPECT_EQ(r.attr(17, 1), 14);
  EXPECT_EQ(r.attr(17, 8), 13);
  EXPECT_EQ(r.arrows(), " \x19");
  EXPECT_EQ(r.attr(17, 77), 14);
  for (int row = 18; row <= 23; ++row)
    EXPECT_EQ(r.shownLine(row), "line " + std::to_string(row - 17));
  EXPECT_EQ(r.attr(19, 2), 15);
  EXPECT_EQ(r.attr(24, 1), 9);  // prompt line
}

TEST(BatchEditor, MovesThroughTheFile) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    const char* row18;  // the first line shown
    int currentRow;     // the row being edited
    const char* arrows;
  } cases[] = {
      {"start", {}, "line 1", 18, " \x19"},
      {"Up on line 1", {key::Up}, "line 1", 18, " \x19"},
      {"Down scrolls one line", repeat(key::Down, 6), "line 2", 23, "\x18\x19"},
      {"and Up back", repeat(key::Down, 6) + repeat(key::Up, 6), "line 1", 18, " \x19"},
      {"PgDn", {key::PgDn}, "line 7", 18, "\x18\x19"},
      {"PgDn keeps the offset", {key::Down, key::PgDn}, "line 7", 19, "\x18\x19"},
      {"PgDn to the end", repeat(key::PgDn, 4), "line 15", 18, "\x18 "},
      {"End", {key::End}, "line 15", 23, "\x18 "},
      {"PgUp from the end", {key::End, key::PgUp}, "line 9", 23, "\x18\x19"},
      {"PgUp to the top", {key::End, key::PgUp, key::PgUp, key::PgUp}, "line 1", 23, " \x19"},
      {"Home", {key::End, key::Home}, "line 1", 18, " \x19"},
      {"Down on the last line", {key::End, key::Down}, "line 16", 23, "\x18 "},
      {"insert a blank line", {key::CtrlI}, "", 18, " \x19"},
      {"delete at the end moves back", {key::End, key::CtrlD}, "line 14", 23, "\x18 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchRig r;
    r.dir.write("go.bat", lfText(numberedLines(20)));
    r.keys.type(c.keys);
    r.editUntilKeysRunOut("go.bat");
    EXPECT_EQ(r.shownLine(18), c.row18);
    EXPECT_EQ(r.screen().cursorRow, c.currentRow);
    EXPECT_EQ(r.arrows(), c.arrows);
  }
}

TEST(BatchEditor, OneLineScrollFillsTheIncomingRowInSlot9) {
  BatchRig r;
  r.dir.write("go.bat", lfText(numberedLines(8)));
  r.keys.type(repeat(key::Down, 6));
  r.editUntilKeysRunOut("go.bat");
  EXPECT_EQ(r.attr(23, 1), 9);
  // Columns 1 and 80 lie outside the text area, so the fill must span the full row.
  EXPECT_EQ(r.attr(23, 80), 9);
  EXPECT_EQ(r.attr(22, 2), 15);  // the line left behind
  EXPECT_EQ(r.shownLine(23), "line 7");
}

// Keys that call a function each time the program waits for one, with the count of waits.
class WatchedKeys : public KeyInput {
 public:
  WatchedKeys(KeyInput& keys, std::function<void(int)> onWait)
      : keys_(keys), onWait_(std::move(onWait)) {}
  bool waitKey(int timeoutMs, std::uint16_t& keyWord) override {
    // The callback runs before the wait is passed on, so it sees the screen as drawn so far and
    // can change files before the next key is handed over. Counting starts at 1.
    onWait_(++waits_);
    return keys_.waitKey(timeoutMs, keyWord);
  }
  void flushTypeAhead() override { keys_.flushTypeAhead(); }

 private:
  KeyInput& keys_;
  std::function<void(int)> onWait_;
  int waits_ = 0;
};

// The rig's own session reads its keys directly, so a second platform and session are built around
// the watched keys, sharing the rig's display, clock and directory.
TEST(BatchEditor, AFailedSaveIsReportedAndTheEditsKept) {
  BatchRig r;
  r.dir.write("go.bat", "a\n");
  const std::string target = r.dir.path() + "/go.bat";
  // The callback needs the platform, which itself needs the keys, so the pointer is filled in
  // afterwards. It must be set before the editor first waits for a key.
  Platform* pf = nullptr;
  bool reported = false;
  // Before the first key the file is replaced by a directory that cannot be renamed over; once
  // the failure is on the screen the directory goes again, so that the next Enter can save.
  WatchedKeys keys(r.keys, [&](int wait) {
    if (wait == 1) {
      // The file must go first, because a directory of the same name takes its place. The file put
      // inside keeps that directory from being empty, and a rename cannot replace a directory with
      // a file.
      std::filesystem::remove(target);
      r.dir.write("go.bat/keep", "x");
    }
    std::string shown;
    for (int c = 1; c <= 80; ++c) shown += static_cast<char>(pf->screen.cell(24, c).ch);
    if (shown.find("not saved") != std::string::npos) {
      reported = true;
      std::filesystem::remove_all(target);
    }
  });
  Platform platform(keys, r.display, r.clock, Os(r.dir.path()));
  pf = &platform;
  Session s(platform);
  // Copies the start directory, attribute slots and messages that the rig set up; a fresh session
  // has none of them.
  s.st = r.s.st;
  r.keys.type({ch('z'), key::Enter});
  r.keys.type({key::Esc});  // dismisses the report
  // Nothing is retyped before this second Enter, so the "z" found on disk shows that the edit
  // outlived the failed save.
  r.keys.type({key::Enter});
  editBatchFile(s, FixedText<78>("go.bat"));
  EXPECT_TRUE(reported);
  EXPECT_EQ(r.dir.read("go.bat"), record("z"));  // typed over the "a"
  EXPECT_TRUE(r.keys.empty());
}

}  // namespace
}  // namespace tavorin
