// The single-line field editor every dialog takes its input through.
#pragma once

#include <optional>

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
};

// How an Edit or WaitKey call ended.
struct FieldEnd {
  // The event that ended the call; Escape for a field of no width; None after Show.
  Event event = Event::None;
  // The number an Integer field holds after Edit or WaitKey.
  std::optional<int> value;
};

// Draws (and for FieldAction::Edit edits in place) text(1..W) in the field's place.
FieldEnd editField(Session& s, FieldAction action, const Field& field, char* text);

}  // namespace tavorin
