// The process entry shared by every backend: start-up settings, the runtime
// check, the main window and the message loop.
#pragma once

#include "platform/desktop.h"

namespace ztk {

// Runs the program on the given platform and returns its exit code. Every way
// out, including Desktop::exitProcess, ends here.
int runProcess(Platform& platform);

}  // namespace ztk
