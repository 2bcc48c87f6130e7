// Terminal bytes to BIOS key words (scan code x 256 + character) and pointer reports.
//
// decodeKey is pure: for the bytes so far it answers a complete key, a mouse report (SGR 1006
// "CSI < b;x;y M/m", and the older "CSI M bxy" while mouse reporting is on), bytes that are not a
// key (to be dropped: an unknown sequence, a character outside code page 437, a paste marker), or
// "need more". KeyDecoder keeps the bytes between reads and takes the time from its caller, so that
// a lone Esc (no further byte within escTimeoutMs) and Alt+key (Esc followed at once by the key)
// are told apart deterministically.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/cp437.h"
#include "console/key_table.h"
#include "console/mouse.h"

namespace tavorin {

struct KeyDecoderOptions {
  std::uint8_t eraseChar = 0x7F;  // termios VERASE: this byte is Backspace, BS/DEL the other
  KeypadScheme keypad = KeypadScheme::Xterm;
  Charset charset = Charset::Utf8;  // what typed bytes from 80h up are
  int escTimeoutMs = 40;   // a sequence still incomplete this long after its last byte is complete
  int pasteIdleMs = 1000;  // a paste with no byte for this long has lost its end marker
  // Mouse reporting is on: "CSI M" is followed by three bytes of a report (terminals without the
  // SGR form). SGR reports are read either way.
  bool mouse = false;
};

enum class DecodeStatus : std::uint8_t { Key, NotKey, NeedMore, Mouse };
enum class PasteMarker : std::uint8_t { None, Begin, End };

struct DecodeResult {
  DecodeStatus status = DecodeStatus::NeedMore;
  std::size_t length = 0;     // bytes taken (Key and NotKey)
  std::uint16_t keyWord = 0;  // Key only
  PasteMarker marker = PasteMarker::None;
  MouseReport mouse{};  // Mouse only
};

// Decodes the first key of bytes (not empty). inPaste: the bytes are pasted text, which yields
// only typed characters. noMoreBytes: nothing more will arrive in time, so a prefix is taken as
// it stands (a lone ESC is Esc, ESC [ is Alt-[, a partial sequence is dropped).
DecodeResult decodeKey(std::span<const std::uint8_t> bytes, const KeyDecoderOptions& options,
                       bool inPaste, bool noMoreBytes);

class KeyDecoder {
 public:
  static constexpr std::size_t kCapacity = 4096;

  explicit KeyDecoder(const KeyDecoderOptions& options = {}) : options_(options) {}
  void setOptions(const KeyDecoderOptions& options) { options_ = options; }
  const KeyDecoderOptions& options() const { return options_; }

  // Takes as many bytes as there is room for (see room()); nowMs is a monotonic time.
  std::size_t feed(const std::uint8_t* data, std::size_t count, std::int64_t nowMs);
  // The next complete key or mouse report, if there is one by nowMs.
  bool next(std::int64_t nowMs, InputEvent& input);
  // The same for keys alone: mouse reports are dropped.
  bool next(std::int64_t nowMs, std::uint16_t& keyWord);
  // Milliseconds from nowMs until the bytes held resolve without further input; -1 when none are
  // held. Call after next() returned false.
  int msUntilTimeout(std::int64_t nowMs) const;
  // Whether the bytes held begin with a whole key or mouse report, one next() would hand over
  // without waiting for more bytes or for time to pass.
  bool keyReady() const;
  // Drops the bytes held. A paste in progress stays one: its remaining bytes are still text.
  void clear();

  std::size_t held() const { return tail_ - head_; }
  std::size_t room() const { return kCapacity - held(); }
  bool inPaste() const { return paste_; }

 private:
  std::span<const std::uint8_t> pending(std::size_t end) const {
    return {buffer_.data() + head_, end - head_};
  }
  bool timedOut(std::int64_t nowMs) const { return nowMs - lastInputMs_ >= options_.escTimeoutMs; }

  KeyDecoderOptions options_;
  std::array<std::uint8_t, kCapacity> buffer_{};
  std::size_t head_ = 0, tail_ = 0;
  std::size_t sealed_ = 0;  // bytes before this index timed out before more arrived
  std::int64_t lastInputMs_ = 0;
  bool paste_ = false;
};

}  // namespace tavorin
