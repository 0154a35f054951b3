/*
 * Loads the start-up settings, checks the Flash runtime, then either ends in the warning dialog or
 * shows the main window and runs the message loop. A ProcessExit thrown anywhere below runProcess
 * is caught there, and its code becomes the exit code.
 */
#include "app/process.h"

#include "app/flash_runtime_check.h"
#include "app/flash_warning.h"
#include "settings/startup_settings.h"
#include "host/frm_main.h"
#include "platform/process_exit.h"

namespace ztk {

namespace {

void runMainWindow(Platform& platform, const StartupSettings& settings,
                   const MainWindowObserver& observer) {
  TfrmMain frmMain(platform, settings);
  // Declared after frmMain, so it is destroyed first: the observer hears nullptr before the window
  // goes, on return or exception.
  struct Forget {
    const MainWindowObserver& observer;
    ~Forget() {
      if (observer) observer(nullptr);
    }
  } forget{observer};
  if (observer) observer(&frmMain);
  frmMain.create();
  frmMain.window().show();
  platform.desktop.runMessageLoop();
}

}  // namespace

int runProcess(Platform& platform, const MainWindowObserver& observer) {
  try {
    StartupSettings settings = loadStartupSettings(platform.desktop, platform.files);
    // runFlashWarning never returns, so a failed check never reaches the title or the main window.
    if (!FlashRuntimeCheck(platform.registry)) runFlashWarning(platform, settings);
    platform.desktop.setApplicationTitle("ZTK");
    runMainWindow(platform, settings, observer);
    return 0;
  } catch (const ProcessExit& exit) {
    return exit.code;
  }
}

}  // namespace ztk
