#include "app/command_loop.h"

// Command-line arguments are ignored.
int main() { return runCommandLoop(); }
