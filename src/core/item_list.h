// The item model: slot operations and the kinds of item, and the clipboard files the list-editing
// commands move items through.
#pragma once

#include <span>
#include <string>

#include "core/session.h"
#include "core/session_state.h"

namespace tavorin {

// top = 1, bottom = page size, current = 1.
void resetView(SessionState& st);
// The page holding slot: whole pages of pageSize slots from slot 1, the last one pinned to the
// end of a list of count slots.
void pageHolding(int slot, int pageSize, int count, int& top, int& bottom);
// The view level k had when it was left: its saved current, top and bottom slots.
void restoreView(SessionState& st, int k);
// After a list was read anew: the bar on the item numbered number where the list holds it (not
// empty), else on slot; the page top..bottom where it still shows the bar, else the page holding
// it.
void keepBarOn(SessionState& st, int number, int slot, int top, int bottom);
void blankItem(SessionState& st, int slot, int number);
void copySlot(SessionState& st, int from, int to);
// description and command blank and parameters not "Y".
bool isEmptyItem(const Item& item);
// The slot's item is empty.
bool isEmptySlot(const SessionState& st, int slot);
// command not blank, or parameters "Y".
bool isProgramItem(const Item& item);
bool isListEmpty(const SessionState& st);
// The number as three digits with leading zeros: 7 -> "007".
FixedText<3> subMenuDirName(int number);

// Slot operations. Each keeps the list at itemCount slots and its numbers a permutation of
// 1..itemCount: a slot that is dropped hands its number on to a slot that is made.

// savedNumbers[k] = number of slot from + k - 1, for k = 1 .. to - from + 1.
void saveNumbers(SessionState& st, int from, int to);
// Slots from..to become blank items numbered savedNumbers[1], savedNumbers[2], ...
void fillBlank(SessionState& st, int from, int to);
// Opens n blank slots at target: the items from target on move down, the last n slots are pushed
// off the end and their numbers go to the new slots. n is cut to the slots from target to the end
// of the list; the count opened is returned (0 for n <= 0).
int insertBlankSlots(SessionState& st, int n);
// Removes markFrom..markTo: the items after the block move up, and as many blank items as were
// removed fill the end of the list, carrying the removed items' numbers in block order.
void deleteBlock(SessionState& st);

// The two clipboard files in the state directory: cpy.tv, written by MOVE and COPY, and cut.tv,
// written by WRITE and read by READ.
enum class Clipboard { Copy, Cut };
// The file's PC path.
std::string clipboardFile(const Session& s, Clipboard which);
// Puts items into slots from.. (at most to - from + 1 of them; never beyond the list). Copy: the
// slots keep their numbers. Cut: slot i gets number savedNumbers[i - from + 1], and a slot that no
// item reaches becomes a blank item carrying that number.
void pasteItems(SessionState& st, Clipboard which, std::span<const Item> items, int from, int to);
// Writes slots markFrom..markTo to the file, crash-safe: a failed write leaves the old file.
Result writeClipboard(Session& s, Clipboard which);
// Reads at most to - from + 1 items of the file into slots from..to, as pasteItems does. A file
// that cannot be read changes no slot. The file is kept.
Result pasteClipboard(Session& s, Clipboard which, int from, int to);
// Opens n slots at target (as insertBlankSlots) and fills them from cut.tv. When cut.tv cannot be
// read nothing changes.
Result insertFromCut(Session& s, int n);

}  // namespace tavorin
