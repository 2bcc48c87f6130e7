// rtrn.tv: a byte image of the saved fields of the state block, three records of 10,500 bytes.
// Record 1 holds the numbers, the view, the levels, the colours and the screen texts; records 2
// and 3 the descriptions and commands of the 100 slots. Bytes no field covers are zero.
//
// A file read back is checked before any of it is used: every value that later serves as a row,
// a slot or a table index must lie inside its table, so a damaged file is set aside (rtrn.bad)
// and the program starts afresh rather than draw or index outside its tables. Line breaks in the
// item texts and level titles are blanked as they are read.
#include "core/state_codec.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "console/screen.h"
#include "core/int32_field.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

// Offsets within record 1.
constexpr std::size_t kNumbers = 0;
// The offsets are the file format: moving one would make files already saved decode into the wrong
// fields. This one follows the 100 item numbers of four bytes each.
constexpr std::size_t kCurrent = 400;
constexpr std::size_t kTop = 404;
constexpr std::size_t kBottom = 408;
constexpr std::size_t kListBottomRow = 412;
constexpr std::size_t kMessageRow = 416;
constexpr std::size_t kClipboardCount = 420;
// The clipboard count ends at 424, so the four bytes before this field belong to nothing and stay
// zero.
constexpr std::size_t kMenuChoice = 428;
constexpr std::size_t kLevel = 432;
constexpr std::size_t kLaunched = 436;
constexpr std::size_t kInsertMode = 440;
constexpr std::size_t kReserved = 448;
// The reserved texts end at 448 + 100 * 8 = 1248, which leaves eight uncovered bytes before the
// colours.
constexpr std::size_t kColourScheme = 1256;
constexpr std::size_t kParameters = 1377;
constexpr std::size_t kBatchFile = 1477;
constexpr std::size_t kPause = 1577;
constexpr std::size_t kAttributeSlots = 1677;
// Ten bytes written as spaces that match no field of the state; decoding does not look at them.
constexpr std::size_t kBlanks = 1729;
constexpr std::size_t kBlankCount = 10;
constexpr std::size_t kMenuStartCols = 1739;
constexpr std::size_t kMenuEndCols = 1783;
// Ten records of 24 bytes end at 1827 + 240 = 2067, exactly where the start drive begins. A
// seventh value per level would overwrite it.
constexpr std::size_t kLevelRecords = 1827;
constexpr std::size_t kStartDrive = 2067;
constexpr std::size_t kLevelDir = 2069;
constexpr std::size_t kStartDir = 2099;
constexpr std::size_t kStateDir = 2163;
constexpr std::size_t kLevelTitle = 2227;
constexpr std::size_t kPromptLines = 3007;
constexpr std::size_t kMessageLines = 8607;
// The 20 message lines end at 8607 + 1600 = 10207, so 160 bytes lie unused before this table.
constexpr std::size_t kPromptGroup = 10367;
// Records 2 and 3.
constexpr std::size_t kDescriptions = kStateRecordLength;
// Descriptions and commands each take 100 * 78 = 7800 bytes at the start of their own record; the
// rest of the record stays zero.
constexpr std::size_t kCommands = 2 * kStateRecordLength;

constexpr std::size_t kLevelRecordSize = 6 * 4;

// Writes fields into a zero-filled image.
class ImageWriter {
 public:
  // Gives the string its full length at once, since the setters only overwrite bytes in place. The
  // string must outlive the writer and keep its size while fields are being written.
  explicit ImageWriter(std::string& out) : out_(out) { out_.assign(kStateFileLength, '\0'); }
  void i32(std::size_t offset, std::int32_t value) { putInt32(out_, offset, value); }
  // Nothing is checked here: the caller must keep offset + n within the image.
  void bytes(std::size_t offset, const char* data, std::size_t n) {
    std::memcpy(out_.data() + offset, data, n);
  }
  template <std::size_t W>
  void text(std::size_t offset, const FixedText<W>& t) {
    // The whole width is stored, padding included, with neither a length nor a terminator, so the
    // next field always starts at a fixed place.
    bytes(offset, t.data(), W);
  }
  void byte(std::size_t offset, std::uint8_t b) { out_[offset] = static_cast<char>(b); }

