/*
 * Turns mouse reports into queued key words. PointerMap keeps a stack of targets and offers a
 * press or wheel turn from the top down, then remembers the target that took the press so that its
 * release and drags go straight there. Targets append to a KeyQueue, a fixed ring from which keys
 * are taken oldest first. For windows of entries, EntryClicks works out how far the pointer is
 * from the selection and queues that many steps.
 */
#include "console/pointer.h"

#include <algorithm>

#include "console/key_words.h"

namespace tavorin {

void KeyQueue::push(std::uint16_t keyWord) {
  if (size_ == kCapacity) return;
  keys_[(head_ + size_) % kCapacity] = keyWord;
  ++size_;
}

void KeyQueue::push(std::uint16_t keyWord, int count) {
  for (int i = 0; i < count; ++i) push(keyWord);
}

bool KeyQueue::take(std::uint16_t& keyWord) {
  if (size_ == 0) return false;
  keyWord = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --size_;
  return true;
}

void PointerMap::push(PointerTarget& target, PointerLayer kind) {
  // Deeper nesting than the screens ever reach: the target simply takes no clicks.
  if (depth_ < kMaxLayers) layers_[depth_] = {&target, kind};
  ++depth_;
}

// Takes layers off from the top until target itself is gone. captured_ is dropped along with its
// layer, since a later release would otherwise call a target that may no longer exist.
void PointerMap::pop(PointerTarget& target) {
  while (depth_ > 0) {
    --depth_;
    if (depth_ >= kMaxLayers) continue;
    const PointerTarget* gone = layers_[depth_].target;
    if (gone == captured_) captured_ = nullptr;
    if (gone == &target) return;
  }
}

void PointerMap::offerPress(const MouseReport& report, KeyQueue& keys) {
  // Cleared first, so that a press nobody takes leaves its release and drags without a receiver.
  captured_ = nullptr;
  bool inDialog = false;
  for (int i = std::min(depth_, kMaxLayers) - 1; i >= 0; --i) {
    const Layer& layer = layers_[i];
    if (layer.target->onPointer(report, keys)) {
      captured_ = layer.target;
      return;
    }
    if (layer.kind == PointerLayer::Modal) {
      inDialog = true;
      break;
    }
    // The search goes on: a layer below may still take the press, and then no Esc is queued.
    if (layer.kind == PointerLayer::DialogPart) inDialog = true;
  }
  if (inDialog) keys.push(key::Esc);
}

void PointerMap::offerWheel(const MouseReport& report, KeyQueue& keys) {
  for (int i = std::min(depth_, kMaxLayers) - 1; i >= 0; --i) {
    if (layers_[i].target->onPointer(report, keys)) return;
    if (layers_[i].kind == PointerLayer::Modal) return;
  }
}

void PointerMap::translate(const MouseReport& report, KeyQueue& keys) {
  if (report.mods & kMouseShift) return;  // the terminal's selection, never the program's
  switch (report.action) {
    case MouseAction::Press:
      if (report.button == MouseButton::Right) {
        captured_ = nullptr;
        keys.push(key::Esc);
      } else if (report.button == MouseButton::Left) {
        offerPress(report, keys);
      }
      return;
    case MouseAction::Release:
    case MouseAction::Drag:
      if (report.button != MouseButton::Left && report.button != MouseButton::None) return;
      if (captured_ != nullptr) captured_->onPointer(report, keys);
      if (report.action == MouseAction::Release) captured_ = nullptr;
      return;
    case MouseAction::WheelUp:
    case MouseAction::WheelDown:
      offerWheel(report, keys);
      return;
  }
}

void queueSteps(KeyQueue& keys, int from, int to, std::uint16_t back, std::uint16_t forward) {
  if (to > from) keys.push(forward, to - from);
  if (to < from) keys.push(back, from - to);
}

bool EntryClicks::handle(const MouseReport& report, const EntryRows& rows, KeyQueue& keys) {
  const bool onRows = report.row >= rows.firstRow && report.row <= rows.lastRow;
  const bool onWindow = onRows && report.col >= 1 && report.col <= 80;
  const int entry = rows.firstEntry + (report.row - rows.firstRow);
  const bool onEntry = onWindow && entry <= rows.lastEntry;
  switch (report.action) {
    case MouseAction::Press:
      if (!onWindow) return false;
      // Compares with the selection as it was before the steps queued below: with entry 5
      // selected, a press on 7 queues two forward keys and does not arm; another press, once 7 is
      // selected, does.
      armed_ = onEntry && entry == rows.selected && rows.activate != 0;
      if (onEntry) queueSteps(keys, rows.selected, entry, rows.back, rows.forward);
      return true;
    case MouseAction::Drag: {
      // The inner max keeps the upper bound from falling below the lower one when no entry is
      // shown, as std::clamp requires.
      int to = std::clamp(entry, rows.firstEntry, std::max(rows.firstEntry, rows.lastEntry));
      if (report.row < rows.firstRow) to = std::max(1, rows.selected - 1);
      if (report.row > rows.lastRow) to = std::min(rows.count, rows.selected + 1);
      if (rows.lastEntry < rows.firstEntry) return true;
      if (to != rows.selected) armed_ = false;
      queueSteps(keys, rows.selected, to, rows.back, rows.forward);
      return true;
    }
    case MouseAction::Release:
      if (armed_ && onEntry && entry == rows.selected) keys.push(rows.activate);
      armed_ = false;
      return true;
    case MouseAction::WheelUp:
    case MouseAction::WheelDown: {
      if (!onRows) return false;
      const bool up = report.action == MouseAction::WheelUp;
      const int room = up ? rows.selected - 1 : rows.count - rows.selected;
      // Stops at the ends of the list: a turn up from entry 2 with wheelLines 3 queues one key.
      // The max covers an empty list, where the room below is negative.
      keys.push(up ? rows.back : rows.forward, std::min(rows.wheelLines, std::max(room, 0)));
      return true;
    }
  }
  return false;
}

}  // namespace tavorin
