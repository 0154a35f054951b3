/*
 * Switches the main window between a bordered window and exclusive full screen through TDXDraw,
 * keeping every decision's inputs in state_. toggle marks the switch as full screen at once and
 * lets Timer1's tick call enter, which builds the full-screen surface, pins the window borderless
 * and topmost at the origin and, with the check on, starts TimerDXDrawCheck. That tick tells the
 * movie the outcome from the doFullScreen option. leave undoes enter, restoring the position and
 * placement that enter saved.
 */
#include "display/full_screen.h"

#include "display/design_size.h"
#include "display/screen_metrics.h"
#include "display/timers.h"

namespace ztk {

namespace {
constexpr int kFullScreenBits = 32;
// Counts the first Initialize call too, so the retry loop below makes at most two more.
constexpr int kAttempts = 3;
// Some laptops report 720 lines; the movie still needs its 768.
constexpr std::uint16_t kShortScreenHeight = 720;
constexpr int kSmallestScreenWidth = 800;
constexpr double kNoScalingDpi = 96.0;
}  // namespace

FullScreenSwitch::FullScreenSwitch(Window& window, Desktop& desktop, TDXDraw& dxDraw,
                                   ReportFullScreen reportFullScreen, KeepAwake keepAwake)
    : window_(window),
      desktop_(desktop),
      dxDraw_(dxDraw),
      reportFullScreen_(std::move(reportFullScreen)),
      keepAwake_(std::move(keepAwake)) {}

void FullScreenSwitch::reset() {
  state_ = DisplayState{};
  state_.screenDpi = getScreenDpi(desktop_);
  recordScreen();
}

// Stores the size truncated to 16 bits; the decisions read these fields, not the live screen,
// until the next record.
void FullScreenSwitch::recordScreen() {
  const Size screen = getScreenSize(desktop_);
  state_.screenWidth = static_cast<std::uint16_t>(screen.width);
  state_.screenHeight = static_cast<std::uint16_t>(screen.height);
}

bool FullScreenSwitch::screenTooNarrow() const { return state_.screenWidth <= kSmallestScreenWidth; }

// Example: on a 1366 x 768 screen with a 40-pixel always-on-top taskbar, 40 + 768 >= 768, so the
// window does not fit; any screen 800 or fewer lines high fails the small-height test too.
bool FullScreenSwitch::decideStart(bool checkFullScreen) {
  const bool windowDoesNotFit = state_.screenWidth <= kDesignWidth ||
                                getTaskbarHeight(desktop_) + kDesignHeight >= state_.screenHeight ||
                                isSmallScreenHeight(state_.screenHeight);
  // Only set here and cleared only by reset, so one failing check sticks, and toggle then stops
  // re-recording the screen.
  if (windowDoesNotFit) state_.screenTooSmall = true;
  state_.isFullScreen = false;
  state_.startFullScreen = windowDoesNotFit && checkFullScreen;
  return state_.startFullScreen;
}

void FullScreenSwitch::cancelStart() {
  state_.startFullScreen = false;
  state_.isFullScreen = false;
}

void FullScreenSwitch::scheduleEnter() { startTimer(window_, Timer1); }

// isFullScreen turns true before the switch happens, so a second toggle before Timer1 ticks takes
// the leaving branch.
bool FullScreenSwitch::toggle(bool checkFullScreen) {
  if (!state_.isFullScreen) {
    state_.isFullScreen = true;
    if (!state_.screenTooSmall) recordScreen();
    // The switch happens on the tick, after the movie's request has returned.
    scheduleEnter();
    return true;
  }

  if (state_.screenWidth < kLayoutWidthLimit) {
    state_.windowedClientHeight = kDesignHeight;
    state_.windowedClientWidth = kDesignWidth;
  }
  // On a scaled desktop the window takes fewer screen pixels than its
  // design size.
  double neededWidth = kDesignWidth;
  double neededHeight = kDesignHeight;
  // At 144 dpi the scale is 1.5, so a 1024 x 768 design needs about 683 x 512 screen pixels; at 96
  // dpi or below, including 0 when unknown, nothing is divided.
  if (state_.screenDpi > kNoScalingDpi) {
    const double scale = state_.screenDpi / kNoScalingDpi;
    neededWidth /= scale;
    neededHeight /= scale;
  }
  // Strict comparisons, the inverse of decideStart's; a height of 800 or less refuses the window
  // whatever the scale.
  const bool windowFits = state_.screenWidth > neededWidth &&
                          state_.screenHeight > getTaskbarHeight(desktop_) + neededHeight &&
                          !isSmallScreenHeight(state_.screenHeight);
  if (!windowFits && checkFullScreen) return false;
  state_.isFullScreen = false;
  setFullScreen(false, true);
  const Size screen = getScreenSize(desktop_);
  const Size outer = window_.outerSize();
  window_.setLeft(screen.width / 2 - outer.width / 2);
  window_.setTop(screen.height / 2 - outer.height / 2);
  return true;
}

void FullScreenSwitch::focusLost() {
  // Re-records the screen only when the window is not in its normal state, such as minimised, and
  // the game started full screen.
  if (window_.state() != WindowState::Normal && state_.startFullScreen) recordScreen();
  // A full-screen window left in front of another program would hide it.
  if (state_.isFullScreen) window_.setState(WindowState::Minimized);
}

void FullScreenSwitch::Timer1Timer() {
  setFullScreen(true, true);
  checkPositions(window_);
  window_.stopTimer(Timer1);
}

void FullScreenSwitch::setFullScreen(bool fullScreen, bool checkDisplay) {
  if (fullScreen) {
    enter(checkDisplay);
  } else {
    leave();
  }
}

// Asks for the full-screen size first, then retries at the design size; on total failure a
// portrait screen keeps doFullScreen set, which the later check reports as success, while any
// other screen leaves full screen and tells the movie at once.
void FullScreenSwitch::initialiseFullScreenDisplay() {
  dxDraw_.Display.setBitCount(kFullScreenBits);
  dxDraw_.AutoSize = true;
  dxDraw_.Options |= TDXDraw::doFullScreen | TDXDraw::doHardware;
  dxDraw_.Display.Width = state_.fullScreenWidth;
  dxDraw_.Display.Height = state_.fullScreenHeight;
  if (dxDraw_.Initialize()) return;
  for (int attempt = 2; attempt <= kAttempts; ++attempt) {
    state_.fullScreenWidth = kDesignWidth;
    state_.fullScreenHeight = kDesignHeight;
    dxDraw_.Display.Width = state_.fullScreenWidth;
    dxDraw_.Display.Height = state_.fullScreenHeight;
    if (dxDraw_.Initialize()) return;
  }
  // A portrait screen cannot show 1024 x 768 anyway; the movie is told full
  // screen holds and plays borderless on the screen as it is.
  const Size screen = getScreenSize(desktop_);
  if (screen.width < screen.height) {
    dxDraw_.Display.Width = kDesignHeight;
    dxDraw_.Display.Height = kDesignWidth;
    return;
  }
  window_.setPanelCaption("failed FS");
  setFullScreen(false, true);
  reportFullScreen_(false);
}

// Finalize comes before the surface is rebuilt, and the position is saved before the window moves
// to the origin, because leave restores exactly these values.
void FullScreenSwitch::enter(bool checkDisplay) {
  state_.isFullScreen = true;
  keepAwake_(true);
  dxDraw_.Finalize();
  storeWindowPlacement();
  state_.savedLeft = window_.position().x;
  state_.savedTop = window_.position().y;
  state_.fullScreenWidth = kDesignWidth;
  state_.fullScreenHeight = kDesignHeight;
  try {
    initialiseFullScreenDisplay();
  } catch (const std::exception&) {
    // The window steps below still run; the display check decides from the
    // options what the movie is told.
    window_.setCaption("sdfdsf");
  }
  window_.setLeft(0);
  window_.setTop(0);
  window_.setTopmost(true);
  window_.setFocus();
  window_.setBorder(BorderStyle::None);
  // Only a screen of exactly 720 lines gets its client height forced to the design height.
  if (state_.screenHeight == kShortScreenHeight) window_.setClientHeight(kDesignHeight);
  FlashPlayer& flash = window_.flashPlayer();
  Rect bounds = flash.bounds();
  bounds.top = 0;
  bounds.height = kDesignHeight;
  bounds.left = 0;
  flash.setBounds(bounds);
  window_.setFormStyle(FormStyle::StayOnTop);
  if (checkDisplay) {
    startTimer(window_, TimerDXDrawCheck);
  }
}

// Clears doFullScreen and restores border, style, saved position and design client size;
// restoreWindowPlacement runs after these, so a stored placement overrides them.
void FullScreenSwitch::leave() {
  dxDraw_.Finalize();
  state_.isFullScreen = false;
  // Only recorded: nothing initialises the surface while windowed.
  dxDraw_.Display.Width = state_.screenWidth;
  dxDraw_.Display.Height = state_.screenHeight;
  dxDraw_.Display.setBitCount(kFullScreenBits);
  dxDraw_.Options &= static_cast<std::uint16_t>(~TDXDraw::doFullScreen);
  dxDraw_.Finalize();
  window_.setBorder(BorderStyle::Single);
  window_.setFormStyle(FormStyle::Normal);
  window_.setLeft(state_.savedLeft);
  window_.setTop(state_.savedTop);
  state_.windowedClientWidth = kDesignWidth;
  state_.windowedClientHeight = kDesignHeight;
  window_.setClientHeight(state_.windowedClientHeight);
  window_.setClientWidth(state_.windowedClientWidth);
  restoreWindowPlacement();
  keepAwake_(false);
  const Size client = window_.clientSize();
  window_.flashPlayer().setBounds({0, 0, client.width, client.height});
  checkPositions(window_);
}

// Reads only the doFullScreen option: it stays set after a successful Initialize or the portrait
// fallback, and leave clears it on the failure path.
void FullScreenSwitch::TimerDXDrawCheckTimer() {
  FlashPlayer& flash = window_.flashPlayer();
  Rect bounds = flash.bounds();
  bounds.left = 0;
  flash.setBounds(bounds);
  window_.stopTimer(TimerDXDrawCheck);
  if (dxDraw_.Options & TDXDraw::doFullScreen) {
    reportFullScreen_(true);
    return;
  }
  reportFullScreen_(false);
  setFullScreen(false, false);
  window_.centreOnScreen();
}

void FullScreenSwitch::storeWindowPlacement() { savedPlacement_ = window_.placement(); }

void FullScreenSwitch::restoreWindowPlacement() {
  if (!savedPlacement_) return;
  const WindowPlacement placement = *savedPlacement_;
  savedPlacement_.reset();
  window_.setPlacement(placement);
}

}  // namespace ztk
