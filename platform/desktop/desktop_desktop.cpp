// Desktop port on GTK 3, on X11 or Wayland.
//
// Implements: arguments and executable path; the primary monitor's size, the
// logical DPI, the monitor count; the "taskbar" as the strip the window
// manager's panels reserve (the work area's difference from the monitor),
// always on top when there is one; the special folders ($XDG_DATA_HOME or
// ~/.local/share per user, /var/games for all users); opening an address with
// GIO's default handler; message boxes and laid-out dialogs (desktop_dialog);
// synthesised keys, key state and hot keys at the X server (x11_keys); the
// application title; the message loop and the process exit.
// On Wayland there is no X server to ask: no key is synthesised, no key is
// held down and registering a hot key fails, which the shell takes as it
// takes a key someone else holds.
// Does not implement: the hidden owner window's tool-window style (GTK has no
// such window) and the message filter (no system command is ever queued to
// us on X, so there is nothing to hold back; the filter is kept, not called).
#include "platform/desktop/desktop_desktop.h"

#include "platform/desktop/desktop_window.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/desktop/callback_guard.h"
#include "platform/desktop/desktop_dialog.h"
#include "platform/desktop/desktop_display_device.h"
#include "platform/win_constants.h"

namespace ztk::desktop {

namespace {

GdkMonitor* primaryMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return nullptr;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

}  // namespace

DesktopDesktop::DesktopDesktop(std::vector<std::string> arguments, InstallLayout layout,
                               PlayerSettings settings)
    : arguments_(std::move(arguments)), layout_(std::move(layout)), settings_(std::move(settings)) {}

DesktopDesktop::~DesktopDesktop() = default;

std::vector<std::string> DesktopDesktop::arguments() { return arguments_; }

std::string DesktopDesktop::executablePath() { return layout_.executable; }

Size DesktopDesktop::screenSize() {
  if (emulated_) {
    if (const std::optional<Size> emulated = emulated_()) return *emulated;
  }
  GdkMonitor* monitor = primaryMonitor();
  if (!monitor) return {};
  // Right after a mode change GDK still reports the old size; the server
  // knows the new one. Its pixels are the device's, GDK's may be scaled.
  if (const std::optional<Size> output = currentPrimaryOutputSize()) {
    const int scale = std::max(gdk_monitor_get_scale_factor(monitor), 1);
    return {output->width / scale, output->height / scale};
  }
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return {area.width, area.height};
}

std::optional<int> DesktopDesktop::screenDpi() {
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return std::nullopt;
  // The logical DPI the desktop asks programs to use, as Windows reports it;
  // X's own default is 96.
  double resolution = gdk_screen_get_resolution(screen);
  return resolution > 0 ? static_cast<int>(std::lround(resolution)) : 96;
}

int DesktopDesktop::monitorCount() {
  GdkDisplay* display = gdk_display_get_default();
  return display ? gdk_display_get_n_monitors(display) : 0;
}

std::optional<Rect> DesktopDesktop::taskbarRect() {
  GdkMonitor* monitor = primaryMonitor();
  if (!monitor) return std::nullopt;
  GdkRectangle all;
  GdkRectangle work;
  gdk_monitor_get_geometry(monitor, &all);
  gdk_monitor_get_workarea(monitor, &work);
  int top = work.y - all.y;
  int bottom = (all.y + all.height) - (work.y + work.height);
  int left = work.x - all.x;
  int right = (all.x + all.width) - (work.x + work.width);
  if (bottom > 0) return Rect{all.x, work.y + work.height, all.width, bottom};
  if (top > 0) return Rect{all.x, all.y, all.width, top};
  if (left > 0) return Rect{all.x, all.y, left, all.height};
  if (right > 0) return Rect{work.x + work.width, all.y, right, all.height};
  return std::nullopt;
}

unsigned DesktopDesktop::taskbarState() { return taskbarRect() ? win::ABS_ALWAYSONTOP : 0; }

std::optional<std::string> DesktopDesktop::specialFolder(int csidl) {
  if (csidl == win::CSIDL_COMMON_APPDATA) return std::string("/var/games");
  if (csidl != win::CSIDL_APPDATA) return std::nullopt;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return std::string(dataHome);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share";
  return std::nullopt;
}

void DesktopDesktop::openAddress(const std::string& address) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
    std::string why = error ? error->message : "no handler";
    if (error) g_error_free(error);
    throw std::runtime_error("cannot open " + address + ": " + why);
  }
}

int DesktopDesktop::messageBox(const std::string& caption, const std::string& text,
                               MessageButtons buttons, MessageIcon icon) {
  GtkWindow* owner = mainWindow_ && !mainWindow_->destroyed() && mainWindow_->visible()
                         ? mainWindow_->gtkWindow()
                         : nullptr;
  return runMessageBox(caption, text, buttons, icon, owner);
}

std::unique_ptr<ModalDialog> DesktopDesktop::createDialog(const DialogLayout& layout,
                                                          DialogEvents& events) {
  return makeDialog(layout, events);
}

void DesktopDesktop::synthesizeKey(unsigned vk, unsigned flags) {
  keys_.synthesize(vk, (flags & win::KEYEVENTF_KEYUP) != 0);
}

bool DesktopDesktop::keyIsDown(unsigned vk) { return keys_.isDown(vk); }

bool DesktopDesktop::registerHotKey(HotKeyTarget& target, int id, unsigned modifiers, unsigned vk) {
  return keys_.grab(target, id, modifiers, vk);
}

void DesktopDesktop::unregisterHotKey(HotKeyTarget& target, int id) { keys_.ungrab(target, id); }

std::string DesktopDesktop::applicationTitle() { return title_; }

void DesktopDesktop::setApplicationTitle(const std::string& title) {
  title_ = title;
  g_set_application_name(title.c_str());
}

void DesktopDesktop::setOwnerToolWindow(bool) {}

void DesktopDesktop::setMessageFilter(std::function<bool(unsigned, unsigned)> filter) {
  messageFilter_ = std::move(filter);
}

std::unique_ptr<Window> DesktopDesktop::createMainWindow(WindowEvents& events,
                                                         FlashPlayerEvents& flashEvents) {
  auto window = std::make_unique<DesktopWindow>(layout_, settings_, events, flashEvents);
  DesktopWindow* raw = window.get();
  mainWindow_ = raw;
  // Hot keys registered on the window end with its handle.
  raw->onDestroyed([this, raw] {
    keys_.ungrabAll(raw->hotKeyTarget());
    if (mainWindow_ == raw) mainWindow_ = nullptr;
  });
  return window;
}

void DesktopDesktop::runMessageLoop() {
  quit_ = false;
  while (!quit_) {
    g_main_context_iteration(nullptr, TRUE);
    ExitLatch::rethrowPendingExit();
  }
}

void DesktopDesktop::quitMessageLoop() {
  quit_ = true;
  g_main_context_wakeup(nullptr);
}

void DesktopDesktop::exitProcess(int code) { throw ProcessExit{code}; }

}  // namespace ztk::desktop
