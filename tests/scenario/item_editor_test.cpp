/*
 * Drives the item editor through key scripts: picking an item, moving between fields, saving,
 * stepping to neighbouring items and leaving. The rig fills the session with predictable items,
 * attributes and prompts, and then runs editItems either to its return value or until the keys run
 * out with the form still open. In the first case the tests check the stored items and the cleared
 * rows, in the second the form on the screen and the place of the cursor. Scripts begin with the
 * pick, so a leading Enter opens the form on the current item.
 */
#include "commands/item_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/rig.h"

namespace tavorin {
namespace {

using test::ch;
using test::repeat;
using test::Rig;
using test::ScriptExhausted;
using test::typed;

using test::Keys;
using test::operator+;

// Items 1..10 with descriptions "item N" and commands "cmd N", distinct attribute slots and the
// prompt lines the editor shows.
struct ItemRig : Rig {
  ItemRig() {
    for (int k = 1; k <= 10; ++k) {
      s.st.items[k].description.assign("item " + std::to_string(k));
      s.st.items[k].command.assign("cmd " + std::to_string(k));
    }
    // Each slot's attribute is its own number, so an attribute read from the screen names the slot
    // it was drawn with: 14 on the form's title is slot 14.
    for (int k = 1; k <= kUsedAttributeSlots; ++k) s.st.attributeSlot[k] = std::uint8_t(k);
    s.st.stateDir.assign(dir.pcPath() + "\\");
    const char* lines[] = {"pick",       "edit description", "edit command", "edit parameters",
                           "edit pause", "edit batch file",  "main prompt",  "batch prompt"};
    for (int i = 1; i <= 8; ++i) s.st.promptLines[i].assign(lines[i - 1]);
    s.st.promptGroup[9] = 1;
    s.st.promptGroup[1] = 7;
    s.st.promptGroup[15] = 8;
  }
  CommandResult edit(const Keys& keys) {
    this->keys.type(keys);
    return editItems(s);
  }
  // For scripts that leave the form open: the check fails if editItems returns before the keys run
  // out.
  void editUntilKeysRunOut(const Keys& keys) {
    this->keys.type(keys);
    EXPECT_THROW(editItems(s), ScriptExhausted);
  }
  std::string description(int k) const { return s.st.items[k].description.trimmed(); }
  // The field being edited, by where the cursor is.
  int fieldEdited() const {
    // These are the first columns of the fields, so a field is recognised only while the cursor is
    // at its start. After one letter in the description the cursor has moved on from column 2 and
    // the result is 0.
    const struct {
      int row, col, field;
    } places[] = {{20, 2, 1}, {22, 2, 2}, {23, 14, 3}, {23, 24, 4}, {23, 39, 5}};
    for (const auto& p : places)
      if (pf.screen.cursorRow == p.row && pf.screen.cursorCol == p.col) return p.field;
    return 0;
  }
};

TEST(ItemEditor, FieldOrder) {
  struct Case {
    const char* command;
    Keys keys;  // after the pick
    // A command naming a .bat file, in either case and with or without arguments, has a fifth
    // field; others have four. Both directions wrap: four Downs from field 1 return to 1 for
    // go.exe but reach 5 for run.bat, where a fifth is needed to get back to 1.
    int field;
  } cases[] = {
      {"go.exe", repeat(key::Down, 4), 1},
      {"go.exe", {key::Up}, 4},
      {"go.exe", {key::Down, key::Down, key::Up}, 2},
      {"RUN.BAT", repeat(key::Down, 4), 5},
      {"RUN.BAT", {key::Up}, 5},
      {"run.bat /x", repeat(key::Down, 4), 5},
      {"run.bat", repeat(key::Down, 5), 1},
      {"run.bat", {key::Up, key::Up}, 4},
      // Tab (read as Ctrl-I) and Shift-Tab move as Down and Up do, as in every form.
      {"go.exe", {key::CtrlI}, 2},
      {"go.exe", repeat(key::CtrlI, 4), 1},
      {"go.exe", {key::ShiftTab}, 4},
      {"run.bat", {key::ShiftTab}, 5},
      {"go.exe", {key::CtrlI, key::CtrlI, key::ShiftTab}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " after " << c.keys.size() << " keys");
    ItemRig r;
    r.s.st.current = 2;
    r.s.st.items[2].command.assign(c.command);
    r.editUntilKeysRunOut(Keys{key::Enter} + c.keys);
    EXPECT_EQ(r.fieldEdited(), c.field);
    static const char* prompts[] = {"edit description", "edit command", "edit parameters",
                                    "edit pause", "edit batch file"};
    // Only as many characters as the prompt has are compared, so what follows it on the row does
    // not matter.
    EXPECT_EQ(r.text(24, 1, 40).substr(0, std::string(prompts[c.field - 1]).size()),
              prompts[c.field - 1]);
  }
}

TEST(ItemEditor, FormLayout) {
  ItemRig r;
  r.s.st.current = 3;
  r.editUntilKeysRunOut({key::Enter});
  EXPECT_EQ(r.text(18, 1, 7), " Edit \xC4");
  EXPECT_EQ(r.attr(18, 1), 14);
  EXPECT_EQ(r.attr(18, 7), 13);
  EXPECT_EQ(r.text(19, 2, 16), "Description:   ");
  EXPECT_EQ(r.attr(19, 2), 15);
  EXPECT_EQ(r.text(20, 2, 7), "item 3");
  EXPECT_EQ(r.text(21, 2, 9), "Command:");
  EXPECT_EQ(r.text(22, 2, 6), "cmd 3");
  EXPECT_EQ(r.text(23, 1, 40), " Parameters: N  Pause: N  Batch File:   ");
}

TEST(ItemEditor, SavesTheWorkingCopy) {
  struct Case {
    const char* name;
    Keys keys;  // after the pick of slot 2
    // Typing replaces characters from the start of the field, so X turns "item 2" into "Xtem 2".
    // Ctrl-K empties the command first, since the shorter old text would otherwise be mixed with
    // the new. A typed y is stored as Y.
    Item expected;
  } cases[] = {
      {"description typed", typed("X") + Keys{key::Enter},
       [] {
         Item i;
         i.description.assign("Xtem 2");
         i.command.assign("cmd 2");
         return i;
       }()},
      {"command keeps its case", Keys{key::Down, key::CtrlK} + typed("Go.Exe") + Keys{key::Enter},
       [] {
         Item i;
         i.description.assign("item 2");
         i.command.assign("Go.Exe");
         return i;
       }()},
      {"flags",
       Keys{key::Down, key::Down} + typed("y") + Keys{key::Down} + typed("y") + Keys{key::Enter},
       [] {
         Item i;
         i.description.assign("item 2");
         i.command.assign("cmd 2");
         i.parameters = 'Y';
         i.pause = 'Y';
         return i;
       }()},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ItemRig r;
    r.s.st.current = 2;
    // The number is not edited in the form, so the saved item must still carry the one it had in
    // slot 2.
    c.expected.number = 2;
    c.expected.batchFile = ' ';  // the form always shows the field blank
    EXPECT_EQ(r.edit(Keys{key::Enter} + c.keys), CommandResult::RedrawList);
    EXPECT_EQ(r.s.st.items[2], c.expected);
    EXPECT_EQ(r.row(23), std::string(80, ' '));
  }
}

TEST(ItemEditor, BatchFileFieldIsStoredOnlyWhenTyped) {
  struct Case {
    Keys keys;  // after the pick
    // The item starts with N, which a save without visiting the field turns into a blank. In the
    // second case Down leaves field 5 before Enter, because Enter in that field opens the batch
    // editor instead of saving.
    char stored;
  } cases[] = {
      {{key::Enter}, ' '},
      {repeat(key::Down, 4) + typed("x") + Keys{key::Down, key::Enter}, 'x'},
      // Coming back to the field blanks it again.
      {repeat(key::Down, 4) + typed("x") + Keys{key::Up, key::Down, key::Down, key::Enter}, ' '},
  };
  for (const auto& c : cases) {
    ItemRig r;
    r.s.st.current = 2;
    r.s.st.items[2].command.assign("RUN.BAT");
    r.s.st.items[2].batchFile = 'N';
    r.edit(Keys{key::Enter} + c.keys);
    EXPECT_EQ(r.s.st.items[2].batchFile, c.stored);
  }
}

TEST(ItemEditor, KeypadStepsSaveAndStopAtTheEnds) {
  struct Case {
    int slot;
    std::uint16_t step;
  } cases[] = {{100, key::KeypadPlus}, {1, key::KeypadMinus}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    ItemRig r;
    r.s.st.current = c.slot;
    // The window shows 18 slots, so slot 100 needs 83 to 100 and slot 1 needs 1 to 18 to be on the
    // screen.
    r.s.st.top = c.slot == 1 ? 1 : 83;
    r.s.st.bottom = c.slot == 1 ? 18 : 100;
    r.s.st.items[c.slot].description.assign("here");
    r.editUntilKeysRunOut(Keys{key::Enter} + typed("T") + Keys{c.step});
    EXPECT_EQ(r.description(c.slot), "Tere");
    EXPECT_EQ(r.text(20, 2, 5), "Tere");  // the same slot shown again
    // The cursor is back at the start of the description, although typing T had moved it on, so
    // the form was opened afresh on the same slot.
    EXPECT_EQ(r.fieldEdited(), 1);
  }
}

TEST(ItemEditor, SteppingLeavesTheSelectionAlone) {
  ItemRig r;
  // Two steps forward from 5 reach 7, where Z is typed; the step back saves it and shows 6, where
  // W is saved by Enter. The current item must still be 5, with the list window unmoved.
  r.s.st.current = 5;
  // A saved form leaves the list to the caller to redraw.
  const CommandResult result = r.edit({key::Enter, key::KeypadPlus, key::KeypadPlus, ch('Z'),
                                       key::KeypadMinus, ch('W'), key::Enter});
  EXPECT_EQ(result, CommandResult::RedrawList);
  EXPECT_EQ(r.description(7), "Ztem 7");
  EXPECT_EQ(r.description(6), "Wtem 6");
  EXPECT_EQ(r.s.st.current, 5);
  EXPECT_EQ(r.s.st.top, 1);
  EXPECT_EQ(r.s.st.bottom, 18);
}

TEST(ItemEditor, EscKeepsWhatWasSavedBySteppingOnly) {
  ItemRig r;
  r.s.st.current = 3;
  const CommandResult result = r.edit({key::Enter, ch('A'), key::KeypadPlus, ch('B'), key::Esc});
  EXPECT_EQ(result, CommandResult::RedrawList);
  // KeypadPlus saved the A typed in slot 3 before moving on; the B typed in slot 4 was unsaved
  // when Esc came and is dropped.
  EXPECT_EQ(r.description(3), "Atem 3");
  EXPECT_EQ(r.description(4), "item 4");
  for (int row = 18; row <= 23; ++row) EXPECT_EQ(r.row(row), std::string(80, ' ')) << row;
}

TEST(ItemEditor, HelpDropsUnsavedChanges) {
  ItemRig r;
  r.s.st.current = 2;
  // Q changes only the working copy, and after F1 the form is filled from the stored item again,
  // so the command reads "cmd 2".
  r.editUntilKeysRunOut({key::Enter, key::Down, ch('Q'), key::F1});
  EXPECT_EQ(r.text(22, 2, 6), "cmd 2");
  EXPECT_EQ(r.fieldEdited(), 2);  // the same field again
  EXPECT_EQ(r.text(18, 1, 6), " Edit ");
}

TEST(ItemEditor, EnterInBatchFileFieldOpensTheBatchEditor) {
  ItemRig r;
  r.s.st.current = 2;
  // The command is typed in the form and not yet saved: the working copy names the file.
  r.editUntilKeysRunOut(Keys{key::Enter, key::Down, key::CtrlK} + typed("run.bat") +
                        repeat(key::Down, 3) + Keys{key::Enter} + typed("echo two") +
                        Keys{key::Enter});
  std::string expected = "echo two";
  // The batch file is stored in lines of fixed length: 78 characters padded with blanks, then CR
  // and LF, which makes the 80 bytes read back.
  expected.resize(78, ' ');
  EXPECT_EQ(r.dir.read("run.bat").substr(0, 80), expected + "\r\n");
  EXPECT_EQ(r.fieldEdited(), 5);
  EXPECT_EQ(r.text(18, 1, 6), " Edit ");
  EXPECT_EQ(r.text(22, 2, 8), "run.bat");
  EXPECT_EQ(r.text(24, 1, 15), "edit batch file");
}

TEST(ItemEditor, EscWhilePickingRedrawsTheList) {
  ItemRig r;
  // Nothing was opened here, so the result says the list is already drawn, unlike RedrawList after
  // a form, which leaves the drawing to the caller.
  EXPECT_EQ(r.edit({key::Esc}), CommandResult::ListDrawn);
  EXPECT_EQ(r.row(23), std::string(80, ' '));
}

}  // namespace
}  // namespace tavorin
