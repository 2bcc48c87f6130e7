/*
 * Keeps the letters typed so far with the time of their last change, and looks for them in the
 * descriptions. The search keeps no state: its caller hands it the letters and a start slot.
 */
#include "screens/type_ahead.h"

#include "console/cp437.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

// Milliseconds from then to now on a clock that goes round at midnight.
std::int64_t elapsed(std::int64_t then, std::int64_t now) {
  // Past midnight the difference is negative: from 86,399,500 to 200 it is -86,399,300, and adding
  // a day gives 700.
  return ((now - then) % kDayMs + kDayMs) % kDayMs;
}

bool startsWith(const FixedText<78>& description, std::string_view letters) {
  const std::string_view shown = trimmedView(description);
  if (shown.size() < letters.size()) return false;
  for (std::size_t i = 0; i < letters.size(); ++i)
    if (cp437Capital(static_cast<std::uint8_t>(shown[i])) !=
        cp437Capital(static_cast<std::uint8_t>(letters[i])))
      return false;
  return true;
}

}  // namespace

bool TypeAhead::type(std::uint8_t c, std::int64_t nowMs) {
  const bool fresh = length_ == 0 || elapsed(lastMs_, nowMs) > kWindowMs;
  if (fresh) length_ = 0;
  lastMs_ = nowMs;
  // A letter beyond the 60th is dropped, yet its time still prolongs the search.
  if (length_ < kMaxLetters) letters_[length_++] = static_cast<char>(c);
  return fresh;
}

bool TypeAhead::erase(std::int64_t nowMs) {
  if (length_ == 0) return false;
  --length_;
  lastMs_ = nowMs;
  return true;
}

std::int64_t msOfDay(const TimeOfDay& t) {
  return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
}

int findSlotStartingWith(const SessionState& st, std::string_view letters, int from) {
  const int count = st.itemCount();
  if (letters.empty() || count < 1) return 0;
  for (int k = 0; k < count; ++k) {
    // Slots count from 1, so from must be at least 1; with 5 items, from 6 wraps to slot 1.
    const int slot = (from - 1 + k) % count + 1;
    if (startsWith(st.item(slot).description, letters)) return slot;
  }
  return 0;
}

}  // namespace tavorin