 private:
  std::string& out_;
};

// Reads fields from an image of the full length.
class ImageReader {
 public:
  explicit ImageReader(std::string_view in) : in_(in) {}
  // Relies on decodeState having checked the length of the image; the readers do no bounds check
  // of their own.
  std::int32_t i32(std::size_t offset) const { return getInt32(in_, offset); }
  template <std::size_t W>
  void text(std::size_t offset, FixedText<W>& t) const {
    std::memcpy(t.data(), in_.data() + offset, W);
  }
  char ch(std::size_t offset) const { return in_[offset]; }
  std::uint8_t byte(std::size_t offset) const { return static_cast<std::uint8_t>(in_[offset]); }

 private:
  // Only a view, so the bytes must stay alive as long as the reader is used.
  std::string_view in_;
};

// Items are stored by slot, not by number, and each field has a table of its own. Slot 3 (i = 2)
// has its number at 8, its reserved text at 464 and its description at 10500 + 156 = 10656.
// decodeItems must use the same offsets and strides.
void encodeItems(const SessionState& st, ImageWriter& w) {
  for (int k = 1; k <= kSlotsPerList; ++k) {
    const Item& item = st.items[k];
    const std::size_t i = static_cast<std::size_t>(k - 1);
    w.i32(kNumbers + 4 * i, item.number);
    w.text(kReserved + 8 * i, item.reserved);
    w.byte(kParameters + i, static_cast<std::uint8_t>(item.parameters));
    w.byte(kBatchFile + i, static_cast<std::uint8_t>(item.batchFile));
    w.byte(kPause + i, static_cast<std::uint8_t>(item.pause));
    w.text(kDescriptions + 78 * i, item.description);
    w.text(kCommands + 78 * i, item.command);
  }
}

void encodeLevels(const SessionState& st, ImageWriter& w) {
  for (int k = 1; k <= kMaxLevels; ++k) {
    const LevelRecord& lr = st.levels[k];
    const std::size_t base = kLevelRecords + kLevelRecordSize * static_cast<std::size_t>(k - 1);
    // The order of these six values is the order in the file and must match the pointer list in
    // decodeLevels. For level 2 the base is 1827 + 24 = 1851, so its itemCount goes to 1855.
    const std::int32_t values[6] = {lr.headerRow, lr.itemCount,   lr.savedCurrent,
                                    lr.savedTop,  lr.savedBottom, lr.openedNumber};
    for (std::size_t v = 0; v < 6; ++v) w.i32(base + 4 * v, values[v]);
    w.text(kLevelDir + 3 * static_cast<std::size_t>(k - 1), st.levelDir[k]);
    w.text(kLevelTitle + 78 * static_cast<std::size_t>(k - 1), st.levelTitle[k]);
  }
}

void encodeColours(const SessionState& st, ImageWriter& w) {
  // The three display kinds of an entry lie side by side: entry 2, kind 3 goes to 1256 + 3 + 2 =
  // 1261.
  for (int e = 1; e <= kColourEntries; ++e)
    for (int kind = 1; kind <= 3; ++kind)
      w.byte(
          kColourScheme + 3 * static_cast<std::size_t>(e - 1) + static_cast<std::size_t>(kind - 1),
          st.colourScheme[e].attr[kind]);
  for (int s = 1; s <= kAttributeSlotCount; ++s)
    w.byte(kAttributeSlots + static_cast<std::size_t>(s - 1), st.attributeSlot[s]);
}

void encodeTexts(const SessionState& st, ImageWriter& w) {
  for (int n = 1; n <= kMenuCommands; ++n) {
    w.i32(kMenuStartCols + 4 * static_cast<std::size_t>(n - 1), st.menuStartCols[n]);
    w.i32(kMenuEndCols + 4 * static_cast<std::size_t>(n - 1), st.menuEndCols[n]);
  }
  w.text(kStartDrive, st.startDrive);
  w.text(kStartDir, st.startDir);
  w.text(kStateDir, st.stateDir);
  for (int n = 1; n <= kPromptLineCount; ++n)
    w.text(kPromptLines + 80 * static_cast<std::size_t>(n - 1), st.promptLines[n]);
  for (int n = 1; n <= kMessageLineCount; ++n)
    w.text(kMessageLines + 80 * static_cast<std::size_t>(n - 1), st.messageLines[n]);
  for (int g = 1; g <= kPromptGroups; ++g)
    w.i32(kPromptGroup + 4 * static_cast<std::size_t>(g - 1), st.promptGroup[g]);
}

