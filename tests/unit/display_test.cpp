// The display surface and the full-screen switch against display devices
// that refuse modes or fail outright.
#include <gtest/gtest.h>

#include <sstream>

#include "settings/startup_settings.h"
#include "display/dx_draw.h"
#include "display/timers.h"
#include "host/frm_main.h"
#include "platform/sim/sim_platform.h"
#include "platform/win_constants.h"

namespace ztk {
namespace {

// Logs every call as a line in calls, offers and accepts only the modes in modes, and with fail
// set throws DisplayError from setCooperativeLevel, so the tests can check the exact order in
// which TDXDraw drives a device.
class RecordingDevice : public DisplayDevice {
 public:
  std::vector<DisplayMode> modes;
  bool fail = false;
  std::vector<std::string> calls;

  // The call is logged before the throw, so a failed attempt still shows in calls.
  void setCooperativeLevel(unsigned flags) override {
    calls.push_back("level " + std::to_string(flags));
    if (fail) throw DisplayError("no device");
  }
  bool setDisplayMode(const DisplayMode& m) override {
    // A mode is accepted only when it compares equal to one of the offered modes.
    const bool ok = std::find(modes.begin(), modes.end(), m) != modes.end();
    calls.push_back("mode " + std::to_string(m.width) + "x" + std::to_string(m.height) + "x" +
                    std::to_string(m.bitsPerPixel) + (ok ? " ok" : " refused"));
    return ok;
  }
  std::vector<DisplayMode> enumDisplayModes() override {
    calls.push_back("enum");
    return modes;
  }
  void release() override { calls.push_back("release"); }
};

TEST(DisplaySurface, CooperationFollowsTheOptions) {
  RecordingDevice device;
  TDXDraw dx(device);
  EXPECT_EQ(dx.Options, 0x140E);
  // Windowed: one cooperative level and no mode change.
  EXPECT_TRUE(dx.Initialize());
  dx.Options |= TDXDraw::doFullScreen;
  device.modes = {{640, 480, 8}};
  dx.Display.Width = 640;
  dx.Display.Height = 480;
  // The second Initialize first gives back the device taken by the first, then asks for another
  // level and the display's size; no depth was set, and the mode asked for has 8 bits.
  EXPECT_TRUE(dx.Initialize());
  EXPECT_EQ(device.calls, (std::vector<std::string>{"level 8", "release", "level 87", "mode 640x480x8 ok"}));
}

TEST(DisplaySurface, FallsBackToTheSameSizeAtAnotherDepthAbove8Bits) {
  struct Case {
    std::vector<DisplayMode> offered;
    bool result;
    const char* lastCall;
  };
  // Asked for 1024x768 at 32 bits, which no case offers: the same size at 16 bits is taken, while
  // the same size at 8 bits or another size at 32 leaves Initialize false with enum as the last
  // call, as does an empty list.
  const Case cases[] = {
      {{{1024, 768, 16}}, true, "mode 1024x768x16 ok"},
      {{{1024, 768, 8}, {800, 600, 32}}, false, "enum"},
      {{}, false, "enum"},
  };
  for (const Case& c : cases) {
    RecordingDevice device;
    device.modes = c.offered;
    TDXDraw dx(device);
    dx.Options |= TDXDraw::doFullScreen;
    dx.Display.Width = 1024;
    dx.Display.Height = 768;
    dx.Display.setBitCount(32);
    EXPECT_EQ(dx.Initialize(), c.result);
    // Ready either way: the device was taken and must be given back.
    EXPECT_TRUE(dx.initialized());
    EXPECT_EQ(device.calls.back(), c.lastCall);
    // Finalize twice on purpose: the device must be released once, not once per call.
    dx.Finalize();
    dx.Finalize();
    EXPECT_EQ(std::count(device.calls.begin(), device.calls.end(), "release"), 1);
  }
}

TEST(DisplaySurface, BitCountAcceptsOnlyTheFourDepths) {
  TDXDraw::TDXDrawDisplay display;
  for (int bits : {8, 16, 24, 32}) EXPECT_NO_THROW(display.setBitCount(bits));
  // Each refused depth throws and leaves the last accepted value, 32, in place.
  for (int bits : {0, 15, 31, 64}) {
    try {
      display.setBitCount(bits);
      ADD_FAILURE() << bits;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Display requires 8, 16, 24 or 32 bits");
    }
  }
  EXPECT_EQ(display.BitCount(), 32);
}

// The whole main window on the simulated desktop, with a display device
// that fails to start.
TEST(FullScreenSwitch, ADeviceErrorMarksTheCaptionAndStillStylesTheWindow) {
  std::ostringstream out;
  sim::Transcript transcript{out};
  sim::SimFileSystem files{transcript};
  files.addFile("C:/Games/Quillmoor2/data", "FWS");
  files.addFolder("C:/Users/player/AppData/Roaming");
  sim::DesktopSetup setup;
  setup.screen = {1024, 768};
  sim::SimPlatform sim(transcript, files, setup);
  RecordingDevice device;
  // Every setCooperativeLevel now throws, so the full-screen switch fails at the device.
  device.fail = true;
  Platform platform{sim.desktop(), files, sim.registry(), device, sim.speech()};
  const StartupSettings settings = loadStartupSettings(sim.desktop(), files);
  TfrmMain frm(platform, settings);
  frm.create();
  frm.window().show();
  // The switch is driven by Timer1; asserting it runs shows that show armed it before it is fired
  // by hand below.
  ASSERT_TRUE(frm.window().timerRunning(Timer1));

  frm.onTimer(Timer1);
  // The device failure only marks the caption: border, window style and state still switch to full
  // screen.
  EXPECT_EQ(frm.window().caption(), "sdfdsf");
  EXPECT_EQ(frm.window().border(), BorderStyle::None);
  EXPECT_EQ(frm.window().formStyle(), FormStyle::StayOnTop);
  EXPECT_TRUE(frm.displayState().isFullScreen);
  // The options were changed before the device failed, so the check
  // reports full screen.
  EXPECT_TRUE(frm.dxDraw().Options & TDXDraw::doFullScreen);
  // Cleared so that the search below sees only what the check sends to the movie.
  out.str("");
  frm.onTimer(TimerDXDrawCheck);
  EXPECT_NE(out.str().find(R"(checkFullScreen\"><arguments><string>true)"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace ztk
