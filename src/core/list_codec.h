// LIST.TV's bytes. 100 lines of 172 characters + CR LF: number (columns 1-5, right-aligned),
// reserved (8), description (78), command (78), parameters, batchFile, pause. The clipboard files
// use the same item lines.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/session_state.h"
#include "system/os.h"

namespace tavorin {

inline constexpr int kItemLineLength = 172;
// The largest file of 100 item lines, and the margin a reader allows beyond it.
inline constexpr std::size_t kListFileMaxBytes =
    static_cast<std::size_t>(kSlotsPerList) * (kItemLineLength + 2) + kReadMargin;

// One item as a 172-character line (no line end).
std::string formatItemLine(const Item& item);
// Reads a line (shorter lines padded with blanks; blanks in the number count as zeros).
Item parseItemLine(std::string_view line);
// Takes the next line of a file of item lines off the front of bytes, without its line end (CR LF
// or LF). False at the end of the bytes or at a Ctrl-Z that starts a line, which ends the file.
bool takeItemLine(std::string_view& bytes, std::string_view& line);
// All 100 slots as file bytes.
// One item line and CR LF for each item, in order: LIST.TV's lines, and the clipboard files'.
std::string encodeItemLines(std::span<const Item> items);
std::string encodeList(const SessionState& st);
// Whether bytes are exactly what encodeList would give for the list.
bool isStoredForm(const SessionState& st, std::string_view bytes);
// decodeList for bytes that are exactly what encodeList writes, as every file the program saved
// is: true with the list filled from them. False for any other bytes (the list is then partly
// filled, and decodeList takes them).
bool decodeStoredList(std::string_view bytes, SessionState& st);
// Fills the 100 slots from file bytes, repairing short files and numbers that are not a
// permutation of 1..100 (see list_codec.cpp).
void decodeList(std::string_view bytes, SessionState& st);
// True when the bytes hold more item lines than a list has slots: past the 100th line there is
// more than blanks, line ends and an end-of-file mark. decodeList would drop those lines.
bool holdsMoreThanAList(std::string_view bytes);

}  // namespace tavorin
