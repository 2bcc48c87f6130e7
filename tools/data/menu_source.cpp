// The readable form of a menu tree:
//   menu                 the top menu (also where items go before any menu line)
//   menu 1.3             the sub-menu of item 3 of the sub-menu of item 1
//   item N TEXT          item N (1..100) with its description
//   command TEXT         the item's command line
//   parameters Y|N       ask for parameters when launching (N when not given)
//   pause Y|N            pause after the command (N when not given)
// Item N sits in slot N with number N, so its sub-menu lives in directory NNN.
#include <map>
#include <memory>

#include "core/item_list.h"
#include "core/list_file.h"
#include "data_tool.h"

namespace tavorin::data {

namespace {

// A menu being built. line is kept for errors found only after the whole source is read, and used
// marks the item numbers given so far; it has one entry more than there are slots, so that an item
// number indexes it directly.
struct Menu {
  int line = 0;
  std::vector<int> path;
  std::unique_ptr<SessionState> st = std::make_unique<SessionState>();
  std::vector<bool> used = std::vector<bool>(SLOTS_PER_LIST + 1, false);
};

std::string pathText(const std::vector<int>& path) {
  std::string text;
  for (int n : path) text += (text.empty() ? "" : ".") + std::to_string(n);
  return text.empty() ? "the top menu" : "menu " + text;
}

// Reads "1.3" as {1, 3}. Empty text succeeds with an empty path, which stands for the top menu.
bool parsePath(std::string_view text, std::vector<int>& path) {
  path.clear();
  while (!text.empty()) {
    const std::size_t dot = text.find('.');
    int n = 0;
    if (!parseDecimal(text.substr(0, dot), n) || n < 1 || n > SLOTS_PER_LIST) return false;
    path.push_back(n);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
    // Without this test a trailing dot would end the loop quietly and "1." would pass as "1".
    if (text.empty()) return false;
  }
  return true;
}

// Collects the menus of a source by path. line() adds to the current menu and item, and finish()
// must follow the last line, since it checks the tree and makes the output.
class MenuParser {
 public:
  // Opens the top menu at once, so current_ is never null and items may come before any menu line.
  MenuParser() { open(0, {}); }

  bool line(const SourceLine& line, SourceError& error) {
    const std::string_view text = trimBlanks(line.text);
    std::string_view rest;
    if (text.empty() || text.front() == '#') return true;
    if (takeWord(text, "menu", rest)) return menu(line, rest, error);
    if (takeWord(text, "item", rest)) return item(line, rest, error);
    if (takeWord(text, "command", rest)) return command(line, rest, error);
    if (takeWord(text, "parameters", rest)) return flag(line, rest, &Item::parameters, error);
    if (takeWord(text, "pause", rest)) return flag(line, rest, &Item::pause, error);
    error = {line.number, "expected menu, item, command, parameters, pause or a # comment"};
    return false;
  }

  // Parents are checked only here, so a source may give "menu 1.3" before "menu 1". Checking the
  // direct parent of each menu is enough to tie it to the top, as that parent is checked in the
  // same way.
  bool finish(std::vector<MenuFile>& out, SourceError& error) {
    for (const auto& [path, menu] : menus_) {
      if (path.empty()) continue;
      const std::vector<int> parentPath(path.begin(), path.end() - 1);
      const auto parent = menus_.find(parentPath);
      const int n = path.back();
      if (parent == menus_.end() || !parent->second.used[n] ||
          isProgramItem(parent->second.st->item(n))) {
        error = {menu.line, pathText(path) + " needs item " + std::to_string(n) + " in " +
                                pathText(parentPath) + ", with a description and no command"};
        return false;
      }
    }
    out.clear();
    // The map sorts paths number by number with a shorter path first, so a menu comes before its
    // sub-menus: top, 1, 1.3, 2.
    for (const auto& [path, menu] : menus_) out.push_back({path, encodeList(*menu.st)});
    return true;
  }

