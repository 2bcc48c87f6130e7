// A session with a full list for the list window and list view tests: distinct attribute slots
// (slot k has attribute byte k), descriptions and commands made of letters only, and item numbers
// that differ from the slot indices, so that a number on the screen would stand out.
#pragma once

#include <string>

#include "support/rig.h"

namespace tavorin::test {

// Two letters naming slot i: "Aa" for 1, "Ba" for 2, ..., "Va" for 100.
inline std::string slotName(int i) {
  return {static_cast<char>('A' + (i - 1) % 26), static_cast<char>('a' + (i - 1) / 26)};
}

struct ListRig : Rig {
  explicit ListRig(int level = 1) {
    for (int k = 1; k <= kUsedAttributeSlots; ++k) s.st.attributeSlot[k] = std::uint8_t(k);
    s.st.promptGroup[11] = 3;
    s.st.promptLines[3].assign("List prompt line");
    for (int i = 1; i <= kSlotsPerList; ++i) {
      Item& item = s.st.item(i);
      item.number = kSlotsPerList + 1 - i;
      item.description.assign("Item " + slotName(i));
      item.command.assign("run " + slotName(i));
      item.parameters = i % 2 ? 'Y' : 'N';
    }
    s.st.level = level;
    view(1, 1);
  }
  int H() const { return s.st.headerRow(); }
  // top and current; bottom follows from the page size.
  void view(int top, int current) {
    s.st.top = top;
    s.st.bottom = top + s.st.pageSize() - 1;
    s.st.current = current;
  }
  // The description shown on a row, without its padding.
  std::string shown(int row) const { return FixedText<78>(text(row, 2, 79)).trimmed(); }
  std::string arrows() const { return text(H(), 76, 77); }
  // Row of slot i in the current view.
  int rowOf(int slot) const { return H() + 1 + slot - s.st.top; }
};

}  // namespace tavorin::test
