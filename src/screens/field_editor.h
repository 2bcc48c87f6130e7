// The single-line field editor every dialog takes its input through.
#pragma once

#include <optional>
#include <string_view>

#include "core/session.h"

namespace tavorin {

// Show draws the field at rest; Edit edits it until an ending key; WaitKey shows it as the active
// field until the next event, changing nothing.
enum class FieldAction { Show = 1, Edit = 2, WaitKey = 3 };
// What a field takes: digits read as a number, any text, text in capitals, Y or N.
enum class FieldKind { Integer = 1, Text = 2, Upper = 3, YesNo = 5 };

// A field: its kind and its place, columns firstCol..lastCol of row (W = lastCol - firstCol + 1
// characters, 1..80). The insert/overwrite letter is drawn at column 79 of modeRow.
struct Field {
  FieldKind kind = FieldKind::Text;
  int firstCol = 1, lastCol = 1;
  int row = 1;
  int modeRow = 1;
  // What the message row adds when a paste does not fit, such as where a longer text can go.
  std::string_view whenPasteCut = {};
};

// How an Edit or WaitKey call ended.
struct FieldEnd {
  // The event that ended the call; Escape for a field of no width; None after Show.
  Event event = Event::None;
  // The number an Integer field holds after Edit or WaitKey.
  std::optional<int> value;
};

// Draws (and for FieldAction::Edit edits in place) text(1..W) in the field's place. Typed keys
// act as the field's kind has them act, also in the last position; a paste is taken only as far
// as it fits without pushing out a character, and the message row says how much was not taken.
// A character code page 437 cannot hold is refused with a note on the message row.
FieldEnd editField(Session& s, FieldAction action, const Field& field, char* text);

// The note on the message row for a character typed or pasted that code page 437 cannot hold.
void noteCharacterRefused(Session& s);

}  // namespace tavorin
