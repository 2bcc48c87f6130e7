// The readable form of a menu tree:
//   menu                 the top menu (also where items go before any menu line)
//   menu 1.3             the sub-menu of item 3 of the sub-menu of item 1 (directory 001/003)
//   item N TEXT          item number N with its description (TEXT may be left out)
//   slot S               the item's place in its list (default: S = N)
//   command TEXT         the item's command line
//   parameters C         ask for parameters when launching: Y or N (default N)
//   pause C              pause after the command: Y or N (default N)
//   batch-file C         the item's batch file flag (default N)
//   reserved TEXT        the item's 8 reserved characters (default blank)
//   blanks N N-M ...     the numbers of the slots no item fills, in slot order (default: the
//                        numbers no item has, in ascending order)
// Each menu declared becomes a LIST.TV of 100 item lines; the slots no item fills are blank items.
// A text value is trimmed at both ends; a leading blank that belongs to it is written \x20.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "core/item_list.h"
#include "core/list_codec.h"
#include "data_tool.h"
#include "system/text_utils.h"

namespace tavorin::data {

namespace {

// Converts between the readable menu form and the bytes of list files, in both directions. For a
// build, parseMenuSource hands the lines in order to a MenuParser, which gathers menus by path and
// remembers the current menu and item, so a field line changes the item line last read. Slot
// clashes and blank numbers are judged in finish, once all lines are known, because a later slot
// or item line can still change the outcome. For a dump, dumpMenuSource decodes each list and
// writes the lines that differ from the defaults the parser fills in.
constexpr int kMaxDepth = kMaxLevels - 1;  // sub-menu directories below the top menu

// Joins the numbers with dots, so {1, 3} gives "1.3"; the top menu's empty path gives an empty
// text.
std::string pathText(const std::vector<int>& path) {
  std::string text;
  for (int n : path) text += (text.empty() ? "" : ".") + std::to_string(n);
  return text;
}

std::string menuName(const std::vector<int>& path) {
  return path.empty() ? "the top menu" : "menu " + pathText(path);
}

// An empty text succeeds with an empty path, which stands for the top menu. The depth is not
// checked here but in menu().
bool parsePath(std::string_view text, std::vector<int>& path) {
  path.clear();
  while (!text.empty()) {
    const std::size_t dot = text.find('.');
    int n = 0;
    // Without a dot, find gives npos and substr takes all that is left. An empty part, as in ".3"
    // or "1..3", fails in parseDecimal.
    if (!parseDecimal(text.substr(0, dot), n) || n < 1 || n > kSlotsPerList) return false;
    path.push_back(n);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
    // A trailing dot has to be caught here: for "1." the loop would otherwise end on the empty
    // rest and accept it as "1".
    if (text.empty()) return false;
  }
  return true;
}

// The number is copied over first so that it plays no part in the comparison. An item without
// texts but with a changed flag is therefore not blank, and is dumped as an item.
bool isBlankItem(const Item& item) {
  Item blank;
  blank.number = item.number;
  return item == blank;
}

// The source line is kept because slot clashes are found in fill, long after the line was read.
struct ParsedItem {
  int line = 0;
  int slot = 0;  // 0: the item's number
  Item item;
};

// blanksLine tells whether a blanks line was given, 0 meaning none. A blanks line without numbers
// is accepted only when items fill all 100 slots.
struct Menu {
  int line = 0;
  std::vector<ParsedItem> items;
  int blanksLine = 0;
  std::vector<int> blanks;  // empty: ascending
};

// Call line() for the source lines in order, then finish(). The warnings list belongs to the
// caller and must outlive the parser.
class MenuParser {
 public:
  MenuParser(SourceWarnings& warnings) : warnings_(warnings) {}

