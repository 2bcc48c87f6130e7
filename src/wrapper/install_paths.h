// Where the wrapper finds the menu program and the default data files: beside its own executable,
// then in the installed data and libexec directories relative to it (../share/tavorin and
// ../libexec/tavorin unless the build was configured otherwise). The build puts everything beside
// the wrapper; an installation spreads it over bin/, share/tavorin/ and libexec/tavorin/.
#pragma once

#include <string>
#include <vector>

namespace tavorin {

// The directory of the running program: as the system tells it (system/compat.h), else from argv0
// (a path, or a name looked up on PATH). Empty when it cannot be found.
std::string executableDirectory(const char* argv0);

// The directories searched, in order.
std::vector<std::string> installDirectories(const std::string& executableDir);

enum class InstalledKind { File, Program, Directory };

// The path of name in the first directory that holds it as that kind; empty when none does.
std::string findInstalled(const std::vector<std::string>& dirs, const std::string& name,
                          InstalledKind kind);

}  // namespace tavorin
