// rtrn.tv in the state directory: the state written at every ending that keeps the list (a
// launch, QUIT, a hang-up or a termination request) and read back, once, by the next start. A
// file that cannot be used is set aside as rtrn.bad and the start is fresh. A save that fails
// leaves rtrn.err, the reason, so that the next start tells why it does not resume.
#include "core/state_file.h"

#include <cerrno>

#include "core/state_codec.h"
#include "system/text_utils.h"

namespace tavorin {

namespace {

constexpr std::string_view kStateFile = "rtrn.tv";
constexpr std::string_view kUnsavedNote = "rtrn.err";
constexpr std::size_t kNoteLimit = 256;

// Tells the next start that the state was not saved, and why. A note that cannot be written with
// its reason is tried once more without one: a full disk may still take an empty file.
void leaveUnsavedNote(Session& s, const Result& written) {
  const std::string note = stateDirFile(s, kUnsavedNote);
  if (!s.pf.os.writeFile(note, written.reason(), kHandoverFile).ok)
    s.pf.os.writeFile(note, "", kHandoverFile);
}

// The note's text up to its first byte that is not plain printable ASCII.
std::string noteText(const std::string& bytes) {
  std::size_t n = 0;
  while (n < bytes.size() && bytes[n] >= ' ' && bytes[n] <= '~') ++n;
  return bytes.substr(0, n);
}

// A note left by the last run's failed save is told at start-up (unless a worse problem is told
// already) and removed at the first wait.
void takeUnsavedNote(Session& s, bool resumed) {
  const std::string note = stateDirFile(s, kUnsavedNote);
  std::string bytes;
  const Result read = s.pf.os.readFile(note, bytes, kNoteLimit);
  if (!read.ok && read.error == ENOENT) return;
  s.pf.beforeNextWait.push_back([&s, note] { s.pf.os.removeFile(note); });
  if (!s.thisRun.startNotice.empty()) return;
  const std::string reason = read.ok ? noteText(bytes) : std::string();
  s.thisRun.startNotice = lineNamingPath(
      " ", s.pf.os.toPosix(stateDirFile(s, kStateFile)),
      " was not saved at the last end" + (reason.empty() ? "" : " (" + reason + ")") +
          (resumed ? "; an older state is resumed." : "; fresh start."));
}

// Moves an unusable rtrn.tv aside as rtrn.bad (replacing an older one) and tells the user at
// start-up; the frame is not drawn yet, so start-up shows it later. The file is renamed, never
// copied: it may be of any size.
void setAside(Session& s, const std::string& path, const std::string& what) {
  const bool moved = s.pf.os.renameFile(path, stateDirFile(s, "rtrn.bad")).ok;
  s.thisRun.startNotice =
      lineNamingPath(" ", s.pf.os.toPosix(path),
                     " " + what + (moved ? "; now rtrn.bad, fresh start." : "; fresh start."));
}

}  // namespace

Result saveSessionQuietly(Session& s) {
  const std::string path = stateDirFile(s, kStateFile);
  const Result written = s.pf.os.writeFile(path, encodeState(s.st), kHandoverFile);
  if (written.ok) return written;
  leaveUnsavedNote(s, written);
  // An old rtrn.tv that could not be removed at start-up (a read-only start directory) is what
  // the next start resumes.
  const char* next = s.pf.os.fileExists(path) ? " (the next start resumes an older state)"
                                              : " (the next start is fresh)";
  return Result::aboutFile(s.pf.os.toPosix(path), " not saved: " + written.reason() + next);
}

bool saveSession(Session& s) {
  const Result saved = saveSessionQuietly(s);
  if (!saved.ok) showErrorWait(s, saved.line());
  return saved.ok;
}

namespace {

bool readState(Session& s) {
  const std::string path = stateDirFile(s, kStateFile);
  std::string bytes;
  const Result read =
      s.pf.os.readFile(path, bytes, kStateFileLength + kReadMargin, &s.thisRun.stateSavedAt);
  if (!read.ok && read.error == ENOENT) return false;
  if (!read.ok) {
    setAside(s, path, "unreadable: " + read.reason());
    return false;
  }
  if (const Result decoded = decodeState(bytes, s.st); !decoded.ok) {
    setAside(s, path, "damaged: " + decoded.reason());
    return false;
  }
  // Removed when the program next waits, after the screen is out, which does not wait for it. A
  // file that cannot be deleted is replaced by the next save; the resumed run is not affected.
  s.pf.beforeNextWait.push_back([&s, path] { s.pf.os.removeFile(path); });
  return true;
}

}  // namespace

bool restoreSession(Session& s) {
  const bool found = readState(s);
  takeUnsavedNote(s, found);
  s.thisRun.stateRestored = found;
  return found;
}

}  // namespace tavorin
