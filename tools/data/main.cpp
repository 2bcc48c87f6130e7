// Placeholder: writes empty outputs so the build runs.
#include <filesystem>
#include <fstream>
#include <string>
int main(int argc, char** argv) {
  if (argc < 4) return 2;
  std::string cmd = argv[1];
  std::filesystem::path out = argv[3];
  if (cmd == "build-menu") { std::filesystem::create_directories(out); out /= "LIST.TV"; }
  std::ofstream(out).flush();
  return 0;
}
