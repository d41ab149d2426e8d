// The program's entry.
#include <cstdio>

int main() {
  std::puts("Quorvel Dravimo: the user interface is not built yet.");
  return 0;
}
