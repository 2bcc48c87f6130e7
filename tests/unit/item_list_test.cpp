#include "core/item_list.h"

#include <gtest/gtest.h>

namespace tavorin {
namespace {

Item itemWith(const char* description, const char* command, char parameters, char pause) {
  Item item;
  item.description.assign(description);
  item.command.assign(command);
  item.parameters = parameters;
  item.pause = pause;
  return item;
}

TEST(ItemKinds, EmptySlotsAndProgramItems) {
  struct Case {
    Item item;
    bool emptySlot;
    bool program;
  } cases[] = {
      {itemWith("", "", 'N', 'N'), true, false},
      {itemWith("", "", 'N', 'Y'), true, false},  // pause alone does not count
      {itemWith("", "", 'Y', 'N'), false, true},  // parameters "Y" alone is a program item
      {itemWith("Games", "", 'N', 'N'), false, false},
      {itemWith("", "WP.EXE", 'N', 'N'), false, true},
      {itemWith("Editor", "WP.EXE", 'N', 'N'), false, true},
      {itemWith("", "", 'y', 'N'), true, false},  // only a capital Y is set
  };
  for (const auto& c : cases) {
    SessionState st;
    st.item(42) = c.item;
    EXPECT_EQ(isEmptySlot(st, 42), c.emptySlot) << c.item.description.trimmed();
    EXPECT_EQ(isProgramItem(c.item), c.program) << c.item.command.trimmed();
    EXPECT_EQ(isListEmpty(st), c.emptySlot);
  }
}

TEST(ItemKinds, ListEmptyLooksAtEverySlot) {
  SessionState st;
  EXPECT_TRUE(isListEmpty(st));
  st.item(100).description.assign("last");
  EXPECT_FALSE(isListEmpty(st));
}

TEST(SubMenuDirName, ThreeDigitsWithLeadingZeros) {
  const std::pair<int, const char*> cases[] = {{1, "001"}, {5, "005"}, {42, "042"}, {100, "100"}};
  for (const auto& [number, name] : cases) EXPECT_EQ(subMenuDirName(number).view(), name);
}

TEST(SlotOperations, BlankAndCopyCarryEveryField) {
  SessionState st;
  Item full = itemWith("Editor", "WP.EXE /N", 'Y', 'Y');
  full.number = 77;
  full.reserved.assign("RESERVED");
  full.batchFile = 'X';
  st.item(3) = full;
  copySlot(st, 3, 9);
  EXPECT_EQ(st.item(9), full);

  blankItem(st, 3, 12);
  Item blank;
  blank.number = 12;
  EXPECT_EQ(st.item(3), blank);
  EXPECT_TRUE(st.item(3).reserved.isBlank());
  EXPECT_EQ(st.item(3).parameters, 'N');
  EXPECT_EQ(st.item(3).batchFile, 'N');
  EXPECT_EQ(st.item(3).pause, 'N');
}

TEST(ResetView, FirstPageOfTheLevel) {
  for (const auto& [level, bottom] : {std::pair{1, 18}, {5, 14}, {10, 9}}) {
    SessionState st;
    st.level = level;
    st.current = 50;
    st.top = 45;
    st.bottom = 60;
    resetView(st);
    EXPECT_EQ(st.top, 1);
    EXPECT_EQ(st.current, 1);
    EXPECT_EQ(st.bottom, bottom) << "level " << level;
  }
}

}  // namespace
}  // namespace tavorin
