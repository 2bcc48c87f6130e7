@echo off
rem The starter menu's text editor: the files named, in the first editor found
rem of $VISUAL, $EDITOR, the system's editor, sensible-editor, vi and nano.
for e in "$VISUAL" "$EDITOR" editor sensible-editor vi nano; do
  if [ -n "$e" ] && command -v "${e%% *}" >/dev/null; then exec $e "$@"; fi
done
echo "No text editor is installed. To get one, run as root (on Debian):"
echo "    apt install nano"
echo "or set EDITOR to the editor you use."
pause
