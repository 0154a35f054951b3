// Display modes on the desktop backend.
//
// Implements: the cooperative level (exclusive: the main window goes full
// screen and stays above; normal: it comes back), the primary output's modes
// through XRandR (every mode counts as 32 bits per pixel at depth 24 or more),
// setting a mode on the primary output's CRTC when the output offers it (in
// the desktop's pixels: on a desktop scaled by two each mode is twice the
// size in the output's), and
// giving the desktop its own mode back on release (and at exit). While the
// exclusive window is minimised the desktop has its own mode, and the game's
// comes back with the window, as an exclusive display does when its
// application loses the screen.
// Does not implement: modes on Wayland or on servers without RandR 1.3, and
// modes the output does not list (Xvfb lists only its screen size): those are
// refused, and the shell's own fallback runs.
#include "platform/desktop/desktop_display_device.h"

// Before Xlib, whose None and Window macros and types would clash.
#include "platform/desktop/desktop_window.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <memory>

#include "platform/win_constants.h"

namespace ztk::desktop {

namespace {

Display* gdkXDisplay() {
  GdkDisplay* gdk = gdk_display_get_default();
  if (!gdk || !GDK_IS_X11_DISPLAY(gdk)) return nullptr;
  return gdk_x11_display_get_xdisplay(gdk);
}

struct Screen {
  Display* display = nullptr;
  ::Window root = 0;
  XRRScreenResources* resources = nullptr;
  RROutput output = 0;
  XRROutputInfo* outputInfo = nullptr;
  XRRCrtcInfo* crtcInfo = nullptr;

  // On GDK's connection, on the main thread.
  Screen() : Screen(gdkXDisplay()) {}
  explicit Screen(Display* connection) {
    if (!connection) return;
    display = connection;
    int event = 0;
    int error = 0;
    if (!XRRQueryExtension(display, &event, &error)) return;
    root = DefaultRootWindow(display);
    resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources) return;
    output = XRRGetOutputPrimary(display, root);
    if (!output) {
      for (int i = 0; i < resources->noutput && !output; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (info && info->connection == RR_Connected && info->crtc) output = resources->outputs[i];
        if (info) XRRFreeOutputInfo(info);
      }
    }
    if (!output) return;
    outputInfo = XRRGetOutputInfo(display, resources, output);
    if (outputInfo && outputInfo->crtc) crtcInfo = XRRGetCrtcInfo(display, resources, outputInfo->crtc);
  }
  ~Screen() {
    if (crtcInfo) XRRFreeCrtcInfo(crtcInfo);
    if (outputInfo) XRRFreeOutputInfo(outputInfo);
    if (resources) XRRFreeScreenResources(resources);
  }
  bool usable() const { return crtcInfo != nullptr; }
  int bitsPerPixel() const { return DefaultDepth(display, DefaultScreen(display)) >= 24 ? 32 : 16; }
  const XRRModeInfo* mode(RRMode id) const {
    for (int i = 0; i < resources->nmode; ++i) {
      if (resources->modes[i].id == id) return &resources->modes[i];
    }
    return nullptr;
  }
  bool setMode(RRMode mode) {
    Status status = XRRSetCrtcConfig(display, resources, outputInfo->crtc, CurrentTime, crtcInfo->x,
                                     crtcInfo->y, mode, crtcInfo->rotation, crtcInfo->outputs,
                                     crtcInfo->noutput);
    XSync(display, False);
    return status == RRSetConfigSuccess;
  }
};

// Device pixels per desktop pixel. The game's modes are in the pixels the
// desktop scales its windows by, as the screen size the shell reads is: on
// a desktop scaled by two, 1024 x 768 is the output's 2048 x 1536, which
// the 1024 x 768 window fills.
int desktopScale() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return 1;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  return monitor ? std::max(gdk_monitor_get_scale_factor(monitor), 1) : 1;
}

}  // namespace

std::optional<Size> currentPrimaryOutputSize() {
  Screen screen;
  if (!screen.usable()) return std::nullopt;
  return Size{static_cast<int>(screen.crtcInfo->width), static_cast<int>(screen.crtcInfo->height)};
}

DesktopDisplayDevice::DesktopDisplayDevice(std::function<DesktopWindow*()> mainWindow)
    : mainWindow_(std::move(mainWindow)) {
  if (Display* display = gdkXDisplay()) displayName_ = DisplayString(display);
}

std::optional<DesktopDisplayDevice::Saved> DesktopDisplayDevice::saved() const {
  std::lock_guard lock(savedMutex_);
  return saved_;
}

void DesktopDisplayDevice::setSaved(std::optional<Saved> saved) {
  std::lock_guard lock(savedMutex_);
  saved_ = saved;
}

DesktopDisplayDevice::~DesktopDisplayDevice() { restoreMode(); }

