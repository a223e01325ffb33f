// Writes the game's manual page, made from its option table: make_manpage OUT.6 YYYY-MM-DD
#include <cstdio>
#include <fstream>

#include "app/options.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_manpage OUT.6 YYYY-MM-DD\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << app::ManPage(argv[2]);
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_manpage: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
