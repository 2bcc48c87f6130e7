// Whether a command line can be started without a shell. A line that holds no shell syntax means
// the same to /bin/sh as its blank-separated words do to posix_spawnp (system/spawn.h): the first
// word names a program (found on PATH unless it holds a "/"), the others are its arguments.
// Starting it directly saves a shell's start. Anything else (quotes, expansions, redirections,
// several commands, a word the shell takes itself) goes through /bin/sh -c as before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavorin {

// The words of line when it can be run without a shell, else false (words then unspecified).
// pathIsSet: whether PATH is in the environment; a bare program name is left to the shell when it
// is not, as the shell's own default search path differs from the C library's.
bool directCommandWords(std::string_view line, bool pathIsSet, std::vector<std::string>& words);

}  // namespace tavorin
