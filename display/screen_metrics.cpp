/*
 * Reads the screen size, DPI and taskbar from the Desktop port for the display decisions, and
 * places the Flash control: on narrow screens the client area goes back to the design size, then
 * the control is centred horizontally in it.
 */
#include "display/screen_metrics.h"

#include <string>

#include "display/design_size.h"
#include "platform/win_constants.h"

namespace ztk {

Size getScreenSize(Desktop& desktop) { return desktop.screenSize(); }

std::int32_t getTaskbarHeight(Desktop& desktop) {
  const std::optional<Rect> taskbar = desktop.taskbarRect();
  const unsigned state = desktop.taskbarState();
  // Only an always-on-top taskbar that does not auto-hide takes space; a missing rectangle also
  // gives 0.
  if ((state & win::ABS_AUTOHIDE) || !(state & win::ABS_ALWAYSONTOP)) return 0;
  return taskbar ? taskbar->height : 0;
}

bool isSmallScreenHeight(std::uint16_t screenHeight) { return screenHeight <= 800; }

std::int32_t getScreenDpi(Desktop& desktop) { return desktop.screenDpi().value_or(0); }

void setupFlashPosition(Window& window, std::uint16_t screenWidth) {
  if (screenWidth < kLayoutWidthLimit) {
    window.setClientHeight(kDesignHeight);
    window.setClientWidth(kDesignWidth);
    window.repaint();
  }
  FlashPlayer& flash = window.flashPlayer();
  Rect bounds = flash.bounds();
  const int clientWidth = window.clientSize().width;
  if (clientWidth != bounds.width) {
    // Example: a 1100-wide client and a 1024-wide control give left 38; a client narrower than the
    // control gives a negative left.
    bounds.left = (clientWidth - bounds.width) / 2;  // truncates toward zero
    flash.setBounds(bounds);
    window.appendTrace("setupFlashPosition ShockwaveFlashEx1.Left " + std::to_string(bounds.left));
  } else {
    bounds.left = 0;
    flash.setBounds(bounds);
  }
  window.repaint();
}

void checkPositions(Window& window) { window.appendTrace("checkPositions"); }

}  // namespace ztk
