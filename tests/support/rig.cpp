/*
 * Runs a session on scripted input inside a private temporary directory and reads the outcome back
 * from the screen cells. Queued steps leave ScriptedKeys through waitInput, which moves the fake
 * clock on its way to the next key or mouse report; waitKey is built on top of it. Rig ties the
 * parts together: it points the key script at its own clock, starts the session in the TempDir and
 * copies the built data files there when asked.
 */
#include "support/rig.h"

#include "support/file_bytes.h"

#include <fcntl.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavorin::test {

std::vector<Scripted> click(int col, int row) {
  return {press(col, row), release(col, row)};
}
Scripted press(int col, int row, MouseButton button, int mods) {
  return Scripted::pointer({MouseAction::Press, button, col, row, mods});
}
Scripted release(int col, int row) {
  return Scripted::pointer({MouseAction::Release, MouseButton::Left, col, row, 0});
}
Scripted wheel(int col, int row, bool up) {
  return Scripted::pointer(
      {up ? MouseAction::WheelUp : MouseAction::WheelDown, MouseButton::None, col, row, 0});
}
Scripted drag(int col, int row) {
  return Scripted::pointer({MouseAction::Drag, MouseButton::Left, col, row, 0});
}

void ScriptedKeys::typeText(std::string_view text) {
  type(typed(text));
}

bool ScriptedKeys::waitInput(int timeoutMs, InputEvent& input) {
  ++waits;
  for (;;) {
    // A used-up batch stays at the front until the next wait, so flushTypeAhead after its last key
    // drops that batch and not the one behind it.
    while (!batches_.empty() && pos_ >= batches_.front().size()) {
      batches_.pop_front();
      pos_ = 0;
    }
    if (batches_.empty()) {
      // A poll simply finds nothing; any other wait could never be answered, so it ends the test.
      if (timeoutMs == 0) return false;
      throw ScriptExhausted{};
    }
    const Scripted& step = batches_.front()[pos_++];
    // A clock step takes effect on the way to the next input and is not returned itself, so one
    // wait may use up several steps.
    if (step.kind == Scripted::Clock) {
      if (clock != nullptr) clock->time = step.time;
      continue;
    }
    input = step.kind == Scripted::Mouse ? InputEvent::mouse(step.mouse)
                                         : InputEvent::key(step.keyWord);
    return true;
  }
}

bool ScriptedKeys::waitKey(int timeoutMs, std::uint16_t& keyWord) {
  InputEvent input;
  do {
    if (!waitInput(timeoutMs, input)) return false;
  } while (input.isPointer);
  keyWord = input.keyWord;
  return true;
}

void ScriptedKeys::flushTypeAhead() {
  if (!batches_.empty()) {
    batches_.pop_front();
    pos_ = 0;
  }
}

bool ScriptedKeys::empty() const {
  if (batches_.empty()) return true;
  // A fully read last batch is popped only by a later wait or flush, so it has to count as empty
  // here.
  return batches_.size() == 1 && pos_ >= batches_.front().size();
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tavorin-test-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself, so tmpl holds the real name afterwards.
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::pcPath() const {
  std::string s = path_;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

void TempDir::write(const std::string& rel, std::string_view bytes) const {
  const auto p = std::filesystem::path(path_) / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& rel) const {
  return fileBytes(std::filesystem::path(path_) / rel);
}

bool TempDir::exists(const std::string& rel) const {
  return std::filesystem::exists(std::filesystem::path(path_) / rel);
}

void TempDir::mkdir(const std::string& rel) const {
  std::filesystem::create_directories(std::filesystem::path(path_) / rel);
}

void RowWatch::present(Screen& screen) {
  if (row < 1) return;
  std::string text;
  for (int c = 1; c <= kScreenCols; ++c) text += static_cast<char>(screen.cell(row, c).ch);
  // Only a change from the last text is kept: A, A, B, A is recorded as A, B, A.
  if (shown.empty() || shown.back() != text) shown.push_back(std::move(text));
}

namespace {
// The immutable flag of a file, through the file system's attribute ioctl.
bool setImmutable(const std::string& path, bool on) {
#ifndef __linux__
  (void)path;
  (void)on;
  return false;
#else
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  // The set call replaces the whole flag word, so the current flags are read first and a single
  // bit is changed.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
#endif
}
}  // namespace

ReadOnlyDir::ReadOnlyDir(std::string path) : path_(std::move(path)) {
  if (::geteuid() == 0) {
    immutable_ = ok_ = setImmutable(path_, true);
  } else {
    ok_ = ::chmod(path_.c_str(), 0555) == 0;
  }
}

// Declare this object after the TempDir that holds the directory: it is then destroyed first, and
// the removal finds the directory writable again.
ReadOnlyDir::~ReadOnlyDir() {
  if (!ok_) return;
  if (immutable_)
    setImmutable(path_, false);
  else
    ::chmod(path_.c_str(), 0755);
}

namespace {
std::string readBuilt(const char* name) {
  return fileBytes(std::string(TAVORIN_BUILD_DIR) + "/" + name);
}
}  // namespace

std::string defaultColorTv() {
  return readBuilt("color.tv");
}
std::string defaultHelpTv() {
  return readBuilt("help.tv");
}

Rig::Rig() : Rig(true) {}

Rig::Rig(bool withDefaultData) : pf(keys, display, clock, Os(dir.path())), s(pf) {
  s.st.startDir.assign(dir.pcPath());  // the session's menu tree is the temporary directory
  keys.clock = &clock;
  // The files are written once pf and s exist, so the session's constructor runs before they are
  // there.
  if (withDefaultData) {
    dir.write("color.tv", defaultColorTv());
    dir.write("help.tv", defaultHelpTv());
  }
}

std::string Rig::row(int r) const {
  return text(r, 1, kScreenCols);
}

std::string Rig::text(int r, int first, int last) const {
  std::string out;
  for (int c = first; c <= last; ++c) out += static_cast<char>(pf.screen.cell(r, c).ch);
  return out;
}

}  // namespace tavorin::test
