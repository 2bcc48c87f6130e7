#include "commands/colour_editor.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/attribute_step.h"
#include "core/color_file.h"
#include "scenario/shell_fixture.h"
#include "screens/frame.h"
#include "screens/help.h"
#include "support/result_check.h"

namespace tavorin {
namespace {

using test::ch;
using test::repeat;
using test::operator+;
using test::groupLine;
using test::Rig;
using test::ScriptExhausted;
using test::trimmed;

constexpr int kHeaderRow = 17;

// Entry e of the file (record e + 2) carries number k = 26 - e, so positions and numbers differ.
// Its attributes: 70h (bw), F8h (mono) for odd e, 07h for even e; 10h + e (colour). The high bytes
// of kinds 1 and 2 carry junk that only the low byte of matters.
int numberOf(int e) {
  return 26 - e;
}
std::int32_t fileAttr(int e, int kind) {
  switch (kind) {
    case kDisplayBw:
      return 0x3C000000 | (e % 2 ? 0x70 : 0x07);
    case kDisplayMono:
      return 0x00C30000 | (e % 2 ? 0xF8 : 0x07);
    default:
      return 0x10 + e;
  }
}

// A color.tv of `entries` colour entries named "Entry <k>", groups 1..17 of "G<j> L<i>" lines
// (group 15 holding group15Lines of them) and two messages. Every byte the codec leaves unused
// holds junk.
std::string colourFile(int entries, int group15Lines = 3) {
  ColorSource src;
  for (int e = 1; e <= entries; ++e) {
    ColourEntryRecord r;
    for (int kind = 1; kind <= 3; ++kind) r.attr[kind - 1] = fileAttr(e, kind);
    r.number = numberOf(e);
    r.name.assign("Entry " + std::to_string(numberOf(e)));
    src.entries.push_back(r);
  }
  for (int j = 1; j <= 17; ++j) {
    const int count = j == 2 ? kMenuCommands : j == 15 ? group15Lines : 2;
    src.groups.emplace_back();
    for (int i = 1; i <= count; ++i) src.groups.back().emplace_back(groupLine(j, i));
  }
  src.messages = {Line80("M1"), Line80("M2")};
  std::string image = encodeColorFile(src);
  auto junk = [&](int record, int from) {
    for (int b = from; b < kColorRecordLength; ++b)
      image[static_cast<std::size_t>((record - 1) * kColorRecordLength + b)] = '\xA5';
  };
  junk(1, 8);
  junk(2, 4);
  for (int e = 1; e <= entries; ++e) junk(e + 2, 56);
  return image;
}

// The file with the attribute of `kind` of entry e (1-based position) set to value.
std::string withAttribute(std::string image, int e, int kind, std::uint8_t value) {
  image.replace(static_cast<std::size_t>((e + 1) * kColorRecordLength + 4 * (kind - 1)), 4,
                std::string{static_cast<char>(value), '\0', '\0', '\0'});
  return image;
}

// A session started fresh from the file: scheme and texts loaded, slots filled, frame drawn, at
// level 2 so that a level title sits on row 3.
struct ColourRig : Rig {
  explicit ColourRig(std::string file, int kind = kDisplayColour) : Rig(false) {
    dir.write("help.tv", test::fixtureHelpTv());
    if (!file.empty()) dir.write("color.tv", file);
    s.st.stateDir.assign(dir.pcPath() + "\\");
    s.st.displayKind = kind;
    ColorSource source;
    if (decodeColorFile(file, source).ok) applyColorSource(source, s.st);
    s.st.level = 2;
    s.st.levelTitle[1].assign("Upper menu");
    s.clear(1, 25);
    s.text(2, 79, 3, s.st.levelTitle[1].view(), slot::LevelTitle);
    drawFrame(s, FrameMode::Plain);
    EXPECT_OK(openHelp(s));
  }
  // Runs the editor; false when the script ran out first (the screen is left as it was then).
  bool edit(std::vector<std::uint16_t> k = {}) {
    if (!k.empty()) keys.type(k);
    try {
      ended = editColourScheme(s);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  std::string file() const { return dir.read("color.tv"); }
  std::string name(int row) const { return trimmed(text(row, 24, 79)); }
  std::vector<ScreenCell> cells() const {
    return {pf.screen.cells().begin(), pf.screen.cells().end()};
  }
  std::optional<ColourEditEnd> ended;  // empty until the editor returns
};

std::uint8_t low(std::int32_t v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}

TEST(ColourEditor, ShowsEachEntryWithItsSamplesAndArrows) {
  ColourRig r(colourFile(25));
  EXPECT_FALSE(r.edit());
  EXPECT_EQ(r.text(kHeaderRow, 1, 8), " Color \xC4");
  EXPECT_EQ(r.attr(kHeaderRow, 1), r.s.st.slot(slot::DialogCaption));
  EXPECT_EQ(r.attr(kHeaderRow, 8), r.s.st.slot(slot::DialogRule));
  EXPECT_EQ(r.text(kHeaderRow, 76, 77), " \x19");
  EXPECT_EQ(r.attr(kHeaderRow, 77), r.s.st.slot(slot::DialogCaption));
  for (int e = 1; e <= 6; ++e) {
    const int row = kHeaderRow + e;
    EXPECT_EQ(r.text(row, 1, 23), " Current    Desired    ") << e;
    EXPECT_EQ(r.attr(row, 2), 0x10 + e) << e;
    EXPECT_EQ(r.attr(row, 22), 0x10 + e) << e;
    EXPECT_EQ(r.attr(row, 12), 0x00) << e;
    EXPECT_EQ(r.name(row), "Entry " + std::to_string(numberOf(e)));
    const int nameSlot = e == 1 ? slot::ActiveField : slot::DialogLabel;
    EXPECT_EQ(r.attr(row, 24), r.s.st.slot(nameSlot)) << e;
  }
  EXPECT_EQ(trimmed(r.row(24)), groupLine(15, 3));
  EXPECT_EQ(r.attr(24, 1), r.s.st.slot(slot::Prompt));
}

// Texts from an older color.tv whose group 15 has one line: the editor shows that line rather
// than the next group's.
TEST(ColourEditor, PromptFallsBackToTheGroupsFirstLine) {
  ColourRig r(colourFile(3, 1));
  EXPECT_FALSE(r.edit());
  EXPECT_EQ(trimmed(r.row(24)), groupLine(15, 1));
  EXPECT_EQ(r.text(kHeaderRow, 76, 77), "  ");
}

TEST(ColourEditor, CurrentIsTheFilesAttributeWhateverTheSlotsInUse) {
  ColourRig r(colourFile(3));
  // As if the state image had been made with another file.
  for (int k = 1; k <= kColourEntries; ++k) r.s.st.colourScheme[k].attr[kDisplayColour] = 0x4F;
  drawFrame(r.s, FrameMode::Plain);
  EXPECT_FALSE(r.edit({key::Right, key::Right}));
  EXPECT_EQ(r.attr(18, 2), 0x11);
  EXPECT_EQ(r.attr(18, 13), 0x13);
  EXPECT_EQ(r.attr(19, 13), 0x12);
}

TEST(ColourEditor, EnterWritesTheKindInUseAndRecoloursAtOnce) {
  for (const int kind : {kDisplayBw, kDisplayMono, kDisplayColour}) {
    const std::string before = colourFile(25);
    ColourRig r(before, kind);
    const SessionState was = r.s.st;
    // Entry 1 one step Right, entry 2 two steps Left, the last entry one step Right.
    ASSERT_TRUE(
        r.edit({key::Right, key::Down, key::Left, key::Left, key::End, key::Right, key::Enter}));
    EXPECT_EQ(r.ended, ColourEditEnd::Saved);
    std::string expected = before;
    std::uint8_t desired[26];
    for (int e = 1; e <= 25; ++e) desired[e] = low(fileAttr(e, kind));
    desired[1] = stepAttribute(kind, desired[1], +1);
    desired[2] = stepAttribute(kind, stepAttribute(kind, desired[2], -1), -1);
    desired[25] = stepAttribute(kind, desired[25], +1);
    for (int e = 1; e <= 25; ++e) expected = withAttribute(expected, e, kind, desired[e]);
    EXPECT_EQ(r.file(), expected) << "kind " << kind;
    for (int e = 1; e <= 25; ++e) {
      const ColourEntry& entry = r.s.st.colourScheme[numberOf(e)];
      EXPECT_EQ(entry.attr[kind], desired[e]) << "kind " << kind << " entry " << e;
      for (int other = 1; other <= 3; ++other)
        if (other != kind) {
          EXPECT_EQ(entry.attr[other], was.colourScheme[numberOf(e)].attr[other]);
        }
    }
    // Slot 1 draws entry 2 (record 24), slot 2 entry 3 (record 23), slot 4 entry 5 (record 21).
    EXPECT_EQ(r.attr(1, 1), desired[24]) << kind;
    EXPECT_EQ(r.attr(2, 1), desired[23]) << kind;
    EXPECT_EQ(r.attr(3, 40), desired[21]) << kind;
    EXPECT_EQ(r.row(17), std::string(80, ' '));
    EXPECT_EQ(r.row(23), std::string(80, ' '));
  }
}

TEST(ColourEditor, EscLeavesFileSchemeAndScreenAsTheyWere) {
  const std::string before = colourFile(25);
  ColourRig r(before);
  const SessionState was = r.s.st;
  const auto screen = r.cells();
  ASSERT_TRUE(r.edit(repeat(key::Right, 3) + repeat(key::Down, 7) + repeat(key::Left, 2) +
                     std::vector{key::Esc}));
  EXPECT_EQ(r.ended, ColourEditEnd::Cancelled);
  EXPECT_EQ(r.file(), before);
  EXPECT_EQ(r.s.st.colourScheme, was.colourScheme);
  EXPECT_EQ(r.s.st.attributeSlot, was.attributeSlot);
  // Rows 17-23 were blank before and are again; row 24 keeps the prompt for the caller to replace.
  // The clock (row 1 from column 71) has been drawn meanwhile.
  for (int row = 1; row <= 23; ++row)
    for (int col = 1; col <= (row == 1 ? 70 : 80); ++col)
      ASSERT_EQ(r.pf.screen.cell(row, col),
                screen[static_cast<std::size_t>((row - 1) * 80 + col - 1)])
          << row << "," << col;
}

TEST(ColourEditor, AStoredAttributeAboveFFhCountsAsItsLowByte) {
  std::string file = colourFile(2);
  // Entry 1 stores 1234h, entry 2 stores 1FFh for the colour display.
  file.replace(2 * kColorRecordLength + 8, 4, std::string("\x34\x12\0\0", 4));
  file.replace(3 * kColorRecordLength + 8, 4, std::string("\xFF\x01\0\0", 4));
  ColourRig r(file);
  ASSERT_TRUE(r.edit({key::Right, key::Enter}));
  EXPECT_EQ(r.file(), withAttribute(withAttribute(file, 1, 3, 0x35), 2, 3, 0xFF));
  EXPECT_EQ(r.s.st.colourScheme[numberOf(2)].attr[kDisplayColour], 0xFF);
}

TEST(ColourEditor, MovesThroughTheEntriesLikeTheBookmarkList) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    int firstShown, selected;
    const char* arrows;
  } cases[] = {
      {"Down six times scrolls one line", repeat(key::Down, 6), 2, 7, "\x18\x19"},
      {"PgDn", {key::Down, key::PgDn}, 7, 8, "\x18\x19"},
      {"End", {key::End}, 20, 25, "\x18 "},
      {"End, PgUp", {key::End, key::PgUp}, 14, 19, "\x18\x19"},
      {"End, Home", {key::End, key::Home}, 1, 1, " \x19"},
      {"Up at the top", {key::Up}, 1, 1, " \x19"},
      {"Down at the bottom", {key::End, key::Down}, 20, 25, "\x18 "},
  };
  for (const Case& c : cases) {
    ColourRig r(colourFile(25));
    EXPECT_FALSE(r.edit(c.keys));
    EXPECT_EQ(r.name(18), "Entry " + std::to_string(numberOf(c.firstShown))) << c.name;
    EXPECT_EQ(r.attr(18, 2), 0x10 + c.firstShown) << c.name;
    const int selectedRow = kHeaderRow + 1 + c.selected - c.firstShown;
    EXPECT_EQ(r.attr(selectedRow, 24), r.s.st.slot(slot::ActiveField)) << c.name;
    EXPECT_EQ(r.text(kHeaderRow, 76, 77), c.arrows) << c.name;
  }
}

TEST(ColourEditor, F1ShowsItsHelpThenTheWindowAgain) {
  ColourRig inHelp(colourFile(3));
  EXPECT_FALSE(inHelp.edit({key::Right, key::F1}));
  EXPECT_EQ(trimmed(inHelp.text(18, 2, 79)), "T1301 line 1");

  ColourRig r(colourFile(3));
  r.keys.type({key::Right, key::F1});
  r.keys.type({key::Esc});  // closes the help
  EXPECT_FALSE(r.edit());
  EXPECT_EQ(r.text(kHeaderRow, 1, 7), " Color ");
  EXPECT_EQ(r.attr(18, 13), 0x12);  // the desired colour is kept
  EXPECT_EQ(trimmed(r.row(24)), groupLine(15, 3));
}

TEST(ColourEditor, WithoutEntriesNothingChanges) {
  const std::string before = colourFile(0);
  ColourRig r(before);
  const SessionState was = r.s.st;
  ASSERT_TRUE(r.edit({key::Left, key::Right, key::End, key::Enter}));
  EXPECT_EQ(r.ended, ColourEditEnd::Saved);
  EXPECT_EQ(r.file(), before);
  EXPECT_EQ(r.s.st.colourScheme, was.colourScheme);
  EXPECT_EQ(r.s.st.attributeSlot, was.attributeSlot);
}

TEST(ColourEditor, AFileThatCannotBeUsedIsReportedAndNothingChanges) {
  std::string tooMany = colourFile(3);
  tooMany[kColorRecordLength] = 41;  // record 2 counts more entries than the scheme holds
  struct Case {
    const char* name;
    std::string file;  // empty: no file
    const char* shown;
  } cases[] = {
      {"missing", "", "/color.tv cannot be read: No such file or directory."},
      {"cut short", colourFile(3).substr(0, 4 * kColorRecordLength + 10), "/color.tv is damaged:"},
      {"beyond the tables", tooMany, "/color.tv is damaged: record 2"},
  };
  for (const Case& c : cases) {
    ColourRig r(colourFile(3));
    if (c.file.empty()) {
      std::remove((r.dir.path() + "/color.tv").c_str());
    } else {
      r.dir.write("color.tv", c.file);
    }
    const SessionState was = r.s.st;
    EXPECT_FALSE(r.edit()) << c.name;  // waiting on the message
    EXPECT_NE(r.row(24).find(c.shown), std::string::npos) << c.name << ": " << r.row(24);
    EXPECT_EQ(r.attr(24, 1), r.s.st.slot(slot::Message)) << c.name;
    r.keys.type(std::vector<std::uint16_t>{});  // what the report flushes: nothing typed ahead
    r.keys.type({ch('x')});
    ASSERT_TRUE(r.edit()) << c.name;
    EXPECT_EQ(r.ended, ColourEditEnd::NotOpened) << c.name;
    EXPECT_EQ(r.row(18), std::string(80, ' ')) << c.name;
    EXPECT_EQ(r.s.st.colourScheme, was.colourScheme) << c.name;
    EXPECT_EQ(r.s.st.attributeSlot, was.attributeSlot) << c.name;
    EXPECT_EQ(r.file(), c.file) << c.name;
  }
}

// Writes in the rig's directory fail while it lives: the directory is read-only, and since that
// does not bind root, files may not grow past a few bytes either.
class WritesFail {
 public:
  explicit WritesFail(const std::string& dir) : dir_(dir) {
    ::chmod(dir_.c_str(), 0555);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~WritesFail() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
    ::chmod(dir_.c_str(), 0755);
  }

