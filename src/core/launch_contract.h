// The contract between the wrapper and each run of the menu program, both sides of it in one place:
//   - what the wrapper hands a menu run: MenuHandover, passed in the run's environment, one
//     variable a field (a descriptor or a number such as a process's, -1 when there is none; a
//     text, empty when there is none; or the tree's access, by its word);
//   - what the menu sends back: the identity of each launch script it writes ("DEVICE INODE
//     SIZE", one line each) through the script channel, a pipe the wrapper made, so that the
//     wrapper runs only that very file: no rename in the menu directory can put another in its
//     place.
// A new field of the handover is a member of MenuHandover and its entry in a table of fields in
// launch_contract.cpp (numbers, texts, accesses): both sides then pass it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/launch_report.h"
#include "core/tree_access.h"
#include "system/file_identity.h"

namespace tavorin {

inline constexpr std::size_t kHandoverTextLimit = 1024;

struct MenuHandover {
  // TAVORIN_LOCK_FD: the descriptor that holds the lock of the state directory, the person's
  // files (system/directory_lock.h): the menu directory's own for a tree the user changes.
  int lockFd = -1;
  // TAVORIN_SCRIPT_FD: the write end of the script channel.
  int scriptChannel = -1;
  // How the last launch's command ended, when the user has not seen it (no pause came after it):
  // TAVORIN_LAST_COMMAND, TAVORIN_LAST_STATUS and TAVORIN_LAST_NOTE.
  LaunchReport lastLaunch;
  // TAVORIN_WRAPPER_PID: the wrapper's process, whose end the menu watches for.
  int wrapperPid = -1;
  // TAVORIN_TREE_ACCESS: how this run may use the menu tree (core/tree_access.h); Own when not
  // told.
  TreeAccess access = TreeAccess::Own;
  // TAVORIN_RUN_STATE_DIR: the state directory, where the person's files for this tree lie
  // (rtrn.tv, rcmd.bat, cut.tv, cpy.tv, bookmark.tv, their own color.tv, the lock), as an absolute
  // POSIX path with no backslash in it; empty: the menu directory itself.
  std::string stateDir;
  bool operator==(const MenuHandover&) const = default;
};

// The wrapper's side: the NAME=value entries of the fields that are set (an access other than Own),
// for the run's environment.
std::vector<std::string> handoverEnvironment(const MenuHandover& handover);

// The menu's side: the handover as the environment gives it, the variables then removed so that
// nothing the run starts sees them. A value that is no number gives -1; so does a script channel
// that is not a pipe open for writing. An access word the menu does not know gives Locked: a run
// told something it does not understand changes nothing. A state directory that is not an
// absolute path without a backslash is taken as none, and the access as Locked. A text is taken up
// to kHandoverTextLimit bytes. The channel is made close-on-exec and non-blocking: a wrapper that
// does not read must not stop the menu.
MenuHandover takeMenuHandover();

// The menu's side: sends the identity of the launch script just written through the channel
// (nothing when it is -1).
void sendScriptIdentity(int channel, const FileIdentity& id);
// The wrapper's side, once the menu has ended: reads what the channel's read end holds (without
// waiting) and takes the identity of the last complete line that tells one; false when none does.
bool receiveScriptIdentity(int channel, FileIdentity& id);

}  // namespace tavorin
