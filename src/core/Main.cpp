// The program entry point (the terminal start-up comes with the platform layer).
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts(" Tavrino Version 4.00A");
    return 0;
  }
  return 0;
}
