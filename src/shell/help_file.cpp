// Placeholder.
#include "shell/help_file.h"
namespace tavorin {
bool HelpFile::open(const Os&, std::string, std::string& reason) { reason = "not built"; return false; }
// The record is blanked before failing, so a caller that ignores the result holds no earlier text.
bool HelpFile::readRecord(const Os&, int, HelpRecord& out) const { out.blank(); return false; }
// Nothing is written; the caller gets a failed result built from code 5.
IoResult HelpFile::writeOptionsRecord(const Os&, const HelpRecord&) const { return IoResult::fail(5); }
bool encodeHelpFile(const HelpSource&, std::string&, std::string& reason) { reason = "not built"; return false; }
bool decodeHelpFile(std::string_view, HelpSource&, std::string& reason) { reason = "not built"; return false; }
}  // namespace tavorin