void DesktopDisplayDevice::setCooperativeLevel(unsigned flags) {
  DesktopWindow* window = mainWindow_ ? mainWindow_() : nullptr;
  if (!window || window->destroyed()) throw DisplayError("no window to attach the display to");
  exclusive_ = (flags & win::DDSCL_EXCLUSIVE) != 0;
  window->setExclusive(exclusive_);
  watchMinimising(*window);
}

void DesktopDisplayDevice::watchMinimising(DesktopWindow& window) {
  if (watched_ == &window) return;
  watched_ = &window;
  // The window can outlive this device at exit.
  window.onMinimisedChanged([this, alive = std::weak_ptr<bool>(alive_)](bool minimised) {
    if (alive.expired()) return;
    if (minimised) {
      stepAside();
    } else {
      comeBack();
    }
  });
  window.onDestroyed([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) watched_ = nullptr;
  });
}

void DesktopDisplayDevice::stepAside() {
  const std::optional<Saved> desktops = saved();
  if (!desktops || !exclusive_) return;
  Screen screen;
  if (!screen.usable() || screen.outputInfo->crtc != desktops->crtc) return;
  ours_ = Saved{desktops->crtc, screen.crtcInfo->mode};
  restoreMode();
}

void DesktopDisplayDevice::comeBack() {
  if (!ours_) return;
  const Saved ours = *ours_;
  ours_.reset();
  if (!exclusive_ || saved()) return;
  Screen screen;
  if (!screen.usable() || screen.outputInfo->crtc != ours.crtc) return;
  Saved before{screen.outputInfo->crtc, screen.crtcInfo->mode};
  // Kept before the switch: a signal in between must find it.
  setSaved(before);
  if (!screen.setMode(ours.mode)) setSaved(std::nullopt);
}

bool DesktopDisplayDevice::setDisplayMode(const DisplayMode& asked) {
  Screen screen;
  if (!screen.usable() || asked.bitsPerPixel != screen.bitsPerPixel()) return false;
  const int scale = desktopScale();
  const DisplayMode wanted{asked.width * scale, asked.height * scale, asked.bitsPerPixel};
  const XRRModeInfo* current = screen.mode(screen.crtcInfo->mode);
  if (current && static_cast<int>(current->width) == wanted.width &&
      static_cast<int>(current->height) == wanted.height) {
    return true;
  }
  // The output's preferred refresh comes first in its list; take the first fit.
  for (int i = 0; i < screen.outputInfo->nmode; ++i) {
    const XRRModeInfo* mode = screen.mode(screen.outputInfo->modes[i]);
    if (!mode || static_cast<int>(mode->width) != wanted.width ||
        static_cast<int>(mode->height) != wanted.height) {
      continue;
    }
    const std::optional<Saved> earlier = saved();
    // Kept before the switch: a signal in between must find it.
    if (!earlier) setSaved(Saved{screen.outputInfo->crtc, screen.crtcInfo->mode});
    if (!screen.setMode(mode->id)) {
      setSaved(earlier);
      return false;
    }
    return true;
  }
  return false;
}

std::vector<DisplayMode> DesktopDisplayDevice::enumDisplayModes() {
  Screen screen;
  std::vector<DisplayMode> modes;
  if (!screen.usable()) return modes;
  const int scale = desktopScale();
  for (int i = 0; i < screen.outputInfo->nmode; ++i) {
    const XRRModeInfo* mode = screen.mode(screen.outputInfo->modes[i]);
    if (!mode || mode->width % scale != 0 || mode->height % scale != 0) continue;
    DisplayMode entry{static_cast<int>(mode->width) / scale, static_cast<int>(mode->height) / scale,
                      screen.bitsPerPixel()};
    if (std::find(modes.begin(), modes.end(), entry) == modes.end()) modes.push_back(entry);
  }
  return modes;
}

void DesktopDisplayDevice::release() {
  ours_.reset();
  restoreMode();
  if (exclusive_) {
    exclusive_ = false;
    DesktopWindow* window = mainWindow_ ? mainWindow_() : nullptr;
    if (window && !window->destroyed()) window->setExclusive(false);
  }
}

void DesktopDisplayDevice::restoreMode() {
  const std::optional<Saved> desktops = saved();
  if (!desktops) return;
  Screen screen;
  if (screen.usable() && screen.outputInfo->crtc == desktops->crtc) screen.setMode(desktops->mode);
  setSaved(std::nullopt);
}

void DesktopDisplayDevice::restoreFromAnyThread() {
  const std::optional<Saved> desktops = saved();
  // No X display name on Wayland, where no mode was ever set: there is no
  // X server to open a connection to.
  if (!desktops || displayName_.empty()) return;
  // GDK's connection belongs to the main thread, which may be in the middle
  // of a request on it.
  Display* own = XOpenDisplay(displayName_.c_str());
  if (!own) return;
  {
    Screen screen(own);
    if (screen.usable() && screen.outputInfo->crtc == desktops->crtc) screen.setMode(desktops->mode);
  }
  XCloseDisplay(own);
}

}  // namespace ztk::desktop
