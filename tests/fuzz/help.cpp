// help.tv readers. decodeHelpFile (the data tool's dump) turns any file it accepts into topics
// whose encoding reads back the same, and whose dump builds back to that encoding when the topic
// numbers can be written in a source. The program's own reader, openHelp and showHelp, reads the
// file from disk record by record; the bytes are written to a file in a directory of this run's
// own, and the first topics of its index are shown and scrolled through to both ends.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/help_file.h"
#include "data/data_tool.h"
#include "fuzz_check.h"
#include "fuzz_session.h"
#include "screens/help.h"

using namespace tavorin;

namespace {

// Where the program finds help.tv: a directory removed when the run ends.
class HelpDirectory {
 public:
  HelpDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavorin-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fuzz::fail("mkdtemp", __FILE__, __LINE__);
    dir_ = pattern;
    fd_ = ::open((dir_ + "/help.tv").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) fuzz::fail("cannot create help.tv", __FILE__, __LINE__);
  }
  ~HelpDirectory() {
    ::close(fd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& path() const { return dir_; }
  void write(std::string_view bytes) const {
    if (::ftruncate(fd_, 0) != 0 ||
        ::pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
      fuzz::fail("cannot write help.tv", __FILE__, __LINE__);
  }

 private:
  std::string dir_;
  int fd_ = -1;
};

bool writableInSource(const HelpSource& source) {
  std::set<std::int32_t> seen;
  for (const auto& topic : source.topics)
    if (topic.topic < 1 || topic.topic > 999'999'999 || !seen.insert(topic.topic).second)
      return false;
  return true;
}

void checkDecoder(std::string_view bytes) {
  HelpSource source;
  std::string reason, encoded;
  if (!decodeHelpFile(bytes, source, reason)) {
    FUZZ_CHECK(!reason.empty(), "a file was refused without a reason");
    return;
  }
  if (!writableInSource(source)) return;
  FUZZ_CHECK(encodeHelpFile(source, encoded, reason), "the topics of a help file do not encode");
  HelpSource again, parsed;
  FUZZ_CHECK(decodeHelpFile(encoded, again, reason), "an encoded help file is refused");
  std::string reencoded;
  FUZZ_CHECK(encodeHelpFile(again, reencoded, reason) && reencoded == encoded,
             "a help file read back from its encoding changed");
  data::SourceError error;
  FUZZ_CHECK(data::parseHelpSource(data::dumpHelpSource(source), parsed, error),
             "the data tool's dump of a help file does not build");
  FUZZ_CHECK(encodeHelpFile(parsed, reencoded, reason) && reencoded == encoded,
             "the dump builds a different help file");
}

// Moves through a topic in every way the window offers, then closes it: PgDn, End, Up, PgUp,
// Down, Home, Esc.
const std::vector<std::uint16_t> kBrowse = {0x5100, 0x4F00, 0x4800, 0x4900, 0x5000, 0x4700, 0x011B};

void checkProgramReader(std::string_view bytes) {
  static const HelpDirectory dir;
  static fuzz::FuzzSession f(dir.path());
  dir.write(bytes);
  f.s.st.stateDir.assign(pcFromPosix(dir.path()) + "\\");
  if (!openHelp(f.s)) {
    FUZZ_CHECK(!f.pf.fatalMessage.empty(), "help.tv refused without a reason");
    f.pf.fatalMessage.clear();
    return;
  }
  HelpRecord options;
  f.s.help.readRecord(f.pf.os, 1, options);
  const auto& index = f.s.help.index();
  for (int k = 1; k <= 2; ++k) {
    f.keys.set(kBrowse);
    showHelp(f.s, index[k].topic == 0 ? 101 : index[k].topic, 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  checkDecoder(bytes);
  checkProgramReader(bytes);
  return 0;
}
