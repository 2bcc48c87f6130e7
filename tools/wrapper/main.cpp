// Placeholder.
#include <cstdio>
// Prints a notice and returns 1, so a caller sees failure.
int main() { std::puts("tavorin: not built yet"); return 1; }
