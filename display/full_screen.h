// Switching the main window between windowed and exclusive full-screen
// display, and the display check that tells the movie the outcome. The
// switch owns what the display decisions remember (the screen as recorded,
// whether the window fits, whether it is full screen) and answers the main
// window's questions about it; the window dispatches and talks to the movie.
#pragma once

#include <cstdint>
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
  // Starts or stops the keep-awake pulse, which runs while full screen.
  using KeepAwake = std::function<void(bool on)>;

  FullScreenSwitch(Window& window, Desktop& desktop, TDXDraw& dxDraw,
                   ReportFullScreen reportFullScreen, KeepAwake keepAwake);

  // A window being created: design sizes, the screen as it is now, and not
  // full screen.
  void reset();
  // Screens this narrow cannot show the game at all.
  bool screenTooNarrow() const;
  // At the first show: whether the window fits the screen, and so whether
  // the game starts full screen (only when the check is on).
  bool decideStart(bool checkFullScreen);
  // The user declined full screen on several monitors.
  void cancelStart();
  bool startsFullScreen() const { return state_.startFullScreen; }
  bool isFullScreen() const { return state_.isFullScreen; }
  std::uint16_t screenWidth() const { return state_.screenWidth; }
  const DisplayState& state() const { return state_; }

  // Switches into full screen on Timer1's next tick.
  void scheduleEnter();
  // The movie asked to switch: into full screen on the next tick, or back
  // to a centred window when a window fits the screen or the check is off.
  // False when the window would not fit and full screen stays.
  bool toggle(bool checkFullScreen);
  // The window lost the foreground: a screen changed while a game that
  // started full screen was minimised is recorded again, and a full-screen
  // window gives way to the program in front.
  void focusLost();

  void Timer1Timer();
  // One second after entering with the display check.
  void TimerDXDrawCheckTimer();

 private:
  void recordScreen();
  void setFullScreen(bool fullScreen, bool checkDisplay);
  void enter(bool checkDisplay);
  void leave();
  // The guarded display steps of entering.
  void initialiseFullScreenDisplay();
  void storeWindowPlacement();
  // Applies the saved placement at most once.
  void restoreWindowPlacement();

  Window& window_;
  Desktop& desktop_;
  TDXDraw& dxDraw_;
  DisplayState state_;
  ReportFullScreen reportFullScreen_;
  KeepAwake keepAwake_;
  std::optional<WindowPlacement> savedPlacement_;
};

}  // namespace ztk