// Takes the values as they come; decodeState tests the numbers and blanks the line breaks
// afterwards, so the items are not fit for use before that.
void decodeItems(const ImageReader& r, SessionState& st) {
  for (int k = 1; k <= kSlotsPerList; ++k) {
    Item& item = st.items[k];
    const std::size_t i = static_cast<std::size_t>(k - 1);
    item.number = r.i32(kNumbers + 4 * i);
    r.text(kReserved + 8 * i, item.reserved);
    item.parameters = r.ch(kParameters + i);
    item.batchFile = r.ch(kBatchFile + i);
    item.pause = r.ch(kPause + i);
    r.text(kDescriptions + 78 * i, item.description);
    r.text(kCommands + 78 * i, item.command);
  }
}

void decodeLevels(const ImageReader& r, SessionState& st) {
  for (int k = 1; k <= kMaxLevels; ++k) {
    LevelRecord& lr = st.levels[k];
    const std::size_t base = kLevelRecords + kLevelRecordSize * static_cast<std::size_t>(k - 1);
    // Pointers to the fields in file order, so that the loop below can store each value straight
    // into the record.
    std::int32_t* fields[6] = {&lr.headerRow, &lr.itemCount,   &lr.savedCurrent,
                               &lr.savedTop,  &lr.savedBottom, &lr.openedNumber};
    for (std::size_t v = 0; v < 6; ++v) *fields[v] = r.i32(base + 4 * v);
    r.text(kLevelDir + 3 * static_cast<std::size_t>(k - 1), st.levelDir[k]);
    r.text(kLevelTitle + 78 * static_cast<std::size_t>(k - 1), st.levelTitle[k]);
  }
}

void decodeColours(const ImageReader& r, SessionState& st) {
  for (int e = 1; e <= kColourEntries; ++e)
    for (int kind = 1; kind <= 3; ++kind)
      st.colourScheme[e].attr[kind] = r.byte(kColourScheme + 3 * static_cast<std::size_t>(e - 1) +
                                             static_cast<std::size_t>(kind - 1));
  for (int s = 1; s <= kAttributeSlotCount; ++s)
    st.attributeSlot[s] = r.byte(kAttributeSlots + static_cast<std::size_t>(s - 1));
}

void decodeTexts(const ImageReader& r, SessionState& st) {
  for (int n = 1; n <= kMenuCommands; ++n) {
    st.menuStartCols[n] = r.i32(kMenuStartCols + 4 * static_cast<std::size_t>(n - 1));
    st.menuEndCols[n] = r.i32(kMenuEndCols + 4 * static_cast<std::size_t>(n - 1));
  }
  r.text(kStartDrive, st.startDrive);
  r.text(kStartDir, st.startDir);
  r.text(kStateDir, st.stateDir);
  for (int n = 1; n <= kPromptLineCount; ++n)
    r.text(kPromptLines + 80 * static_cast<std::size_t>(n - 1), st.promptLines[n]);
  for (int n = 1; n <= kMessageLineCount; ++n)
    r.text(kMessageLines + 80 * static_cast<std::size_t>(n - 1), st.messageLines[n]);
  for (int g = 1; g <= kPromptGroups; ++g)
    st.promptGroup[g] = r.i32(kPromptGroup + 4 * static_cast<std::size_t>(g - 1));
}

