// The colour editor reads color.tv whole when it opens and again when it saves. The save patches
// the bytes it finds then, changing only the attributes of the display kind in use, so that
// whatever else the file holds is written back exactly; it refuses when the colour entries have
// changed in between. The scheme in memory and the screen change only once the file is written.
// The file is the person's own in the state directory once there is one, else the tree's; a
// change is saved to the person's own, so that in a shared tree each person keeps their colours.
#include "commands/colour_editor.h"

#include <array>
#include <span>
#include <string>

#include "commands/attribute_step.h"
#include "core/color_file.h"
#include "core/color_patch.h"
#include "screens/field_editor.h"
#include "screens/frame.h"
#include "screens/help.h"
#include "screens/scroll_window.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr std::string_view kFileName = "color.tv";
constexpr int kHelpTopic = 1301;
constexpr int kPromptGroup = 15;  // the small list windows
constexpr int kPromptLine = 3;    // the colour editor's line of that group

constexpr int kSlotPrompt = slot::Prompt;
constexpr int kSlotRule = slot::DialogRule;
constexpr int kSlotCaption = slot::DialogCaption;
constexpr int kSlotLine = slot::DialogLabel;
constexpr int kSlotSelected = slot::Field;

// Columns of an entry's line: the two samples, then the name and blanks.
constexpr int kCurrentFirst = 2, kCurrentLast = 11;
constexpr int kDesiredFirst = 13, kDesiredLast = 22;
constexpr int kNameFirst = 24, kNameLast = 79;
constexpr std::string_view kCurrentLabel = "Current   ";
constexpr std::string_view kDesiredLabel = "Desired   ";

using NamePart = FixedText<kNameLast - kNameFirst + 1>;  // the 40-character name, 16 blanks

struct EditorEntry {
  int number = 0;  // the entry number k of the record
  NamePart name;
  std::uint8_t current = 0;  // in the file, for the display kind in use
  std::uint8_t desired = 0;
};

// True when line `line` of `group` lies before the first line of any other group: texts loaded
// from an older color.tv may end the group sooner.
bool groupHoldsLine(const SessionState& st, int group, int line) {
  const int first = st.promptGroup[group];
  if (first < 1) return false;
  const int wanted = first + line - 1;
  for (int j = 1; j <= kPromptGroups; ++j)
    if (st.promptGroup[j] > first && st.promptGroup[j] <= wanted) return false;
  return wanted <= kPromptLineCount;
}

const Line80& editorPrompt(const SessionState& st) {
  return st.prompt(kPromptGroup, groupHoldsLine(st, kPromptGroup, kPromptLine) ? kPromptLine : 1);
}

// "/home/ann/menus/color.tv <what>: <reason>." on the message row until a key is pressed, with
// the key hint when the line has room for it.
void showFileError(Session& s, const std::string& pcPath, std::string_view what,
                   std::string_view reason) {
  showErrorWait(s, lineNamingPath("", s.pf.os.toPosix(pcPath),
                                  " " + std::string(what) + ": " + std::string(reason) + ".",
                                  "  Press any key."));
}

std::uint8_t lowByte(std::int32_t attr) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(attr) & 0xFF);
}

// On the pointer map: a click on an entry selects it; on the selected entry, a click on its
// Desired sample steps the colour on (Right), on its Current sample back (Left), and on its name
// saves (Enter); the wheel moves the selection.
class ColourEditor : private ScrollWindowPainter, private PointerTarget {
 public:
  explicit ColourEditor(Session& s)
      : s_(s),
        path_(colorFileToRead(s)),
        savePath_(stateDirFile(s, kFileName)),
        headerRow_(windowHeaderRow(s.st)),
        bottomRow_(s.st.listBottomRow + 1),
        column_(schemeColumn(s.st.displayKind)) {
    w_.pageSize = bottomRow_ - headerRow_;
  }

