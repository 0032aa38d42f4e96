// tessary: the demo. No arguments are read; exit code 0.
#include "app/Application.h"

int main() { return RunTessary(); }
