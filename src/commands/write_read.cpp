// WRITE and READ. The clipboard is cut.tv in the start directory and clipboardCount, the number of
// items written to it, which the session state carries across runs.
#include "commands/write_read.h"

#include "commands/list_dialog.h"
#include "commands/room_at_end.h"
#include "core/item_list.h"
#include "screens/list_view.h"
#include "screens/list_window.h"
#include "screens/pointing.h"
#include "system/text_utils.h"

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
    showErrorWait(s,
                  lineNamingPath("Cannot write ", s.pf.os.toPosix(clipboardFile(s, Clipboard::Cut)),
                                 ": " + r.reason() + ". Clipboard unchanged.", " Press a key."));
}

// Inserts the clipboard at target, as much of it as fits.
void readAtTarget(Session& s) {
  const Room room = roomAtTarget(s, s.st.clipboardCount);
  if (room.fits > 0) {
    const Result r = insertFromCut(s, room.fits);
    if (!r.ok) {
      showErrorWait(s,
                    r.lineAbout("Cannot read ", s.pf.os.toPosix(clipboardFile(s, Clipboard::Cut)),
                                ". Nothing was read.", " Press a key."));
      return;
    }
  }
  if (room.fits == room.wanted) return;
  drawListWindow(s, ListMode::Browse);
  tellRoom(s, room);
}

}  // namespace

CommandResult writeItems(Session& s) {
  if (markBlock(s, kWrite)) writeMarked(s);
  s.st.target = 0;
  return closeListCommand(s);
}

CommandResult readItems(Session& s) {
  s.caption(dialogRow(s), kRead.caption, slot::DialogCaption, slot::DialogRule);
  if (s.st.clipboardCount <= 0) {
    showMessageWait(s, kEmptyClipboardMessage);
    return closeWithoutChange(s);
  }
  if (!pointAt(s, kRead, ListMode::Point)) {
    drawListWindow(s, ListMode::Browse);
    return closeWithoutChange(s);
  }
  s.st.target = s.st.current;
  readAtTarget(s);
  return closeListCommand(s);
}

}  // namespace tavorin
