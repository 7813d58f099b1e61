// The program's start: language, command line, then exactly one of the help
// box, the version, an error box, the immediate power-off request or the
// window start-up.
#pragma once

// Returns the exit code (ExitCode in services/shutdown.h). argc must outlive the call.
int HalvaneMain(int& argc, char** argv);
