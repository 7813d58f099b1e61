// The program's start: language, command line, then exactly one of the help
// box, the version, an error box, the immediate power-off request or the
// window start-up.
#pragma once

#include <string>
#include <vector>

// Returns the exit code (ExitCode in services/shutdown.h). argc must outlive the call.
int HalvaneMain(int& argc, char** argv);
// The same for the arguments as the platform gives them, the program's own
// path first (platform::CommandLineArguments). On Windows those come from the
// process's command line, not from argv: a test hands its own in here.
int HalvaneRun(const std::vector<std::u16string>& arguments);
