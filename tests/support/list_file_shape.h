// The shape every LIST.TV the program writes must have, checked on the bytes alone: 100 lines of
// 172 characters, each followed by CR LF, whose number fields are a permutation of 1..100, and no
// CR, LF, NUL or Ctrl-Z inside a line (the writers blank them: each would end or cut a line).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavorin::test {

// Empty when bytes have that shape; otherwise what is wrong.
inline std::string listFileFault(std::string_view bytes) {
  constexpr std::size_t kLine = 172, kLines = 100;
  if (bytes.size() != kLines * (kLine + 2))
    return std::to_string(bytes.size()) + " bytes, not 100 lines of 172 + CR LF";
  std::array<bool, kLines + 1> seen{};
  for (std::size_t i = 0; i < kLines; ++i) {
    const std::string_view line = bytes.substr(i * (kLine + 2), kLine + 2);
    const std::string where = "line " + std::to_string(i + 1);
    if (line.substr(kLine) != "\r\n") return where + " does not end in CR LF at column 173";
    if (line.substr(0, kLine).find_first_of(std::string_view("\r\n\0\x1A", 4)) !=
        std::string_view::npos)
      return where + " holds a CR, LF, NUL or Ctrl-Z before column 173";
    std::size_t number = 0, k = 0;
    while (k < 5 && line[k] == ' ') ++k;
    if (k == 5) return where + ": number field blank";
    for (; k < 5; ++k) {
      if (line[k] < '0' || line[k] > '9') return where + ": number field not right-aligned digits";
      number = number * 10 + static_cast<std::size_t>(line[k] - '0');
    }
    if (number < 1 || number > kLines) return where + ": number outside 1..100";
    if (seen[number]) return where + ": number " + std::to_string(number) + " repeated";
    seen[number] = true;
  }
  return {};
}

}  // namespace tavorin::test
