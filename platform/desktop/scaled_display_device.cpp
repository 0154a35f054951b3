// Full screen without a display-mode switch.
//
// Implements: the cooperative level as the switching device does it (the
// main window full screen and above the others, or back); a mode the device
// lists "set" by scaling the window's contents to the output with their
// aspect kept and black bars beside them (letterbox.h), input mapped back to
// the game's pixels by the window; what the game reads of the screen while
// the mode is emulated (Desktop::screenSize gives the emulated size) and the
// display-change notice a real switch raises, both on setting and on
// release. Works wherever the window can go full screen: X with or without
// RandR, Xvfb, Wayland.
// The desktop's own mode is never touched, so there is nothing to give back
// after a crash or a kill, and the desktop's windows and icons stay where
// they are.
// Does not implement: a real change of colour depth (the game is drawn at the
// desktop's depth whatever it asked for) or of refresh rate.
#include "platform/desktop/scaled_display_device.h"

#include <algorithm>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/letterbox.h"
#include "platform/win_constants.h"

namespace ztk::desktop {

ScaledDisplayDevice::ScaledDisplayDevice(std::function<DesktopWindow*()> mainWindow)
    : mainWindow_(std::move(mainWindow)) {}

ScaledDisplayDevice::~ScaledDisplayDevice() {
  DesktopWindow* owner = window();
  if (owner && emulated_) owner->emulateScreen(std::nullopt);
}

DesktopWindow* ScaledDisplayDevice::window() const {
  DesktopWindow* found = mainWindow_ ? mainWindow_() : nullptr;
  return found && !found->destroyed() ? found : nullptr;
}

Size ScaledDisplayDevice::outputSize() const {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return {};
  GdkMonitor* monitor = nullptr;
  if (DesktopWindow* owner = window()) {
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(owner->gtkWindow()))) {
      monitor = gdk_display_get_monitor_at_window(display, gdk);
    }
  }
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return {};
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return {area.width, area.height};
}

void ScaledDisplayDevice::setCooperativeLevel(unsigned flags) {
  DesktopWindow* owner = window();
  if (!owner) throw DisplayError("no window to attach the display to");
  exclusive_ = (flags & win::DDSCL_EXCLUSIVE) != 0;
  owner->setExclusive(exclusive_);
}

bool ScaledDisplayDevice::setDisplayMode(const DisplayMode& wanted) {
  DesktopWindow* owner = window();
  if (!owner) return false;
  const std::vector<DisplayMode> modes = enumDisplayModes();
  if (std::find(modes.begin(), modes.end(), wanted) == modes.end()) return false;
  const Size size{wanted.width, wanted.height};
  if (emulated_ == size) return true;
  emulated_ = size;
  owner->emulateScreen(size, outputSize());
  owner->announceDisplayChange();
  return true;
}

std::vector<DisplayMode> ScaledDisplayDevice::enumDisplayModes() {
  return emulatedModes(outputSize());
}

void ScaledDisplayDevice::release() {
  DesktopWindow* owner = window();
  const bool wasEmulating = emulated_.has_value();
  emulated_.reset();
  if (owner && wasEmulating) owner->emulateScreen(std::nullopt);
  if (exclusive_) {
    exclusive_ = false;
    if (owner) owner->setExclusive(false);
  }
  if (owner && wasEmulating) owner->announceDisplayChange();
}

}  // namespace ztk::desktop
