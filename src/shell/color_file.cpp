// Placeholder.
#include "shell/color_file.h"
namespace tavorin {
std::string encodeColorFile(const ColorSource&) { return {}; }
// On false, loadColorFile copies the reason into fatalMessage and the fresh start ends there.
bool decodeColorFile(std::string_view, ColorSource&, std::string& reason) { reason = "not built"; return false; }
void applyColorSource(const ColorSource&, SessionState&) {}
}  // namespace tavorin
