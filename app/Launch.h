// From the command line to the show: the options, the data folder, the
// dialog's preset and the last settings, then the Application itself.
#pragma once

// argv as main receives it; returns the exit status.
int RunTessary(int argc, char** argv);
