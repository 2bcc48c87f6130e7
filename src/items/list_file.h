// LIST.TV: the menu file of a directory. 100 lines of 172 characters + CR LF: number (columns 1-5,
// right-aligned), reserved (8), description (78), command (78), parameters, batchFile, pause.
#pragma once

#include <string>
#include <string_view>

#include "shell/session.h"

namespace tavorin {

inline constexpr int ITEM_LINE_LENGTH = 172;
inline constexpr int LOAD_OR_CREATE = 1;
inline constexpr int REOPEN = 2;

// One item as a 172-character line (no line end).
std::string formatItemLine(const Item& item);
// Reads a line (shorter lines padded with blanks; blanks in the number count as zeros).
Item parseItemLine(std::string_view line);
// All 100 slots as file bytes.
std::string encodeList(const SessionState& st);
// Fills the 100 slots from file bytes, repairing short files and numbers that are not a
// permutation of 1..100 (see list_file.cpp).
void decodeList(std::string_view bytes, SessionState& st);

// Mode 1: load LIST.TV of the current directory, or create a fresh list. Other modes: reopen (the
// items are already in memory). False when the file could not be read or created; the reason has
// then been shown to the user.
bool loadList(Session& s, int mode);
// Writes the list back crash-safe, or removes the file when every slot is empty. False when that
// failed; the old file is then intact and the user has been told.
bool saveList(Session& s);
// The same without a word to the user, for the program's last moments (the terminal may be gone).
bool saveListQuietly(Session& s);

}  // namespace tavorin
