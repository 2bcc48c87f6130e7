// help.tv readers. decodeHelpFile (the data tool's dump) turns any file it accepts into a text
// that builds the same file again, or names what it cannot carry, and what it builds reads back
// the same. The program's own reader, openHelp and showHelp, reads the
// file from disk record by record; the bytes are written to a file in a directory of this run's
// own, and the first topics of its index are shown and scrolled through to both ends.
#include <fcntl.h>
#include <unistd.h>

#include "core/help_file.h"
#include "datatool/data_tool.h"
#include "fuzz_check.h"
#include "fuzz_session.h"
#include "scratch_directory.h"
#include "screens/help.h"

using namespace tavorin;

namespace {

// help.tv in a directory of the run's own, rewritten in place for each input.
class HelpDirectory {
 public:
  HelpDirectory() {
    fd_ = ::open((dir_.path() + "/help.tv").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) fuzz::fail("cannot create help.tv", __FILE__, __LINE__);
  }
  ~HelpDirectory() { ::close(fd_); }
  const std::string& path() const { return dir_.path(); }
  void write(std::string_view bytes) const {
    if (::ftruncate(fd_, 0) != 0 ||
        ::pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
      fuzz::fail("cannot write help.tv", __FILE__, __LINE__);
  }

 private:
  fuzz::ScratchDirectory dir_;
  int fd_ = -1;
};

void checkDecoder(std::string_view bytes) {
  HelpSource source;
  std::string encoded, rebuilt;
  if (const Result decoded = decodeHelpFile(bytes, source); !decoded.ok) {
    FUZZ_CHECK(!decoded.text.empty(), "a file was refused without a reason");
    return;
  }
  data::DumpNotes notes;
  const std::string text = data::dumpHelpSource(bytes, source, notes);
  HelpSource parsed;
  data::SourceError error;
  data::SourceWarnings warnings;
  const bool ok = data::parseHelpSource(text, parsed, error, warnings);
  if (!ok) std::fprintf(stderr, "line %d: %s\n", error.line, error.text.c_str());
  FUZZ_CHECK(ok && encodeHelpFile(parsed, rebuilt).ok,
             "the data tool's dump of a help file does not build");
  FUZZ_CHECK(!notes.empty() || rebuilt == bytes,
             "the dump builds another help file and no note says why");
  HelpSource again;
  std::string reencoded;
  FUZZ_CHECK(decodeHelpFile(rebuilt, again).ok && encodeHelpFile(again, reencoded).ok &&
                 reencoded == rebuilt,
             "a built help file does not read back the same");
}

// Moves through a topic in every way the window offers, then closes it: PgDn, End, Up, PgUp,
// Down, Home, Esc.
const std::vector<std::uint16_t> kBrowse = {0x5100, 0x4F00, 0x4800, 0x4900, 0x5000, 0x4700, 0x011B};

void checkProgramReader(std::string_view bytes) {
  static const HelpDirectory dir;
  static fuzz::FuzzSession f(dir.path());
  dir.write(bytes);
  f.s.st.stateDir.assign(pcFromPosix(dir.path()) + "\\");
  if (const Result opened = openHelp(f.s); !opened.ok) {
    FUZZ_CHECK(!opened.text.empty(), "help.tv refused without a reason");
    return;
  }
  HelpRecord options;
  f.s.help.readRecord(f.pf.os, 1, options);
  const auto& index = f.s.help.index();
  for (int k = 1; k <= 2; ++k) {
    f.keys.set(kBrowse);
    showHelp(f.s, index[k].topic == 0 ? 101 : index[k].topic, ListMode::Browse);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  checkDecoder(bytes);
  checkProgramReader(bytes);
  return 0;
}