  // Returns false with error set at the first line it cannot take. A # counts as a comment only at
  // the start of a line; further on it belongs to the value.
  bool line(const SourceLine& line, SourceError& error) {
    const std::string_view text = trimSpacesAndTabs(line.text);
    std::string_view rest;
    if (text.empty() || text.front() == '#') return true;
    if (takeWord(text, "menu", rest)) return menu(line, rest, error);
    if (takeWord(text, "item", rest)) return item(line, rest, error);
    if (takeWord(text, "blanks", rest)) return blanks(line, rest, error);
    if (takeWord(text, "slot", rest)) return slot(line, rest, error);
    // needItem has to stand on the left of &&: item_ may be null, and it is dereferenced only
    // after that test has passed.
    if (takeWord(text, "command", rest))
      return needItem(line, error) &&
             toField(line, rest, item_->item.command, "the command", error);
    if (takeWord(text, "reserved", rest))
      return needItem(line, error) &&
             toField(line, rest, item_->item.reserved, "the reserved field", error);
    if (takeWord(text, "parameters", rest)) return flag(line, rest, &Item::parameters, error);
    if (takeWord(text, "pause", rest)) return flag(line, rest, &Item::pause, error);
    if (takeWord(text, "batch-file", rest)) return flag(line, rest, &Item::batchFile, error);
    error = {line.number,
             "expected menu, item, slot, command, parameters, pause, batch-file, reserved, "
             "blanks or a # comment"};
    return false;
  }

  // Builds the lists in path order, so a menu comes before its sub-menus: top, 1, 1.3, 2. After a
  // failure, out still holds the lists encoded before the bad menu.
  bool finish(std::vector<MenuFile>& out, SourceError& error) {
    out.clear();
    for (const auto& [path, menu] : menus_) {
      // Each menu gets a fresh state, so nothing of one list can carry over into the next.
      auto st = std::make_unique<SessionState>();
      if (!fill(path, menu, *st, error)) return false;
      out.push_back({path, encodeList(*st)});
    }
    // Runs after each menu has been filled, so these warnings appear only for a tree that builds.
    for (const auto& [path, menu] : menus_) warnIfUnreachable(path, menu);
    return true;
  }

 private:
  bool menu(const SourceLine& line, std::string_view rest, SourceError& error) {
    std::vector<int> path;
    // The length is tested apart from the syntax: nine numbers still pass, a tenth is refused.
    if (!parsePath(rest, path) || path.size() > static_cast<std::size_t>(kMaxDepth)) {
      error = {line.number, "\"" + std::string(rest) +
                                "\" is not a menu path such as 1 or 1.3 (item numbers 1..100, "
                                "at most 9 deep)"};
      return false;
    }
    // The top menu is tested by topMenuLine_ and not by the map, since items before any menu line
    // may already have entered it there. A later plain "menu" line then goes on with that menu. A
    // sub-menu enters the map only through its menu line, so the count is enough for it.
    if (path.empty() ? topMenuLine_ != 0 : menus_.count(path) > 0) {
      error = {line.number, menuName(path) + " is given twice (first on line " +
                                std::to_string(path.empty() ? topMenuLine_ : menus_[path].line) +
                                ")"};
      return false;
    }
    if (path.empty()) topMenuLine_ = line.number;
    // A std::map does not move its elements, so this pointer stays good while further menus are
    // added.
    current_ = &menus_[path];
    current_->line = line.number;
    currentPath_ = path;
    // Without this, a field line straight after the menu line would change the last item of the
    // menu before it.
    item_ = nullptr;
    return true;
  }

  // Items before any menu line belong to the top menu.
  Menu& currentMenu(int lineNumber) {
    // currentPath_ is still empty here, which matches the top menu. A source of blank lines and
    // comments never gets this far and so yields no list at all.
    if (current_ == nullptr) {
      current_ = &menus_[{}];
      current_->line = lineNumber;
    }
    return *current_;
  }

  // The number ends at the first space and the rest is the description: "5 Editor" gives number 5
  // and "Editor", while "5" alone gives an empty description.
  bool item(const SourceLine& line, std::string_view rest, SourceError& error) {
    const std::size_t space = rest.find(' ');
    int n = 0;
    if (!parseDecimal(rest.substr(0, space), n) || n < 1 || n > kSlotsPerList) {
      error = {line.number, "expected \"item N DESCRIPTION\" with N from 1 to 100"};
      return false;
    }
    Menu& menu = currentMenu(line.number);
    // Numbers must be unique within one menu; another menu may use the same ones. fill counts on
    // this when it matches free numbers to free slots.
    for (const auto& other : menu.items) {
      if (other.item.number == n) {
        error = {line.number, "item " + std::to_string(n) + " is given twice in " +
                                  menuName(currentPath_) + " (first on line " +
                                  std::to_string(other.line) + ")"};
        return false;
      }
    }
    // Built on the side and added only once the description is accepted, so a refused line leaves
    // no half-made item in the menu.
    ParsedItem parsed;
    parsed.line = line.number;
    parsed.item.number = n;
    const std::string_view description =
        space == std::string_view::npos ? "" : trimSpacesAndTabs(rest.substr(space));
    if (!toField(line, description, parsed.item.description, "the description", error))
      return false;
    menu.items.push_back(parsed);
    // push_back may move the whole vector and leave the old item_ dangling, so the pointer has to
    // be taken again after each item added.
    item_ = &menu.items.back();
    return true;
  }

