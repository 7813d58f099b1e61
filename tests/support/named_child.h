// A child process known by a name of the test's choosing, as the process
// list and a wait by name see it, from the helper of the system the tests
// run on: NamedChild(name), ended when the object dies.
#pragma once

#ifdef _WIN32
#include "support/windows/named_child.h"
#else
#include "support/linux/named_child.h"
#endif
