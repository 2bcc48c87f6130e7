// A session for the fuzz targets that draw what they read: the in-memory screen, a fixed clock, no
// display, and keys from a list that ends in Esc forever (every window closes on Esc).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/platform.h"
#include "core/session.h"

namespace tavorin::fuzz {

class ListedKeys : public KeyInput {
 public:
  void set(std::vector<std::uint16_t> keys) {
    keys_ = std::move(keys);
    next_ = 0;
  }
  bool waitKey(int, std::uint16_t& keyWord) override {
    keyWord = next_ < keys_.size() ? keys_[next_++] : kEsc;
    return true;
  }
  void flushTypeAhead() override {}

  static constexpr std::uint16_t kEsc = 0x011B;

 private:
  std::vector<std::uint16_t> keys_;
  std::size_t next_ = 0;
};

class FixedClock : public Clock {
 public:
  TimeOfDay now() override { return {10, 0, 0, 0}; }
};

struct FuzzSession {
  explicit FuzzSession(const std::string& cwd = "/") : pf(keys, display, clock, Os(cwd)), s(pf) {}
  ListedKeys keys;
  FixedClock clock;
  NullDisplay display;
  Platform pf;
  Session s;
};

}  // namespace tavorin::fuzz
