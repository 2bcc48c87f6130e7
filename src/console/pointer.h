// The pointer map: how a mouse click becomes the keys it stands for. Each screen that waits for
// keys says what its rows mean by putting a PointerTarget on the map for as long as it is shown
// (PointerScope); a report is offered to the targets from the last one put on down, and the one
// that takes it queues key words (Up, Down, Enter, Esc, ...) that getEvent then hands out as if
// they had been typed. So the screens' own key handling stays the only logic there is.
//
// Rules every screen shares:
// - a right click is Esc; a report with Shift is never taken (the terminal's own selection);
// - a release or a drag goes to the target that took the press;
// - a press that no target takes is Esc when a dialog is open (a modal layer, or a dialog part
//   below which nothing took it), and nothing on the plain list;
// - the wheel goes to the first target that takes it and never cancels anything.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/mouse.h"

namespace tavorin {

// Key words waiting to be handed out by getEvent, oldest first.
class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 128;
  // Drops the key when the queue is full: no click stands for that many keys.
  void push(std::uint16_t keyWord);
  // count times the same key.
  void push(std::uint16_t keyWord, int count);
  bool take(std::uint16_t& keyWord);
  void clear() { head_ = size_ = 0; }

 private:
  std::array<std::uint16_t, kCapacity> keys_{};
  std::size_t head_ = 0, size_ = 0;
};

// A part of the screen that takes pointer reports.
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  // A press or wheel turn anywhere, or a release or drag of a press this target took. True when
  // the report falls on this target (the keys it stands for, if any, queued in keys).
  virtual bool onPointer(const MouseReport& report, KeyQueue& keys) = 0;
};

enum class PointerLayer : std::uint8_t {
  Passive,     // a press it does not take goes on down; one nobody takes is ignored
  DialogPart,  // part of a dialog (a field): a press nobody below takes either is Esc
  Modal,       // a dialog: a press it does not take is Esc, and nothing below sees it
};

class PointerMap {
 public:
  static constexpr int kMaxLayers = 12;

  void push(PointerTarget& target, PointerLayer kind);
  // Takes target off the map (and every layer put on after it, which a scope has already taken).
  void pop(PointerTarget& target);
  // Turns one report into keys.
  void translate(const MouseReport& report, KeyQueue& keys);

 private:
  void offerPress(const MouseReport& report, KeyQueue& keys);
  void offerWheel(const MouseReport& report, KeyQueue& keys);

  struct Layer {
    PointerTarget* target;
    PointerLayer kind;
  };
  std::array<Layer, kMaxLayers> layers_{};
  int depth_ = 0;
  PointerTarget* captured_ = nullptr;  // took the last press: its release and drags go there
};

// Puts a target on the map for the lifetime of the scope.
class PointerScope {
 public:
  PointerScope(PointerMap& map, PointerTarget& target, PointerLayer kind)
      : map_(map), target_(target) {
    map_.push(target_, kind);
  }
  ~PointerScope() { map_.pop(target_); }
  PointerScope(const PointerScope&) = delete;
  PointerScope& operator=(const PointerScope&) = delete;

 private:
  PointerMap& map_;
  PointerTarget& target_;
};

// Entries shown one per screen row, one of them selected and moved by a pair of keys: the list,
// the small scrolling windows. Entries and rows are 1-based.
struct EntryRows {
  int firstRow = 0, lastRow = 0;  // the rows of the window
  int firstEntry = 1;             // the entry on firstRow
  int lastEntry = 0;              // the last entry shown (less than firstEntry: none)
  int selected = 1;
  int count = 0;                        // entries in all
  std::uint16_t back = 0, forward = 0;  // the keys that select the entry before / after
  std::uint16_t activate = 0;           // a click on the selected entry; 0: none
  int wheelLines = 3;
};

// The clicks on such a window: a press on an entry selects it; a click (press and release) on the
// entry that was already selected activates it, so a double click selects and activates; a drag
// selects the entry under the pointer and, past the window's edges, the one beyond them; the
// wheel moves the selection wheelLines entries.
class EntryClicks {
 public:
  // True when the report falls on the window.
  bool handle(const MouseReport& report, const EntryRows& rows, KeyQueue& keys);

 private:
  bool armed_ = false;  // the press fell on the selected entry
};

// The keys that move a selection from entry `from` to entry `to`.
void queueSteps(KeyQueue& keys, int from, int to, std::uint16_t back, std::uint16_t forward);

}  // namespace tavorin
