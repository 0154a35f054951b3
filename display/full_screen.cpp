#include "display/design_size.h"
#include "display/full_screen.h"

#include "display/screen_metrics.h"
#include "display/timers.h"

namespace ztk {

namespace {
constexpr int kFullScreenBits = 32;
constexpr int kAttempts = 3;
// Some laptops report 720 lines; the movie still needs its 768.
constexpr std::uint16_t kShortScreenHeight = 720;
}  // namespace

FullScreenSwitch::FullScreenSwitch(Window& window, Desktop& desktop, TDXDraw& dxDraw,
                                   DisplayState& state, ReportFullScreen reportFullScreen)
    : window_(window),
      desktop_(desktop),
      dxDraw_(dxDraw),
      state_(state),
      reportFullScreen_(std::move(reportFullScreen)) {}

void FullScreenSwitch::setFullScreen(bool fullScreen, bool checkDisplay) {
  if (fullScreen) {
    enter(checkDisplay);
  } else {
    leave();
  }
}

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

void FullScreenSwitch::enter(bool checkDisplay) {
  state_.isFullScreen = true;
  startTimer(window_, tmrUserActivity);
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
  window_.stopTimer(tmrUserActivity);
  const Size client = window_.clientSize();
  window_.flashPlayer().setBounds({0, 0, client.width, client.height});
  checkPositions(window_);
}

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