  ColourEditEnd run() {
    const ColourEditEnd end = load() ? editLoop() : ColourEditEnd::NotOpened;
    s_.clear(headerRow_, bottomRow_);
    return end;
  }

 private:
  // False, with the reason shown, when the file cannot be used.
  bool load() {
    ColorSource source;
    if (!readSource(source, false)) return false;
    w_.count = static_cast<int>(source.entries.size());
    for (int e = 1; e <= w_.count; ++e) {
      const ColourEntryRecord& record = source.entries[static_cast<std::size_t>(e - 1)];
      EditorEntry& entry = entries_[e];
      entry.number = record.number;
      entry.name.assign(record.name.view());
      entry.current = entry.desired = lowByte(record.attr[column_ - 1]);
    }
    w_.home();
    return true;
  }

  // Reads and checks the whole file (the limits of the tables included); false, with the reason
  // shown, when it cannot be read or is damaged.
  bool readSource(ColorSource& source, bool saving) {
    const Result read = s_.pf.os.readFile(path_, bytes_, kColorFileMaxBytes);
    if (read.untrusted()) {
      showErrorWait(s_, read.lineAbout("", s_.pf.os.toPosix(path_), ""));
      return false;
    }
    if (!read.ok) {
      showFileError(s_, path_, saving ? "not saved" : "cannot be read", read.reason());
      return false;
    }
    if (const Result decoded = decodeColorFile(bytes_, source); !decoded.ok) {
      showFileError(s_, path_, saving ? "not saved, it is damaged" : "is damaged",
                    decoded.reason());
      return false;
    }
    return true;
  }

  // Saved after Enter saved the scheme, Cancelled after Esc.
  ColourEditEnd editLoop() {
    PointerScope onMap(s_.pf.pointer, *this, PointerLayer::Modal);
    redraw();
    for (;;) {
      const Event event = waitOnSelected();
      switch (event) {
        case Event::Left:
        case Event::Right:
          stepDesired(event == Event::Right ? +1 : -1);
          break;
        case Event::F1:
          showHelp(s_, kHelpTopic, ListMode::Browse);
          redraw();
          break;
        case Event::Enter:
          if (save()) return ColourEditEnd::Saved;
          redraw();  // the desired colours stay: Enter again or Esc
          break;
        case Event::Escape:
          return ColourEditEnd::Cancelled;
        default:
          if (w_.count > 0) scrollWindowKey(s_, w_, event, headerRow_, kSlotCaption, *this);
          break;
      }
    }
  }

  // The selected name as the active field until the next event. An empty window just waits.
  Event waitOnSelected() {
    s_.hideCursor();
    if (w_.count == 0) return s_.nextEvent();
    setFocus(s_.screen(), kCurrentFirst, rowOf(w_.sel));
    Line80 scratch(entries_[w_.sel].name.view());
    const Field name{.kind = FieldKind::Text,
                     .firstCol = kNameFirst,
                     .lastCol = kNameLast,
                     .row = rowOf(w_.sel),
                     .modeRow = headerRow_};
    return editField(s_, FieldAction::WaitKey, name, scratch.data()).event;
  }

  void stepDesired(int step) {
    if (w_.count == 0) return;
    EditorEntry& entry = entries_[w_.sel];
    entry.desired = stepAttribute(column_, entry.desired, step);
    writeSpan(s_.screen(), SpanMode::Text, kDesiredFirst, kDesiredLast, rowOf(w_.sel),
              kDesiredLabel, entry.desired);
  }

