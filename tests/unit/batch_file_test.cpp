/*
 * Checks how a batch file is loaded and when a command counts as naming one. Each load case makes
 * its own go.bat in a fresh directory, loads it into a new buffer and compares the outcome and the
 * line count: a missing file yields two lines, a refused one leaves one.
 */
#include "core/batch_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/rig.h"

namespace tavorin {
namespace {

// The editor's load, through the function it calls: what it makes of each kind of file.
TEST(BatchFile, LoadTellsWhatItFound) {
  struct Case {
    const char* name;
    std::function<void(const test::TempDir&)> make;  // of go.bat
    BatchLoad outcome;
    int count;
  } cases[] = {
      {"missing", [](auto&) {}, BatchLoad::Created, 2},
      {"lines", [](auto& t) { t.write("go.bat", "a\r\nb\r\n"); }, BatchLoad::Loaded, 2},
      {"101 lines", [](auto& t) { t.write("go.bat", std::string(101, '\n')); }, BatchLoad::TooLarge,
       1},
      {"300 MB",
       [](auto& t) {
         t.write("go.bat", "");
         // Growing an empty file gives it a size of 314,572,800 bytes without writing them, so the
         // case stays quick.
         ASSERT_EQ(::truncate((t.path() + "/go.bat").c_str(), 300 << 20), 0);
       },
       BatchLoad::TooLarge, 1},
      {"FIFO", [](auto& t) { ASSERT_EQ(::mkfifo((t.path() + "/go.bat").c_str(), 0600), 0); },
       BatchLoad::Unreadable, 1},
      {"directory", [](auto& t) { t.mkdir("go.bat"); }, BatchLoad::Unreadable, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir t;
    c.make(t);
    BatchBuffer buf;
    Os os(t.path());
    // A plain open for reading blocks on a FIFO that has no writer, so a load that waited would
    // hang here.
    const BatchLoadResult r = loadBatchFile(os, "go.bat", buf);
    EXPECT_EQ(r.outcome, c.outcome) << r.io.reason();
    EXPECT_EQ(buf.count, c.count);
  }
}

// The extension counts in the first word alone, after leading blanks and in either case: echo
// x.bat names none.
TEST(BatchFile, OfferedWhenTheFirstWordNamesOne) {
  struct Case {
    const char* command;
    bool names;
  } cases[] = {{"go.bat", true},      {"  GO.BAT x", true}, {"run.BATCH", true},
               {"echo x.bat", false}, {"", false},          {"go", false}};
  for (const auto& c : cases)
    EXPECT_EQ(namesBatchFile(FixedText<78>(c.command)), c.names) << c.command;
}

}  // namespace
}  // namespace tavorin
