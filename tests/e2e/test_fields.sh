#!/usr/bin/env bash
# Typing into forms as a terminal sends it: the item editor keeps what was typed through its help,
# its Ctrl-Down moves the list with the form, a bracketed paste longer than the command field keeps
# what fits and says so, and a character code page 437 has no place for is refused with a word, in
# a UTF-8 and in an ISO-8859-15 locale.
source "$(dirname "$0")/lib.sh" "$1"

menu="$E2E_TMP/menus"
cat >"$E2E_TMP/menu.txt" <<'MENU'
menu
item 1 Editor
  command vi
item 2 Notes
  command cat notes.txt
MENU
"$BUILD_DIR/tavorin-data" build-menu "$E2E_TMP/menu.txt" "$menu" >/dev/null

refused="Not taken: that character is not in the screen's character set (code page 437)."

start_in "$E2E_TMP" "$BUILD_DIR/tavorin" "$menu"
check "splash" wait_for "Press any key to continue"
send Space
check "top menu" wait_for "Notes"

# F1 in the item editor comes back with the typed description; Esc drops it.
send M-e Enter C-k
send -l "Mail"
send F1
check "the form's help" wait_for " Help ─"
send Escape
check "the typed description is back" wait_for " Mail"
check "the help is gone" wait_gone " Help ─"
send Escape
check "Esc drops it" wait_gone " Mail"

# Ctrl-Down: the preview row (3) and the command row (25) show the form's item.
send M-e Enter
check "the form on Editor" wait_for "Description:"
send C-Down
check "the form on Notes" wait_for " Notes"
check "the command row follows" wait_until row_equals 25 "N cat notes.txt"
check "the preview row follows" wait_until row_is 3 "Notes"
send Escape
check "form left" wait_gone "Description:"

# A paste of 140 characters into the 78-character command field: the first 78 and a message.
long=$(printf '%s' abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz \
  abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz abcdefghij)
tmx set-buffer -b long "$long"
at_command() { send M-e Home Enter Down C-k; }
at_command
check "the command field" wait_for "Command to run"
tmx paste-buffer -p -b long -t "$E2E_SESSION"
check "the paste cut, said" wait_for "62 pasted characters did not fit. A longer command goes in a batch file."
check "78 characters kept" row_is 22 "${long:0:78}"
send Enter
check "saved" wait_until row_equals 25 "N ${long:0:78}"

# The euro sign, a dash and a check mark are refused, in a field and in the list.
send M-e Home Enter C-k
check "the description field" wait_for "Description for the list"
send -l "a€b—c✓"
check "refused in a field" wait_for "$refused"
check "the rest typed" wait_for " abc"
send Escape
check "form left again" wait_gone "Description:"
send Escape
send -l "✓"
check "refused in the list" wait_for "$refused"
send Down
check "the list's hint back" wait_gone "$refused"
send M-q
check "ended" wait_exit
end_session

# In an ISO-8859-15 locale its euro sign (A4h) and OE (BCh) are refused too; its e acute is taken.
start_in "$E2E_TMP" env LANG=de_DE.ISO-8859-15 "$BUILD_DIR/tavorin" "$menu"
check "Latin-9: splash" wait_for "Press any key to continue"
send Space
check "Latin-9: top menu" wait_for "Notes"
send_hex a4
check "Latin-9: the euro sign refused" wait_for "$refused"
send Down
check "Latin-9: the hint back" wait_gone "$refused"
send_hex bc
check "Latin-9: OE refused" wait_for "$refused"
send M-e Home Enter C-k
check "Latin-9: the description field" wait_for "Description for the list"
send_hex e9 a4 78
check "Latin-9: refused in a field" wait_for "$refused"
send Enter
check "Latin-9: saved" wait_gone "Description:"
send M-q
check "Latin-9: ended" wait_exit
check "Latin-9: e acute and x stored, the euro sign not" \
  grep -q $'\x82x ' "$menu/LIST.TV"

finish
