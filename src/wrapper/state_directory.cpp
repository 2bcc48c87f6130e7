/*
 * Works out the default place for a tree's state and prepares the directory finally chosen.
 * treeStateName and stateTreesDirectory only build text; makeStateDirectory goes to the file
 * system and refuses a directory at the first check that fails.
 */
#include "wrapper/state_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/launch_contract.h"
#include "system/directory_trust.h"
#include "wrapper/menu_dir.h"

namespace tavorin {

namespace {

// "%" must be escaped too, or a tree with a literal "%2F" in its name could share a name with one
// that has "/" there. Taking an unsigned char keeps bytes from 0x80 up, such as UTF-8 letters, out
// of the c <= ' ' test.
bool isEscaped(unsigned char c) {
  return c == '%' || c == '/' || c <= ' ' || c == 0x7F;
}

}  // namespace

std::string treeStateName(std::string_view canonicalPath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  name.reserve(canonicalPath.size() * 3);
  for (const char ch : canonicalPath) {
    const auto c = static_cast<unsigned char>(ch);
    if (!isEscaped(c)) {
      name += ch;
      continue;
    }
    name += '%';
    name += kHex[c >> 4];
    name += kHex[c & 0x0F];
  }
  return name;
}

std::string stateTreesDirectory(const char* xdgStateHome, const char* home) {
  // A relative XDG_STATE_HOME is passed over as if unset, so the result never depends on the
  // current directory through it.
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
    return std::string(xdgStateHome) + "/tavorin/trees";
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/state/tavorin/trees";
  return {};
}

Result makeStateDirectory(std::string& dir) {
  if (Result made = makePrivateDirectory(dir, "the state directory"); !made.ok) return made;
  if (dir.find('\\') != std::string::npos)
    return Result::failure("cannot use the state directory " + dir +
                           ": a directory name on its path holds a backslash");
  if (dir.size() >= kHandoverTextLimit)
    return Result::failure("cannot use the state directory " + dir + ": its path is too long");
  // Examined after the making step, so a directory that already existed is judged as well.
  const DirectoryTrust trust = examineDirectory(dir);
  if (!trust.trusted) return Result::failure(refusalText(dir, trust, "the state directory"));
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return Result::failure("cannot write in the state directory " + dir + ": " +
                           std::strerror(errno));
  return {};
}

}  // namespace tavorin
