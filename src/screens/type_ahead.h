// Type-ahead in the list: characters typed while browsing move the bar to the next item whose
// description starts with them. A character typed within a second of the one before adds to the
// letters; after a longer pause it starts them afresh. The letters show on the message row.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/session.h"

namespace tavorin {

class TypeAhead {
 public:
  static constexpr int kWindowMs = 1000;
  static constexpr int kMaxLetters = 60;

  // A printable character typed at nowMs (milliseconds of the day). True when it starts a new
  // search, which begins after the current item; false when it adds to the letters, whose search
  // begins at the current item.
  bool type(std::uint8_t c, std::int64_t nowMs);
  // Backspace: the last letter off; false when there were none.
  bool erase(std::int64_t nowMs);
  void clear() { length_ = 0; }
  bool active() const { return length_ > 0; }
  std::string_view letters() const { return {letters_, static_cast<std::size_t>(length_)}; }

 private:
  char letters_[kMaxLetters] = {};
  int length_ = 0;
  std::int64_t lastMs_ = 0;
};

// Milliseconds since midnight of a time of day.
std::int64_t msOfDay(const TimeOfDay& t);

// The first slot from `from` on, wrapping past the last one, whose description (from its first
// non-blank character) starts with letters in any case; 0 when there is none or letters is empty.
int findSlotStartingWith(const SessionState& st, std::string_view letters, int from);

}  // namespace tavorin
