// The single-line field editor every dialog takes its input through.
#pragma once

#include "core/session.h"

namespace tavorin {

enum FieldAction : int { FIELD_SHOW = 1, FIELD_EDIT = 2, FIELD_WAIT_KEY = 3 };
enum FieldKind : int { FIELD_INTEGER = 1, FIELD_TEXT = 2, FIELD_UPPER = 3, FIELD_YES_NO = 5 };

// Draws (and for FIELD_EDIT edits in place) text(1..W), W = lastCol - firstCol + 1, on row. event
// receives the event that ended the call (not written by FIELD_SHOW); intValue the number of an
// Integer field after Edit or WaitKey. The mode letter is drawn at column 79 of modeRow.
void editField(Session& s, int action, int kind, int firstCol, int lastCol, int row, char* text,
               int& intValue, Event& event, int modeRow);

}  // namespace tavorin