// The texts that reach LIST.TV (item fields) or become level titles hold no CR, LF, NUL or
// Ctrl-Z: any found in the image is read as a blank, so one item stays one line of its file.
void blankLineBreaks(SessionState& st) {
  // For the one-character flags, which the width-based helper used on the texts does not suit as
  // directly.
  auto blank = [](char& c) {
    if (isLineBreakingCode(c)) c = ' ';
  };
  for (int k = 1; k <= kSlotsPerList; ++k) {
    Item& item = st.items[k];
    blankLineBreakingCodes(item.reserved.data(), item.reserved.kWidth);
    blankLineBreakingCodes(item.description.data(), item.description.kWidth);
    blankLineBreakingCodes(item.command.data(), item.command.kWidth);
    blank(item.parameters);
    blank(item.batchFile);
    blank(item.pause);
  }
  for (int k = 1; k <= kMaxLevels; ++k)
    blankLineBreakingCodes(st.levelTitle[k].data(), st.levelTitle[k].kWidth);
}

// --- Checks of a decoded image ---

bool inRange(std::int32_t v, std::int32_t lo, std::int32_t hi) {
  return v >= lo && v <= hi;
}

// 1 <= top <= current <= bottom <= itemCount and a page of exactly pageSize rows.
bool viewIsValid(std::int32_t current, std::int32_t top, std::int32_t bottom, int pageSize) {
  // The first conditions hold top and bottom within 1..100 before the subtraction, so damaged
  // values cannot overflow it. With 18 rows, top 83 and bottom 100 pass; top 84 and bottom 100
  // make 17 rows and fail.
  return top >= 1 && top <= current && current <= bottom && bottom <= kSlotsPerList &&
         bottom - top + 1 == pageSize;
}

// A hundred numbers, all within 1..100 and none repeated, must use each number exactly once, so no
// second pass for missing ones is needed.
bool numbersArePermutation(const SessionState& st) {
  std::array<bool, kSlotsPerList + 1> seen{};
  for (int k = 1; k <= kSlotsPerList; ++k) {
    const std::int32_t n = st.items[k].number;
    // The range test has to come first, as the number is then used as an index into seen.
    if (!inRange(n, 1, kSlotsPerList) || seen[static_cast<std::size_t>(n)]) return false;
    seen[static_cast<std::size_t>(n)] = true;
  }
  return true;
}

bool isThreeDigits(const FixedText<3>& t) {
  // Blanks and path separators fail as well, so an accepted name is a single path component.
  for (char c : t.bytes)
    if (c < '0' || c > '9') return false;
  return true;
}

// The caller must have checked st.level first: it bounds the second loop, which also reads the
// entry at k + 1.
bool checkLevels(const SessionState& st, std::string& reason) {
  for (int k = 1; k <= kMaxLevels; ++k) {
    const LevelRecord& lr = st.levels[k];
    // Both values are fixed for each level, so all ten records are compared, including those below
    // the current level. Later page sizes and list bounds can then rely on them.
    if (lr.headerRow != 3 + k || lr.itemCount != kSlotsPerList) {
      reason = "level record " + std::to_string(k) + " altered";
      return false;
    }
  }
  // The levels above the current one: their views come back when a sub-menu is left, and their
  // directories are entered again at start-up.
  for (int k = 1; k < st.level; ++k) {
    const LevelRecord& lr = st.levels[k];
    // The page size depends on the level: level 2 has its header in row 5, so its saved view must
    // span 22 - 5 = 17 rows.
    if (!viewIsValid(lr.savedCurrent, lr.savedTop, lr.savedBottom,
                     st.listBottomRow - lr.headerRow)) {
      reason = "saved view of level " + std::to_string(k);
      return false;
    }
    // The name for level k + 1 is the directory entered from level k. Level 1 is the top menu, so
    // its own entry is not tested.
    if (!isThreeDigits(st.levelDir[k + 1])) {
      reason = "level " + std::to_string(k + 1) + " directory name";
      return false;
    }
  }
  return true;
}

bool checkTables(const SessionState& st, std::string& reason) {
  for (int g = 1; g <= kPromptGroups; ++g) {
    // Zero is allowed, as prompt() answers such a group with a blank line. Only the start of the
    // group is tested here; prompt() tests the line it works out from it.
    if (!inRange(st.promptGroup[g], 0, kPromptLineCount)) {
      reason = "prompt group " + std::to_string(g) + " out of range";
      return false;
    }
  }
  for (int n = 1; n <= kMenuCommands; ++n) {
    // The end is measured against the start, so a command may be one column wide but cannot end
    // before it begins.
    if (!inRange(st.menuStartCols[n], 1, kScreenCols) ||
        !inRange(st.menuEndCols[n], st.menuStartCols[n], kScreenCols)) {
      reason = "menu bar column " + std::to_string(n) + " off screen";
      return false;
    }
  }
  return true;
}

