// WRITE and READ. The clipboard is cut.tv in the start directory and clipboardCount, the number of
// items written to it, which the session state carries across runs.
#include "commands/write_read.h"

#include "commands/list_dialog.h"
#include "commands/room_at_end.h"
#include "core/item_list.h"
#include "screens/list_view.h"
#include "screens/list_window.h"
#include "screens/pointing.h"

namespace tavorin {

namespace {

constexpr PointingDialog kWrite{" Write ", 7, 601};
constexpr PointingDialog kRead{" Read ", 8, 701};
constexpr int kEmptyClipboardMessage = 2;

// The file is replaced only by a complete new one, and the count follows the file: a failed write
// keeps the old clipboard whole.
void writeMarked(Session& s) {
  SessionState& st = s.st;
  const Result r = writeClipboard(s, Clipboard::Cut);
  if (r.ok)
    st.clipboardCount = st.markTo - st.markFrom + 1;
  else
    showErrorWait(s, "Cannot write cut.tv: " + r.reason() + ". Clipboard unchanged. Press a key.");
}

// Inserts the clipboard at target, as much of it as fits.
void readAtTarget(Session& s) {
  const Room room = roomAtTarget(s, s.st.clipboardCount);
  if (room.fits > 0) {
    const Result r = insertFromCut(s, room.fits);
    if (!r.ok) {
      showErrorWait(s, "Cannot read cut.tv: " + r.reason() + ". Nothing was read. Press a key.");
      return;
    }
  }
  if (room.fits == room.wanted) return;
  drawListWindow(s, 0);
  tellRoom(s, room);
}

}  // namespace

void writeItems(Session& s, int& result) {
  if (markBlock(s, kWrite)) writeMarked(s);
  s.st.target = 0;
  closeListCommand(s, result);
}

void readItems(Session& s, int& result) {
  s.caption(dialogRow(s), kRead.caption, slot::DialogCaption, slot::DialogRule);
  if (s.st.clipboardCount <= 0) {
    showMessageWait(s, kEmptyClipboardMessage);
    closeWithoutChange(s, result);
    return;
  }
  if (!pointAt(s, kRead, LIST_POINT)) {
    drawListWindow(s, 0);
    closeWithoutChange(s, result);
    return;
  }
  s.st.target = s.st.current;
  readAtTarget(s);
  closeListCommand(s, result);
}

}  // namespace tavorin
