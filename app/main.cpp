#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"
#include "level/LevelTool.h"

namespace {

/// The running executable's path, for finding the assets next to it.
std::string executablePath(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0) : self.string();
}

}  // namespace

int main(int argc, char** argv) {
  // The level tools (--dump-levels FILE, --check-levels FILE) run alone and exit.
  if (const std::optional<int> toolExit = runLevelTool(argc, argv, std::cout, std::cerr)) return *toolExit;

  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto parsed = app::parseOptions(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "yulox: %s\n", error->c_str());
    return 2;
  }
  const app::Options& options = std::get<app::Options>(parsed);
  if (options.help) {
    std::fputs(app::helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("yulox %s\n", YULOX_VERSION);
    return 0;
  }
  return app::runProgram(options, executablePath(argv[0]));
}
