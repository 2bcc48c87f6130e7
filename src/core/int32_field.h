// The 32-bit little-endian integers inside the records of the binary data files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavorin {

inline void putInt32(std::string& bytes, std::size_t offset, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (std::size_t b = 0; b < 4; ++b) bytes[offset + b] = static_cast<char>((u >> (8 * b)) & 0xFF);
}

inline std::int32_t getInt32(std::string_view bytes, std::size_t offset) {
  std::uint32_t u = 0;
  for (std::size_t b = 0; b < 4; ++b)
    u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + b])) << (8 * b);
  return static_cast<std::int32_t>(u);
}

}  // namespace tavorin