 private:
  std::string dir_;
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

// Keys that run a function once, at the program's n-th wait for a key.
class KeysWithHook : public KeyInput {
 public:
  KeysWithHook(KeyInput& keys, int atWait, std::function<void()> hook)
      : keys_(keys), atWait_(atWait), hook_(std::move(hook)) {}
  bool waitKey(int timeoutMs, std::uint16_t& keyWord) override {
    if (++waits_ == atWait_) hook_();
    return keys_.waitKey(timeoutMs, keyWord);
  }
  void flushTypeAhead() override { keys_.flushTypeAhead(); }

 private:
  KeyInput& keys_;
  int atWait_;
  std::function<void()> hook_;
  int waits_ = 0;
};

TEST(ColourEditor, AFailedSaveIsReportedAndChangesNothing) {
  const std::string before = colourFile(8);
  ColourRig r(before);
  const SessionState was = r.s.st;
  const auto screen = r.cells();
  {
    WritesFail fail(r.dir.path());
    EXPECT_FALSE(r.edit({key::Right, key::Down, key::Right, key::Enter}));
  }
  EXPECT_NE(r.row(24).find("/color.tv not saved: "), std::string::npos) << r.row(24);
  EXPECT_EQ(r.file(), before);
  EXPECT_EQ(r.s.st.colourScheme, was.colourScheme);
  EXPECT_EQ(r.s.st.attributeSlot, was.attributeSlot);
  for (int row = 1; row <= 16; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(r.attr(row, col), screen[static_cast<std::size_t>((row - 1) * 80 + col - 1)].attr)
          << row << "," << col;
  for (const auto& name : std::filesystem::directory_iterator(r.dir.path()))
    EXPECT_NE(name.path().filename().string().rfind("color.tv.", 0), 0u) << name.path();
}

// The rig's state and files in a session whose keys run a hook at the atWait-th wait.
struct HookedSession {
  HookedSession(ColourRig& r, int atWait, std::function<void()> hook)
      : keys(r.keys, atWait, std::move(hook)),
        platform(keys, r.display, r.clock, Os(r.dir.path())),
        s(platform) {
    s.st = r.s.st;
    EXPECT_OK(openHelp(s));
  }
  std::string row24() const {
    std::string shown;
    for (int col = 1; col <= 80; ++col)
      shown += static_cast<char>(platform.screen.cell(24, col).ch);
    return shown;
  }
  KeysWithHook keys;
  Platform platform;
  Session s;
};

TEST(ColourEditor, AfterAFailedSaveTheDesiredColoursStayForAnotherTry) {
  const std::string before = colourFile(8);
  ColourRig r(before);
  std::optional<WritesFail> fail(std::in_place, r.dir.path());
  // Waits: Right, Enter, the report, then the editor again: the directory is writable by then.
  HookedSession h(r, 4, [&] { fail.reset(); });
  r.keys.type({key::Right, key::Enter});
  r.keys.type({ch('x')});
  r.keys.type({key::Enter});
  EXPECT_EQ(editColourScheme(h.s), ColourEditEnd::Saved);
  EXPECT_EQ(r.file(), withAttribute(before, 1, kDisplayColour, 0x12));
  EXPECT_EQ(h.s.st.colourScheme[numberOf(1)].attr[kDisplayColour], 0x12);
}

TEST(ColourEditor, AFileChangedWhileOpenIsNotOverwritten) {
  struct Case {
    const char* name;
    std::string changedTo;
    const char* shown;
  } cases[] = {
      {"other entries", colourFile(7), "/color.tv not saved: its colour entries changed"},
      {"damaged", colourFile(8).substr(0, 100), "/color.tv not saved, it is damaged: "},
  };
  for (const Case& c : cases) {
    ColourRig r(colourFile(8));
    HookedSession h(r, 2, [&] { r.dir.write("color.tv", c.changedTo); });
    r.keys.type({key::Right, key::Enter});
    EXPECT_THROW(editColourScheme(h.s), ScriptExhausted) << c.name;
    EXPECT_NE(h.row24().find(c.shown), std::string::npos) << c.name << ": " << h.row24();
    EXPECT_EQ(r.file(), c.changedTo) << c.name;
    EXPECT_EQ(h.s.st.colourScheme, r.s.st.colourScheme) << c.name;
  }
}

}  // namespace
}  // namespace tavorin