  // item_ is null at the start and after each menu line. A blanks line leaves it alone, so field
  // lines after one still reach the last item.
  bool needItem(const SourceLine& line, SourceError& error) {
    if (item_) return true;
    error = {line.number, "this line belongs under an \"item N DESCRIPTION\" line"};
    return false;
  }

  bool slot(const SourceLine& line, std::string_view rest, SourceError& error) {
    if (!needItem(line, error)) return false;
    // Zero is refused because a slot of 0 means that no slot line was given. A second slot line
    // replaces the first.
    if (!parseDecimal(rest, item_->slot) || item_->slot < 1 || item_->slot > kSlotsPerList) {
      error = {line.number, "expected \"slot S\" with S from 1 to 100"};
      return false;
    }
    return true;
  }

  // One character, as typed or as \xHH. Tavorin launches with parameters for anything but N and
  // pauses only for Y, so another character is kept but named; a blank is what the item editor
  // leaves in a flag no one set, and is taken without a word.
  bool flag(const SourceLine& line, std::string_view rest, char Item::*field, SourceError& error) {
    if (!needItem(line, error)) return false;
    std::string value;
    if (!decodeText(line, rest, value, error)) return false;
    // The length is taken after decoding, so the four characters \x20 count as one. A flag line
    // without a value has length 0 and is refused.
    if (value.size() != 1) {
      error = {line.number, "expected one character, Y or N"};
      return false;
    }
    item_->item.*field = value[0];
    if (value != "Y" && value != "N" && value != " ")
      warnings_.push_back({line.number, "\"" + std::string(rest) +
                                            "\" is neither Y nor N; it is stored as it stands"});
    return true;
  }

  // Expands the words into single numbers and keeps their order, which is the order in which fill
  // deals them out: "4 7-9" becomes 4, 7, 8, 9. Whether they suit the items is left to
  // checkBlanks.
  bool blanks(const SourceLine& line, std::string_view rest, SourceError& error) {
    Menu& menu = currentMenu(line.number);
    if (menu.blanksLine != 0) {
      error = {line.number, "a menu has one blanks line (the first is on line " +
                                std::to_string(menu.blanksLine) + ")"};
      return false;
    }
    menu.blanksLine = line.number;
    while (!rest.empty()) {
      const std::size_t space = rest.find(' ');
      const std::string_view word = rest.substr(0, space);
      rest = space == std::string_view::npos ? "" : trimSpacesAndTabs(rest.substr(space));
      const std::size_t dash = word.find('-');
      int from = 0, to = 0;
      // A word without a dash is a range of one: "4" sets both ends to 4. "4-" fails because
      // parseDecimal refuses an empty text.
      const bool ok = parseDecimal(word.substr(0, dash), from) &&
                      (dash == std::string_view::npos ? (to = from, true)
                                                      : parseDecimal(word.substr(dash + 1), to));
      // With from at least 1, to at most 100 and from not above to, both ends are in range; "9-4"
      // fails the last test.
      if (!ok || from < 1 || to > kSlotsPerList || to < from) {
        error = {line.number, "\"" + std::string(word) +
                                  "\" is not a number 1..100 or an ascending range such as 4-9"};
        return false;
      }
      for (int n = from; n <= to; ++n) menu.blanks.push_back(n);
    }
    return true;
  }

