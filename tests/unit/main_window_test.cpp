// The main window's bookkeeping that no transcript shows.
#include <gtest/gtest.h>

#include <sstream>

#include "settings/startup_settings.h"
#include "host/frm_main.h"
#include "platform/sim/sim_platform.h"

namespace ztk {
namespace {

TEST(MainWindow, KeepsTheApplicationsOwnerWindowOffTheTaskbarWhileItExists) {
  std::ostringstream out;
  sim::Transcript transcript{out};
  sim::SimFileSystem files{transcript};
  files.addFolder("C:/Users/player/AppData/Roaming");
  sim::SimPlatform sim(transcript, files, {});
  sim::SimDesktop& desktop = sim.desktop();
  Platform platform = sim.platform();
  const StartupSettings settings = loadStartupSettings(desktop, files);
  EXPECT_FALSE(desktop.ownerToolWindow());
  {
    TfrmMain first(platform, settings);
    EXPECT_TRUE(desktop.ownerToolWindow());
    {
      TfrmMain second(platform, settings);
      EXPECT_TRUE(desktop.ownerToolWindow());
    }
    // One window of the kind is still there.
    EXPECT_TRUE(desktop.ownerToolWindow());
  }
  EXPECT_FALSE(desktop.ownerToolWindow());
}

}  // namespace
}  // namespace ztk
