// The item model: slot operations on the current list and the kinds of item.
#include "core/item_list.h"

namespace tavorin {

void resetView(SessionState& st) {
  st.top = 1;
  st.bottom = st.pageSize();
  st.current = 1;
}

void blankItem(SessionState& st, int slot, int number) {
  Item& item = st.item(slot);
  item = Item{};
  item.number = number;
}

void copySlot(SessionState& st, int from, int to) {
  st.item(to) = st.item(from);
}

bool isEmptySlot(const SessionState& st, int slot) {
  const Item& item = st.item(slot);
  return item.description.isBlank() && item.command.isBlank() && item.parameters != 'Y';
}

bool isProgramItem(const Item& item) {
  return !item.command.isBlank() || item.parameters == 'Y';
}

bool isListEmpty(const SessionState& st) {
  for (int i = 1; i <= st.itemCount(); ++i)
    if (!isEmptySlot(st, i)) return false;
  return true;
}

FixedText<3> subMenuDirName(int number) {
  FixedText<3> name;
  int n = number < 0 ? 0 : number % 1000;  // always three digits, even for a damaged number
  for (int pos = 3; pos >= 1; --pos) {
    name.at(pos) = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return name;
}

}  // namespace tavorin
