// What the fuzz targets share: the libFuzzer entry point and a check that stops the run with the
// broken promise named, so that libFuzzer keeps the input that broke it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace tavorin::fuzz {

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
  std::abort();
}

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tavorin::fuzz

#define FUZZ_CHECK(condition, what) \
  ((condition) ? static_cast<void>(0) : ::tavorin::fuzz::fail(what, __FILE__, __LINE__))
