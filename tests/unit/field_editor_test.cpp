/*
 * Runs the one-line field editor on scripted keys and checks the caller's text, the screen, the
 * cursor and the insert mode it leaves. A case either ends with a key that closes the edit, or
 * lets the script run dry so that the resulting exception freezes the editor while it waits. The
 * insert mode lives in the session state and, when a help file is open, also in the last byte of
 * that file's options record. The later tests follow one Ctrl-O through both places.
 */
#include "screens/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/rig.h"

namespace tavorin {
namespace {

using test::ch;

constexpr int kFirstCol = 5;
constexpr int kRow = 23;
constexpr int kModeRow = 22;

// A field of width columns from kFirstCol on row kRow.
Field fieldOf(FieldKind kind, int width, int modeRow = kModeRow) {
  // Both columns are inclusive: a width of 3 covers columns 5 to 7.
  return {.kind = kind,
          .firstCol = kFirstCol,
          .lastCol = kFirstCol + width - 1,
          .row = kRow,
          .modeRow = modeRow};
}

// Attribute slots with values that tell them apart.
void setSlots(Session& s) {
  // Slot 17 colours the field while it is edited, slot 16 the field at rest and slot 14 the mode
  // letter, so one attribute read tells which state was drawn.
  s.st.attributeSlot[14] = 0x14;
  s.st.attributeSlot[16] = 0x16;
  s.st.attributeSlot[17] = 0x17;
}

struct EditCase {
  const char* name;
  // Integer fields start with the cursor on the last column and shift left as digits arrive. The
  // shift keeps the last column, then the key is written at the cursor: " 7" becomes "77", then
  // "75" for a typed 5. After Ctrl-Home the same steps turn "123" into "233", then "933", and the
  // cursor moves on to 2.
  FieldKind kind;
  std::string initial;  // its length is the width
  // The user's mode before the keys: 1 inserts, 0 overwrites. Integer fields force insert whatever
  // this says.
  int insert;
  std::vector<std::uint16_t> keys;
  std::string text;  // after the keys
  // Counted from 1 within the field, not in screen columns.
  int position;      // cursor position when the editor waits again
};

// Runs the keys, then lets the editor wait for one more key than the script holds: the text and the
// hardware cursor show the state the keys left.
TEST(FieldEditor, EditingKeys) {
  // In Upper fields, codes from 7Fh up are lowered by 7Eh before small letters become capitals:
  // E1h gives 63h, a small c, and so C, while FFh gives 81h. The check for line breaks must
  // therefore look at the converted code, since 88h, 8Bh and 98h turn into 0Ah, 0Dh and 1Ah. At
  // the last column W the cursor stays put, so each further character replaces the one before: x,
  // y, z typed from column 4 of "abc  " leave "abcxz".
  const std::vector<EditCase> cases = {
      {"yes/no Left stays", FieldKind::YesNo, "Y", 0, {key::Left}, "Y", 1},
      {"yes/no Right stays", FieldKind::YesNo, "Y", 0, {key::Right}, "Y", 1},
      {"yes/no typing replaces", FieldKind::YesNo, "Y", 1, {ch('n')}, "N", 1},
      {"yes/no drops other keys", FieldKind::YesNo, "Y", 0, {ch('x'), ch('1')}, "Y", 1},
      {"yes/no Backspace", FieldKind::YesNo, "Y", 0, {key::Backspace}, "Y", 1},
      {"yes/no Del blanks", FieldKind::YesNo, "Y", 0, {key::Del}, " ", 1},
      {"yes/no Ctrl-L blanks", FieldKind::YesNo, "N", 0, {key::CtrlL}, " ", 1},
      {"yes/no Ctrl-K blanks", FieldKind::YesNo, "N", 0, {key::CtrlK}, " ", 1},
      {"yes/no Ctrl-Backspace keeps", FieldKind::YesNo, "Y", 0, {key::CtrlBackspace}, "Y", 1},
      {"insert shifts right", FieldKind::Text, "abcde", 1, {ch('X')}, "Xabcd", 2},
      // CR, LF (Ctrl-J, the glyph of 0Ah), NUL (F3) and Ctrl-Z would break a line of LIST.TV.
      {"text drops line breaks",
       FieldKind::Text,
       "abc",
       1,
       {ch('\r'), ch('\n'), 0x240A, 0x3D00, ch('\x1A'), ch('x')},
       "xab",
       2},
      {"upper drops codes that become line breaks",
       FieldKind::Upper,
       "ab",
       1,
       {ch('\x88'), ch('\x8B'), ch('\x98'), ch('c')},
       "Ca",
       2},
      {"overwrite replaces", FieldKind::Text, "abcde", 0, {ch('X')}, "Xbcde", 2},
      {"typing at W, insert",
       FieldKind::Text,
       "abc  ",
       1,
       {key::CtrlEnd, ch('x'), ch('y'), ch('z')},
       "abcxz",
       5},
      {"typing at W, overwrite",
       FieldKind::Text,
       "abc  ",
       0,
       {key::CtrlEnd, ch('x'), ch('y'), ch('z')},
       "abcxz",
       5},
      {"Left wraps to W", FieldKind::Text, "abcde", 0, {key::Left}, "abcde", 5},
      {"Right wraps to 1", FieldKind::Text, "abcde", 0, {key::Left, key::Right}, "abcde", 1},
      {"Backspace",
       FieldKind::Text,
       "abcde",
       0,
       {key::Right, key::Right, key::Backspace},
       "acde ",
       2},
      {"Backspace at 1", FieldKind::Text, "abcde", 0, {key::Backspace}, "abcde", 1},
      {"Del", FieldKind::Text, "abcde", 0, {key::Del}, "bcde ", 1},
      {"Del at W", FieldKind::Text, "abcde", 0, {key::Left, key::Del}, "abcd ", 5},
      {"Ctrl-Backspace", FieldKind::Text, "abcde", 0, {key::Right, key::CtrlBackspace}, "     ", 1},
      {"Ctrl-L", FieldKind::Text, "abcde", 0, {key::Right, key::Right, key::CtrlL}, "   de", 3},
      {"Ctrl-K", FieldKind::Text, "abcde", 0, {key::Right, key::Right, key::CtrlK}, "ab   ", 3},
      {"Ctrl-Home", FieldKind::Text, "abcde", 0, {key::Left, key::CtrlHome}, "abcde", 1},
      {"Ctrl-End after the text", FieldKind::Text, "ab   ", 0, {key::CtrlEnd}, "ab   ", 3},
      {"Ctrl-End full field", FieldKind::Text, "abcde", 0, {key::CtrlEnd}, "abcde", 5},
      {"Ctrl-End blank field", FieldKind::Text, "     ", 0, {key::Left, key::CtrlEnd}, "     ", 1},
      {"Ctrl-Left in first word",
       FieldKind::Text,
       "abc def  ",
       0,
       {key::Right, key::CtrlLeft},
       "abc def  ",
       2},
      {"Ctrl-Left in second word",
       FieldKind::Text,
       "abc def  ",
       0,
       {key::Right, key::Right, key::Right, key::Right, key::Right, key::CtrlLeft},
       "abc def  ",
       1},
      {"Ctrl-Left from first letter",
       FieldKind::Text,
       "ab cd ef ",
       0,
       {key::CtrlEnd, key::Left, key::Left, key::CtrlLeft},
       "ab cd ef ",
       4},
      {"Ctrl-Left over leading blanks",
       FieldKind::Text,
       "  abc",
       0,
       {key::CtrlEnd, key::CtrlLeft},
       "  abc",
       5},
      {"Ctrl-Right", FieldKind::Text, "abc def  ", 0, {key::CtrlRight}, "abc def  ", 5},
      {"Ctrl-Right on the last word",
       FieldKind::Text,
       "abc def  ",
       0,
       {key::CtrlRight, key::CtrlRight},
       "abc def  ",
       5},
      {"Text takes Tab as a code, not the 0 of an extended key without event code (F3)",
       FieldKind::Text,
       "   ",
       0,
       {key::Tab, 0x3D00},
       "\t  ",
       2},
      {"ignored events",
       FieldKind::Text,
       "abc",
       0,
       {key::CtrlM, key::AltI, key::AltF, key::AltV},
       "abc",
       1},
      {"Upper capitals and high codes",
       FieldKind::Upper,
       "    ",
       0,
       {ch('a'), 0x00E1, 0x007F, 0x00FF},
       "AC\x01\x81",
       4},
      {"integer typed from the right", FieldKind::Integer, " 7", 0, {ch('5')}, "75", 2},
      {"integer Del", FieldKind::Integer, " 7", 0, {ch('5'), key::Del}, " 7", 2},
      {"integer drops letters", FieldKind::Integer, " 7", 0, {ch('a'), ch('.')}, " 7", 2},
      {"integer takes signs and blanks",
       FieldKind::Integer,
       "    ",
       0,
       {ch('-'), ch('4'), ch(' ')},
       " -4 ",
       4},
      {"integer Left/Right/Backspace",
       FieldKind::Integer,
       " 12",
       0,
       {key::Left, key::Right, key::Backspace},
       " 12",
       3},
      {"integer Ctrl-Backspace",
       FieldKind::Integer,
       " 12",
       0,
       {key::CtrlHome, key::CtrlBackspace},
       "   ",
       3},
      {"integer Ctrl-Home then typing",
       FieldKind::Integer,
       "123",
       0,
       {key::CtrlHome, ch('9')},
       "933",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case, so no insert mode, cursor or unread key carries over.
    test::Rig r(false);
    setSlots(r.s);
    r.s.st.insertMode = c.insert;
    std::string text = c.initial;
    const int width = static_cast<int>(text.size());
    r.keys.type(c.keys);
    // None of these keys ends the edit, so the editor asks for one more and the script throws. The
    // edit works directly in text's buffer, which is why the changes can still be read after the
    // exception.
    EXPECT_THROW(editField(r.s, FieldAction::Edit, fieldOf(c.kind, width), text.data()),
                 test::ScriptExhausted);
    const std::string& expected = c.text;
    EXPECT_EQ(text, expected);
    // Turns the screen column into a field position: column 5 is position 1.
    EXPECT_EQ(r.screen().cursorCol - kFirstCol + 1, c.position);
    EXPECT_EQ(r.screen().cursorRow, kRow);
    EXPECT_EQ(r.text(kRow, kFirstCol, kFirstCol + width - 1), expected);
    EXPECT_EQ(r.attr(kRow, kFirstCol), 0x17);
  }
}

TEST(FieldEditor, EndingEventsLeaveTheFieldAtRest) {
  const std::uint16_t endings[] = {
      key::Enter, key::KeypadMinus, key::Esc,  key::KeypadPlus, key::F1,      key::Up,
      key::Down,  key::PgUp,        key::PgDn, key::Home,       key::End,     key::CtrlD,
      key::CtrlI, key::AltS,        key::AltJ, key::F2,         key::ShiftTab};
  for (std::uint16_t word : endings) {
    SCOPED_TRACE(word);
    test::Rig r(false);
    setSlots(r.s);
    // The typed 2 makes a change before the ending key arrives: "  1" becomes " 12", and the value
    // is read from that text.
    std::string text = "  1";
    r.keys.type({ch('2'), word});
    const FieldEnd end =
        editField(r.s, FieldAction::Edit, fieldOf(FieldKind::Integer, 3), text.data());
    EXPECT_EQ(end.event, eventOf(word));
    EXPECT_EQ(text, " 12");  // the change stays in the caller's text, whatever ended the edit
    EXPECT_EQ(end.value, 12);
    EXPECT_EQ(r.attr(kRow, kFirstCol), 0x16);
    // Column 81 lies just past the 80 columns of a row, so the cursor no longer shows in the
    // field.
    EXPECT_EQ(r.screen().cursorCol, 81);
    EXPECT_EQ(r.screen().cursorRow, 1);
    EXPECT_EQ(r.s.st.insertMode, 0);  // forced insert undone
  }
}

TEST(FieldEditor, ModeLetterAndForcedInsert) {
  test::Rig r(false);
  setSlots(r.s);
  std::string text = "  ";
  r.keys.type({ch('1')});
  EXPECT_THROW(editField(r.s, FieldAction::Edit, fieldOf(FieldKind::Integer, 2), text.data()),
               test::ScriptExhausted);
  // The exception skips the step that puts the user's mode back, so the forced insert can be seen
  // here. The letter still reads O because it shows the user's own mode, which is 0.
  EXPECT_EQ(r.s.st.insertMode, 1);  // while an Integer field is edited
  EXPECT_EQ(r.text(kModeRow, 79, 79), "O");
  EXPECT_EQ(r.attr(kModeRow, 79), 0x14);

  // Set explicitly so that the Show call does not depend on what the aborted edit left behind.
  r.s.st.insertMode = 1;
  const FieldEnd shown =
      editField(r.s, FieldAction::Show, fieldOf(FieldKind::Integer, 2, 3), text.data());
  EXPECT_EQ(r.text(3, 79, 79), "I");
  EXPECT_FALSE(shown.value.has_value());  // Show reads no number and waits for no event
  EXPECT_EQ(shown.event, Event::None);
  EXPECT_EQ(r.attr(kRow, kFirstCol), 0x16);
}

// WaitKey shows the field and gives back the first key, whatever it is. Keys that Edit would act
// on or drop, such as a letter, Ctrl-O or Left, come back as events and leave the text alone, yet
// the number is still read from it.
TEST(FieldEditor, WaitKeyReturnsAnyEventUnchanged) {
  struct Case {
    std::uint16_t word;
    int event;
  } cases[] = {{ch('a'), 0}, {key::CtrlO, 28}, {key::CtrlM, 43}, {key::Left, 21}};
  for (const auto& c : cases) {
    test::Rig r(false);
    setSlots(r.s);
    std::string text = " 42";
    r.keys.type({c.word});
    const FieldEnd end =
        editField(r.s, FieldAction::WaitKey, fieldOf(FieldKind::Integer, 3), text.data());
    EXPECT_EQ(eventNumber(end.event), c.event);
    EXPECT_EQ(text, " 42");
    EXPECT_EQ(end.value, 42);
    EXPECT_EQ(r.s.st.insertMode, 0);  // Ctrl-O does not toggle here
    EXPECT_EQ(r.text(kModeRow, 79, 79), "O");
  }
}

// A help file whose options record has a distinct byte in every position.
struct HelpFixture {
  test::Rig r{false};
  std::string original;
  HelpFixture() {
    HelpSource source;
    // Positions in the record count from 1. Distinct bytes make a write to the wrong place show up
    // when the whole file is compared.
    for (int i = 1; i <= kHelpRecordLength; ++i) source.options.at(i) = static_cast<char>('!' + i);
    // The last byte holds the insert mode; '0' matches the rig's starting mode of overwrite.
    source.options.at(kHelpRecordLength) = '0';
    HelpTopic topic;
    topic.topic = 101;
    topic.lines.emplace_back("A line of help.");
    source.topics.push_back(topic);
    std::string reason;
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return from the function
    // and cannot be used in a constructor.
    EXPECT_TRUE(encodeHelpFile(source, original, reason)) << reason;
    r.dir.write("help.tv", original);
    EXPECT_TRUE(r.s.help.open(r.pf.os, r.dir.pcPath() + "\\help.tv", reason)) << reason;
    setSlots(r.s);
  }
  // Reads the file anew at each call, so the tests compare what was stored and not the copy in
  // original.
  std::string file() const { return r.dir.read("help.tv"); }
};

TEST(FieldEditor, CtrlOStoresTheModeInTheOptionsRecord) {
  HelpFixture f;
  std::string text = "ab";
  f.r.keys.type({key::CtrlO});
  EXPECT_THROW(editField(f.r.s, FieldAction::Edit, fieldOf(FieldKind::Text, 2), text.data()),
               test::ScriptExhausted);
  EXPECT_EQ(f.r.s.st.insertMode, 1);
  EXPECT_EQ(f.r.text(kModeRow, 79, 79), "I");
  std::string expected = f.original;
  // The record's last position, counted from 0 in the string. Everything else must equal the
  // original, so this also checks that the toggle writes nothing but that byte.
  expected[kHelpRecordLength - 1] = '1';
  EXPECT_EQ(f.file(), expected);

  // Twice in one call: as before, and the file holds the original byte again.
  f.r.keys.type({key::CtrlO, key::CtrlO, ch('x'), key::Enter});
  // The mode enters as 1, goes to 0 and returns to 1. The x then pushes "ab" right and the b falls
  // off, giving "xa"; overwriting would have given "xb".
  editField(f.r.s, FieldAction::Edit, fieldOf(FieldKind::Text, 2), text.data());
  EXPECT_EQ(f.r.s.st.insertMode, 1);
  EXPECT_EQ(text, "xa");  // typed in insert mode
  EXPECT_EQ(f.file(), expected);
}

// Two modes are in play: the insert forced for the field and the user's own, which Ctrl-O changes.
// On leaving, the editor must restore the toggled user mode, not the one it found on entry.
TEST(FieldEditor, CtrlOInAnIntegerFieldKeepsTheNewUserMode) {
  HelpFixture f;
  std::string text = "  ";
  f.r.keys.type({key::CtrlO, ch('3'), ch('4'), key::Enter});
  EXPECT_EQ(editField(f.r.s, FieldAction::Edit, fieldOf(FieldKind::Integer, 2), text.data()).value,
            34);
  EXPECT_EQ(f.r.s.st.insertMode, 1);
  EXPECT_EQ(f.file()[kHelpRecordLength - 1], '1');

  // Starts from "34" with the user's mode at 1. Ctrl-O turns that to 0, but typing still shifts
  // left, so the 5 gives "45".
  f.r.keys.type({key::CtrlO, ch('5'), key::Enter});
  EXPECT_EQ(editField(f.r.s, FieldAction::Edit, fieldOf(FieldKind::Integer, 2), text.data()).value,
            45);  // still typed from the right
  EXPECT_EQ(f.r.s.st.insertMode, 0);
  EXPECT_EQ(f.file()[kHelpRecordLength - 1], '0');
}

// The rig has no help file open, so the new mode has nowhere to be stored. The toggle still holds
// in the session, and the message row tells the user that it was not saved.
TEST(FieldEditor, CtrlOWithoutAHelpFileStillTogglesForTheRun) {
  test::Rig r(false);
  setSlots(r.s);
  std::string text = "a";
  r.keys.type({key::CtrlO, key::Enter});
  editField(r.s, FieldAction::Edit, fieldOf(FieldKind::Text, 1), text.data());
  EXPECT_EQ(r.s.st.insertMode, 1);
  EXPECT_NE(r.row(r.s.st.messageRow).find("not saved"), std::string::npos) << r.row(24);
}

}  // namespace
}  // namespace tavorin
