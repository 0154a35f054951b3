// Switching the main window between windowed and exclusive full-screen
// display, and the display check that tells the movie the outcome.
#pragma once

#include <functional>
#include <optional>

#include "display/display_state.h"
#include "display/dx_draw.h"
#include "platform/desktop.h"

namespace ztk {

class FullScreenSwitch {
 public:
  // Tells the movie whether full screen holds (checkFullScreen).
  using ReportFullScreen = std::function<void(bool holds)>;

  FullScreenSwitch(Window& window, Desktop& desktop, TDXDraw& dxDraw, DisplayState& state,
                   ReportFullScreen reportFullScreen);

  void setFullScreen(bool fullScreen, bool checkDisplay);
  // One second after entering with the display check.
  void TimerDXDrawCheckTimer();

  void storeWindowPlacement();
  // Applies the saved placement at most once.
  void restoreWindowPlacement();

 private:
  void enter(bool checkDisplay);
  void leave();
  // The guarded display steps of entering.
  void initialiseFullScreenDisplay();

  Window& window_;
  Desktop& desktop_;
  TDXDraw& dxDraw_;
  DisplayState& state_;
  ReportFullScreen reportFullScreen_;
  std::optional<WindowPlacement> savedPlacement_;
};

}  // namespace ztk
