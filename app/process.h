// The process entry shared by every backend: start-up settings, the runtime
// check, the main window and the message loop.
#pragma once

#include <functional>

#include "platform/desktop.h"

namespace ztk {

class TfrmMain;

// Lets a backend look at the main window while it exists (the simulated
// desktop prints its state); called with nullptr when it goes.
using MainWindowObserver = std::function<void(const TfrmMain*)>;

// Runs the program on the given platform and returns its exit code. Every way
// out, including Desktop::exitProcess, ends here.
int runProcess(Platform& platform, const MainWindowObserver& observer = {});

}  // namespace ztk
