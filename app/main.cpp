#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "level/LevelTool.h"

int main(int argc, char** argv) {
  // The level tools (--dump-levels FILE, --check-levels FILE) run alone and exit.
  if (const std::optional<int> toolExit = runLevelTool(argc, argv, std::cout, std::cerr)) return *toolExit;

  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("yulox %s\n", YULOX_VERSION);
      return 0;
    }
  }
  std::fprintf(stderr, "yulox: the game is not assembled yet\n");
  return 1;
}