  // False, with the reason shown, when nothing was saved: the file, the scheme and the screen are
  // as they were. With no entries there is nothing to save or apply.
  bool save() {
    if (w_.count == 0) return true;
    ColorSource source;
    if (!readSource(source, true)) return false;
    if (!sameEntries(source)) {
      showFileError(s_, path_, "not saved", "its colour entries changed while the editor was open");
      return false;
    }
    std::string patched = bytes_;
    if (const Result r = patchColourAttributes(patched, column_, desiredAttributes()); !r.ok) {
      showFileError(s_, path_, "not saved", r.reason());
      return false;
    }
    // The bytes on disk already hold the desired attributes when nothing changed: the tree's file
    // then stays the one a person without colours of their own reads.
    if (patched != bytes_) {
      const Result written = s_.pf.os.writeFile(savePath_, patched);
      if (!written.ok) {
        showFileError(s_, savePath_, "not saved", written.reason());
        return false;
      }
      path_ = savePath_;
    }
    for (int e = 1; e <= w_.count; ++e)
      s_.st.colourScheme[entries_[e].number].attr[column_] = entries_[e].desired;
    drawFrame(s_, FrameMode::Recolour);
    return true;
  }

  bool sameEntries(const ColorSource& source) const {
    if (static_cast<int>(source.entries.size()) != w_.count) return false;
    for (int e = 1; e <= w_.count; ++e)
      if (source.entries[static_cast<std::size_t>(e - 1)].number != entries_[e].number)
        return false;
    return true;
  }

  std::span<const std::uint8_t> desiredAttributes() {
    for (int e = 1; e <= w_.count; ++e)
      desired_[static_cast<std::size_t>(e - 1)] = entries_[e].desired;
    return std::span<const std::uint8_t>(desired_.data(), static_cast<std::size_t>(w_.count));
  }

  int rowOf(int entry) const { return headerRow_ + 1 + (entry - w_.first); }

  bool onPointer(const MouseReport& m, KeyQueue& keys) override {
    const bool onSelected = w_.count > 0 && m.row == rowOf(w_.sel);
    const bool onCurrent = m.col >= kCurrentFirst && m.col <= kCurrentLast;
    const bool onDesired = m.col >= kDesiredFirst && m.col <= kDesiredLast;
    if (m.action == MouseAction::Press && onSelected && (onCurrent || onDesired)) {
      keys.push(onDesired ? key::Right : key::Left);
      samplePressed_ = true;
      return true;
    }
    if (samplePressed_ && m.action != MouseAction::Press) {
      if (m.action == MouseAction::Release) samplePressed_ = false;
      return true;
    }
    samplePressed_ = false;
    return window_.onPointer(m, keys);
  }

  void drawEntry(int e, bool selected) override {
    const int row = rowOf(e);
    const EditorEntry& entry = entries_[e];
    writeSpan(s_.screen(), SpanMode::Text, kCurrentFirst, kCurrentLast, row, kCurrentLabel,
              entry.current);
    writeSpan(s_.screen(), SpanMode::Text, kDesiredFirst, kDesiredLast, row, kDesiredLabel,
              entry.desired);
    s_.text(kNameFirst, kNameLast, row, entry.name.view(), selected ? kSlotSelected : kSlotLine);
  }

  void redraw() override {
    s_.clear(headerRow_, bottomRow_);
    s_.caption(headerRow_, " Color ", kSlotCaption, kSlotRule);
    drawScrollArrows(s_, w_, headerRow_, kSlotCaption);
    s_.text(1, kScreenCols, s_.st.messageRow, editorPrompt(s_.st).view(), kSlotPrompt);
    for (int e = w_.first; e <= w_.last; ++e) drawEntry(e, e == w_.sel);
  }

  Session& s_;
  std::string path_;      // the file read: the person's own, or the tree's
  std::string savePath_;  // the person's own
  int headerRow_;
  int bottomRow_;
  int column_;         // the attribute of an entry the display kind in use draws with, 1..3
  std::string bytes_;  // the file as last read
  OneBased<EditorEntry, kColourEntries> entries_;
  std::array<std::uint8_t, kColourEntries> desired_{};
  ScrollWindow w_;  // count is the number of entries, sel the selected one
  ScrollWindowPointer window_{w_, headerRow_, key::Enter};
  bool samplePressed_ = false;
};

}  // namespace

ColourEditEnd editColourScheme(Session& s) {
  return ColourEditor(s).run();
}

}  // namespace tavorin