 private:
  void open(int lineNumber, const std::vector<int>& path) {
    Menu& menu = menus_[path];
    menu.line = lineNumber;
    menu.path = path;
    current_ = &menu;
    // Forgets the item of the previous menu, so a command line right after a menu line is refused
    // instead of changing that item.
    item_ = nullptr;
  }

  bool menu(const SourceLine& line, std::string_view rest, SourceError& error) {
    std::vector<int> path;
    // The top menu takes one level itself, so a path must have fewer numbers than MAX_LEVELS.
    if (!parsePath(rest, path) || path.size() >= static_cast<std::size_t>(MAX_LEVELS)) {
      error = {line.number, "\"" + std::string(rest) +
                                "\" is not a menu path such as 1 or 1.3 (item numbers 1..100, "
                                "at most 9 deep)"};
      return false;
    }
    // The top menu is in the map from the start, so its presence there proves nothing;
    // topDeclared_ tells whether a menu line named it.
    if (path.empty() ? topDeclared_ : menus_.count(path) > 0) {
      error = {line.number, pathText(path) + " is given twice"};
      return false;
    }
    if (path.empty()) {
      topDeclared_ = true;
      // Goes back to the existing top menu, keeping the items it already has.
      current_ = &menus_[path];
      item_ = nullptr;
      return true;
    }
    open(line.number, path);
    return true;
  }

  bool item(const SourceLine& line, std::string_view rest, SourceError& error) {
    // For "3 Word processor" the number is what stands before the first blank, and the description
    // is the trimmed rest.
    const std::size_t space = rest.find(' ');
    int n = 0;
    if (!parseDecimal(rest.substr(0, space), n) || n < 1 || n > SLOTS_PER_LIST) {
      error = {line.number, "expected \"item N DESCRIPTION\" with N from 1 to 100"};
      return false;
    }
    if (current_->used[n]) {
      error = {line.number,
               "item " + std::to_string(n) + " is given twice in " + pathText(current_->path)};
      return false;
    }
    // The test for npos is needed because substr throws when its start lies beyond the end.
    const std::string_view description =
        space == std::string_view::npos ? "" : trimBlanks(rest.substr(space));
    if (description.empty()) {
      error = {line.number, "item " + std::to_string(n) + " has no description"};
      return false;
    }
    item_ = &current_->st->item(n);
    current_->used[n] = true;
    return toField(line, description, item_->description, "the description", error);
  }

  bool needItem(const SourceLine& line, SourceError& error) {
    if (item_) return true;
    error = {line.number, "this line belongs under an \"item N DESCRIPTION\" line"};
    return false;
  }

  bool command(const SourceLine& line, std::string_view rest, SourceError& error) {
    return needItem(line, error) && toField(line, rest, item_->command, "the command", error);
  }

  // Serves both Y/N settings; field selects the member of the current item to set.
  bool flag(const SourceLine& line, std::string_view rest, char Item::*field, SourceError& error) {
    if (!needItem(line, error)) return false;
    if (rest != "Y" && rest != "N" && rest != "y" && rest != "n") {
      error = {line.number, "expected Y or N"};
      return false;
    }
    // Clearing bit 20h makes the letter upper case: "y" (79h) becomes "Y" (59h), and "Y" stays as
    // it is.
    item_->*field = static_cast<char>(rest[0] & ~0x20);
    return true;
  }

  // Adding to a std::map does not move its entries, so current_ stays valid while more menus are
  // opened.
  std::map<std::vector<int>, Menu> menus_;
  Menu* current_ = nullptr;
  Item* item_ = nullptr;
  bool topDeclared_ = false;
};

}  // namespace

// Stops at the first bad line; out is changed only when the whole tree has passed.
bool parseMenuSource(std::string_view file, std::vector<MenuFile>& out, SourceError& error) {
  MenuParser parser;
  for (const auto& line : splitLines(file))
    if (!parser.line(line, error)) return false;
  return parser.finish(out, error);
}

}  // namespace tavorin::data
