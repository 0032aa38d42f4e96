// tessary: the demo. See UsageText() for the command line; the exit status is
// 0 when the show ran, 1 when it could not, 2 for a wrong command line.
#include "app/Launch.h"

int main(int argc, char** argv) { return RunTessary(argc, argv); }
