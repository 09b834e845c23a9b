#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("yulox %s\n", YULOX_VERSION);
      return 0;
    }
  }
  std::fprintf(stderr, "yulox: the game is not assembled yet\n");
  return 1;
}
