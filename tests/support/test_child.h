// The child process, and what else the platform contract's tests ask of the
// system they run on, from the helper of that system (the same names in
// both): TestChild, EndedProcessId, Inheritable, SystemProcessId, UserName;
// and GoneWithin, the same for both.
#pragma once

#include "support/gone_within.h"

#ifdef _WIN32
#include "support/windows/test_child.h"
#else
#include "support/linux/test_child.h"
#endif
