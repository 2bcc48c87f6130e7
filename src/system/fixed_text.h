// Fixed-width, blank-padded byte fields and 1-based arrays.
//
// Every text of the system is a fixed number of bytes padded on the right with blanks and has no
// terminator. Positions are 1-based, as in the screens and file layouts that use them.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tavorin {

template <std::size_t W>
struct FixedText {
  static constexpr int kWidth = static_cast<int>(W);
  std::array<char, W> bytes;

  FixedText() { bytes.fill(' '); }
  FixedText(std::string_view s) { assign(s); }  // NOLINT: implicit from literals is the point

  // Copies s and pads with blanks; a longer s is cut at the width.
  void assign(std::string_view s) {
    const std::size_t n = s.size() < W ? s.size() : W;
    if (n > 0) std::memcpy(bytes.data(), s.data(), n);
    std::memset(bytes.data() + n, ' ', W - n);
  }
  void blank() { bytes.fill(' '); }
  // Every byte a space. Control characters are not blanks here; see lastNonBlank for that rule.
  bool isBlank() const {
    for (char c : bytes)
      if (c != ' ') return false;
    return true;
  }
  // 1-based access.
  char& at(int pos) {
    assert(pos >= 1 && pos <= kWidth);
    return bytes[pos - 1];
  }
  char at(int pos) const {
    assert(pos >= 1 && pos <= kWidth);
    return bytes[pos - 1];
  }
  char* data() { return bytes.data(); }
  const char* data() const { return bytes.data(); }
  std::string_view view() const { return {bytes.data(), W}; }
  // The text without its trailing spaces.
  std::string trimmed() const {
    std::size_t n = W;
    while (n > 0 && bytes[n - 1] == ' ') --n;
    return std::string(bytes.data(), n);
  }
  bool operator==(const FixedText&) const = default;
};

// A fixed array indexed 1..N, checked in debug builds.
template <typename T, std::size_t N>
struct OneBased {
  static constexpr int kSize = static_cast<int>(N);
  std::array<T, N> items{};

  T& operator[](int i) {
    assert(i >= 1 && i <= kSize);
    return items[static_cast<std::size_t>(i - 1)];
  }
  const T& operator[](int i) const {
    assert(i >= 1 && i <= kSize);
    return items[static_cast<std::size_t>(i - 1)];
  }
  static bool inRange(int i) { return i >= 1 && i <= kSize; }
  void fill(const T& v) { items.fill(v); }
  bool operator==(const OneBased&) const = default;
};

}  // namespace tavorin
