// rtrn.tv: the state carried from one run to the next, saved at a launch or QUIT and restored by
// the next start.
#pragma once

#include "core/session.h"
#include "core/state_codec.h"

namespace tavorin {

// Writes rtrn.tv in the state directory as a hand-over file (renamed into place, mode 0600, not
// waited for on the disk), replacing whatever is there. False when it could not be written; the
// user has been told on the message row, and rtrn.err tells the next start.
bool saveSession(Session& s);
// The same without a word to the user (the program's last moments: the terminal may be gone); a
// failure's line() is what the message row would say.
Result saveSessionQuietly(Session& s);
// Reads rtrn.tv, and deletes it when the program next waits for input, after the screen
// (Platform::beforeNextWait); true when a state was restored, false when there is none. A file
// that cannot be read (or is no regular file, or is larger than the state), or holds values
// outside their ranges, is renamed to rtrn.bad, the result is false, and s.thisRun.startNotice
// says so for start-up to show once the frame is drawn. So does a note of the last run that its
// state could not be saved (rtrn.err, removed at the same time as rtrn.tv).
bool restoreSession(Session& s);

}  // namespace tavorin
