// Pointer reports: what the terminal says the mouse did, and the input that waits deliver (a key
// word or a pointer report). The program never acts on a report itself: the pointer map
// (pointer.h) turns each one into the key words it stands for on the screen shown.
#pragma once

#include <cstdint>

namespace tavorin {

enum class MouseAction : std::uint8_t {
  Press,
  Release,
  Drag,  // the pointer moved to another cell with a button held
  WheelUp,
  WheelDown,
};

enum class MouseButton : std::uint8_t { None, Left, Middle, Right };

// Modifier bits of a report.
inline constexpr int kMouseShift = 1;
inline constexpr int kMouseAlt = 2;
inline constexpr int kMouseCtrl = 4;

struct MouseReport {
  MouseAction action = MouseAction::Press;
  MouseButton button = MouseButton::None;
  int col = 0;  // 1-based terminal cell; may lie beyond the 80 x 25 screen
  int row = 0;
  int mods = 0;  // MOUSE_* bits
  bool operator==(const MouseReport&) const = default;
};

// What a wait for input delivers: a BIOS key word, or a pointer report.
struct InputEvent {
  bool isPointer = false;
  std::uint16_t keyWord = 0;  // when !isPointer
  MouseReport pointer;        // when isPointer
  static InputEvent key(std::uint16_t word) { return {false, word, {}}; }
  static InputEvent mouse(const MouseReport& report) { return {true, 0, report}; }
};

}  // namespace tavorin
