#include <cstdio>
int main(int, char**) { std::puts("Usage: tool <project name>"); return 0; }
