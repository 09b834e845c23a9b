#include <iostream>
#include <optional>

#include "app/Program.h"
#include "level/LevelTool.h"

int main(int argc, char** argv) {
  // The level tools (--dump-levels FILE, --check-levels FILE) run alone and exit.
  if (const std::optional<int> toolExit = runLevelTool(argc, argv, std::cout, std::cerr)) return *toolExit;
  return app::runMain(argc, argv);
}