// The order matters: the screen rows and the level are settled before the checks that compute page
// sizes or index the level tables with them. The first failure ends the check and leaves its text
// in reason.
bool checkState(const SessionState& st, std::string& reason) {
  auto fail = [&reason](std::string why) {
    reason = std::move(why);
    return false;
  };
  // Page sizes are derived from listBottomRow, so only the standard layout is accepted: at level 1
  // it gives 22 - 4 = 18 rows.
  if (st.listBottomRow != 22 || st.messageRow != 24) return fail("screen rows altered");
  if (!inRange(st.level, 1, kMaxLevels))
    return fail("level " + std::to_string(st.level) + " outside 1..10");
  if (!checkLevels(st, reason)) return false;
  if (!viewIsValid(st.current, st.top, st.bottom, st.pageSize()))
    return fail("view outside the list");
  if (!numbersArePermutation(st)) return fail("numbers not 1..100 once");
  if (!inRange(st.menuChoice, 1, kMenuCommands)) return fail("menu choice outside 1..11");
  if (!inRange(st.launched, 0, 1) || !inRange(st.insertMode, 0, 1))
    return fail("flag neither 0 nor 1");
  if (!inRange(st.clipboardCount, 0, kSlotsPerList)) return fail("clipboard count out of range");
  return checkTables(st, reason);
}

}  // namespace

// Not every field is saved: the marks, the target, savedNumbers, displayKind and fileChannel are
// left out, and a later decode leaves them as they are in the receiving state. A field added here
// needs its counterpart in decodeState.
std::string encodeState(const SessionState& st) {
  std::string out;
  ImageWriter w(out);
  encodeItems(st, w);
  w.i32(kCurrent, st.current);
  w.i32(kTop, st.top);
  w.i32(kBottom, st.bottom);
  w.i32(kListBottomRow, st.listBottomRow);
  w.i32(kMessageRow, st.messageRow);
  w.i32(kClipboardCount, st.clipboardCount);
  w.i32(kMenuChoice, st.menuChoice);
  w.i32(kLevel, st.level);
  w.i32(kLaunched, st.launched);
  w.i32(kInsertMode, st.insertMode);
  encodeColours(st, w);
  // Spaces have to be written explicitly, because the writer starts from zero bytes.
  for (std::size_t i = 0; i < kBlankCount; ++i) w.byte(kBlanks + i, ' ');
  encodeLevels(st, w);
  encodeTexts(st, w);
  return out;
}

bool decodeState(std::string_view bytes, SessionState& st, std::string& reason) {
  // Both shorter and longer input is refused before a reader is made, which is what keeps every
  // fixed offset below inside the data.
  if (bytes.size() != static_cast<std::size_t>(kStateFileLength)) {
    reason = std::to_string(bytes.size()) + " bytes, not 31500";
    return false;
  }
  const ImageReader r(bytes);
  // Decoding goes into a copy, so a refused image leaves the caller's state untouched. Starting
  // from st rather than from a fresh state keeps the fields that the image does not hold.
  SessionState restored = st;
  decodeItems(r, restored);
  restored.current = r.i32(kCurrent);
  restored.top = r.i32(kTop);
  restored.bottom = r.i32(kBottom);
  restored.listBottomRow = r.i32(kListBottomRow);
  restored.messageRow = r.i32(kMessageRow);
  restored.clipboardCount = r.i32(kClipboardCount);
  restored.menuChoice = r.i32(kMenuChoice);
  restored.level = r.i32(kLevel);
  restored.launched = r.i32(kLaunched);
  restored.insertMode = r.i32(kInsertMode);
  decodeColours(r, restored);
  decodeLevels(r, restored);
  decodeTexts(r, restored);
  if (!checkState(restored, reason)) return false;
  // Blanking after the checks cannot undo them, as it changes only item texts, item flags and
  // level titles, none of which checkState looks at.
  blankLineBreaks(restored);
  st = restored;
  return true;
}

}  // namespace tavorin