  // Puts the items in their slots, then gives the remaining slots, from 1 upwards, the next unused
  // number each.
  bool fill(const std::vector<int>& path, const Menu& menu, SessionState& st, SourceError& error) {
    std::array<const ParsedItem*, kSlotsPerList + 1> bySlot{};
    std::set<int> used;
    for (const auto& parsed : menu.items) {
      // The default slot is settled here, so "item 3" with "slot 5" clashes with an "item 5" that
      // has no slot line.
      const int slot = parsed.slot != 0 ? parsed.slot : parsed.item.number;
      if (bySlot[slot] != nullptr) {
        error = {parsed.line, "item " + std::to_string(parsed.item.number) + " and item " +
                                  std::to_string(bySlot[slot]->item.number) + " (line " +
                                  std::to_string(bySlot[slot]->line) + ") both sit in slot " +
                                  std::to_string(slot) + " of " + menuName(path)};
        return false;
      }
      bySlot[slot] = &parsed;
      used.insert(parsed.item.number);
    }
    // With item 5 in slot 2 as the only item, the free numbers are 1 to 4 and 6 to 100: slot 1
    // gets 1, slot 3 gets 2, slot 5 gets 4 and slot 6 gets 6.
    std::vector<int> free;
    for (int n = 1; n <= kSlotsPerList; ++n)
      if (used.count(n) == 0) free.push_back(n);
    if (menu.blanksLine != 0 && !checkBlanks(path, menu, used, free, error)) return false;
    const std::vector<int>& numbers = menu.blanksLine != 0 ? menu.blanks : free;
    // The index cannot run past the end: item numbers and slots are both unique by now, so there
    // are as many free numbers as empty slots, and checkBlanks holds a given list to that same
    // count.
    std::size_t next = 0;
    for (int i = 1; i <= kSlotsPerList; ++i) {
      if (bySlot[i] != nullptr)
        st.item(i) = bySlot[i]->item;
      else
        blankItem(st, i, numbers[next++]);
    }
    return true;
  }

  // The numbers are already within 1 to 100. If none is used or repeated and the count equals that
  // of the free numbers, they must be exactly the free numbers, so no comparison one by one is
  // needed.
  bool checkBlanks(const std::vector<int>& path, const Menu& menu, const std::set<int>& used,
                   const std::vector<int>& free, SourceError& error) {
    std::set<int> seen;
    for (int n : menu.blanks) {
      if (used.count(n) > 0 || !seen.insert(n).second) {
        error = {menu.blanksLine,
                 "number " + std::to_string(n) +
                     (used.count(n) > 0 ? " belongs to an item" : " is given twice") +
                     "; blanks lists each number no item of " + menuName(path) + " has, once"};
        return false;
      }
    }
    if (menu.blanks.size() != free.size()) {
      error = {menu.blanksLine, "blanks gives " + std::to_string(menu.blanks.size()) +
                                    " numbers, but " + menuName(path) + " has " +
                                    std::to_string(free.size()) + " slots without an item"};
      return false;
    }
    return true;
  }

  // A menu is opened from its parent's item of that number when that item is a sub-menu item.
  // A tree may hold others (an item given a command after its sub-menu was made): they are
  // built as they stand, but named.
  void warnIfUnreachable(const std::vector<int>& path, const Menu& menu) {
    if (path.empty()) return;
    // For menu 1.3 the parent is menu 1 and n is 3. Only this one step is looked at; a menu 1 that
    // cannot be opened gets a warning of its own.
    const std::vector<int> parentPath(path.begin(), path.end() - 1);
    const int n = path.back();
    const auto parent = menus_.find(parentPath);
    std::string why;
    if (parent == menus_.end()) {
      why = menuName(parentPath) + " has no list";
    } else {
      // The search goes by item number, not by slot, since the number names the sub-menu's
      // directory.
      const auto it = std::find_if(parent->second.items.begin(), parent->second.items.end(),
                                   [n](const ParsedItem& p) { return p.item.number == n; });
      if (it == parent->second.items.end())
        why = menuName(parentPath) + " has no item " + std::to_string(n);
      else if (isProgramItem(it->item))
        why = "item " + std::to_string(n) + " of " + menuName(parentPath) + " runs a command";
      else if (it->item.description.isBlank())
        why = "item " + std::to_string(n) + " of " + menuName(parentPath) + " has no description";
    }
    if (!why.empty())
      warnings_.push_back({menu.line, menuName(path) + " cannot be opened in Tavorin: " + why});
  }

  SourceWarnings& warnings_;
  std::map<std::vector<int>, Menu> menus_;
  // Null until the first menu, item or blanks line; points into menus_.
  Menu* current_ = nullptr;
  std::vector<int> currentPath_;
  // Points into current_->items, so it is good only until the next item is added there.
  ParsedItem* item_ = nullptr;
  int topMenuLine_ = 0;  // the line of a "menu" line without a path
};

// A bare blank would be trimmed away on reading and leave the flag line without its one character.
std::string flagText(char c) {
  return c == ' ' ? "\\x20" : encodeText(std::string_view(&c, 1));
}

// "4 7-20 3": runs of consecutive numbers as ranges.
std::string rangesText(const std::vector<int>& numbers) {
  std::string out;
  // i is the start of a run and j its last number; the next run begins at j + 1. Only ascending
  // steps of one join, so 3 2 1 stays three words.
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    out += (out.empty() ? "" : " ") + std::to_string(numbers[i]);
    if (j > i) out += "-" + std::to_string(numbers[j]);
    i = j + 1;
  }
  return out;
}

// The item line must come first, as the parser gives the lines after it to that item. What equals
// the parser's default is left out.
void dumpItem(const Item& item, int slot, const std::string& file, std::string& out,
              DumpNotes& notes) {
  const std::string where = file + " line " + std::to_string(slot);
  out += "item " + std::to_string(item.number);
  const std::string description =
      dumpText(item.description.view(), where + " (description)", notes, true);
  out += (description.empty() ? "" : " " + description) + "\n";
  if (slot != item.number) out += "  slot " + std::to_string(slot) + "\n";
  if (!item.command.isBlank())
    out += "  command " + dumpText(item.command.view(), where + " (command)", notes, true) + "\n";
  const struct {
    const char* name;
    char value;
  } flags[] = {
      {"parameters", item.parameters}, {"pause", item.pause}, {"batch-file", item.batchFile}};
  for (const auto& f : flags) {
    if (f.value == 'N') continue;
    char value = f.value;
    // dumpText is called for the note it adds and its result is dropped; the flag itself is then
    // written as a blank.
    if (isForbiddenTextByte(value)) {
      dumpText(std::string_view(&value, 1), where + " (" + f.name + ")", notes);
      value = ' ';
    }
    out += std::string("  ") + f.name + " " + flagText(value) + "\n";
  }
  if (!item.reserved.isBlank())
    out += "  reserved " +
           dumpText(item.reserved.view(), where + " (reserved field)", notes, true) + "\n";
}

std::string listFileName(const std::vector<int>& path) {
  return path.empty() ? "LIST.TV" : menuDirectory(path) + "/LIST.TV";
}

}  // namespace

// The path {1, 3} gives "001/003". The top menu gives an empty text, which callers test for so as
// not to add a stray slash.
std::string menuDirectory(const std::vector<int>& path) {
  std::string dir;
  for (int n : path) dir += (dir.empty() ? "" : "/") + std::string(subMenuDirName(n).view());
  return dir;
}

// Stops at the first error, by which time warnings may already hold entries from earlier lines;
// out is not touched before finish.
bool parseMenuSource(std::string_view file, std::vector<MenuFile>& out, SourceError& error,
                     SourceWarnings& warnings) {
  MenuParser parser(warnings);
  for (const auto& line : splitLines(file))
    if (!parser.line(line, error)) return false;
  return parser.finish(out, error);
}

std::string dumpMenuSource(const std::vector<MenuFile>& menus, DumpNotes& notes) {
  std::string out =
      "# A Tavorin menu tree; build it with: tavorin-data build-menu THIS-FILE DIR\n"
      "# menu PATH: the LIST.TV in directory PATH (1.3 is 001/003); item N TEXT: item number N,\n"
      "# in slot N unless a slot line follows; the other slots are blank. See tavorin(5).\n";
  for (const auto& menu : menus) {
    const std::string file = listFileName(menu.path);
    auto st = std::make_unique<SessionState>();
    decodeList(menu.bytes, *st);
    out += "\nmenu" + (menu.path.empty() ? "" : " " + pathText(menu.path)) + "\n";
    std::vector<int> blankNumbers;
    for (int i = 1; i <= kSlotsPerList; ++i) {
      const Item& item = st->item(i);
      if (isBlankItem(item))
        blankNumbers.push_back(item.number);
      else
        dumpItem(item, i, file, out, notes);
    }
    // Ascending numbers need no line, because fill deals the free numbers out in that order. If
    // only the blank items 4 and 5 have changed places in an empty menu, the line reads "blanks
    // 1-3 5 4 6-100".
    if (!std::is_sorted(blankNumbers.begin(), blankNumbers.end()))
      out += "blanks " + rangesText(blankNumbers) + "\n";
    const std::string why = explainListDifference(menu.bytes);
    if (!why.empty()) notes.push_back(file + ": " + why);
  }
  return out;
}

}  // namespace tavorin::data
