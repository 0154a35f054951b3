// X11 key services for the desktop backend.
//
// Implements: keybd_event for any mapped virtual key through XTest, the
// keyboard state through XQueryKeymap, and RegisterHotKey through XGrabKey on
// the root window (under every Caps Lock / Num Lock combination, since the
// user's lock keys must not disable the grab); the grab's KeyPress is reported
// as the hot key.
// Does not implement: any of it on Wayland (there is no X display: synthesis
// and grabs report failure, which the shell tolerates).
#include "platform/desktop/x11_keys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "platform/callback_guard.h"
#include "platform/desktop/key_map.h"
#include "platform/win_constants.h"

namespace ztk::desktop {

namespace {

// display_ is stored as void* so that the header needs no Xlib; every use goes through this cast.
Display* xDisplay(void* display) { return static_cast<Display*>(display); }

// Only Alt, Control and Shift are carried over; any other MOD_* bit is dropped from the grab.
unsigned x11Modifiers(unsigned modifiers) {
  unsigned mask = 0;
  if (modifiers & win::MOD_ALT) mask |= Mod1Mask;
  if (modifiers & win::MOD_CONTROL) mask |= ControlMask;
  if (modifiers & win::MOD_SHIFT) mask |= ShiftMask;
  return mask;
}

// Caps Lock is LockMask and Num Lock is taken as Mod2Mask; these four values give each on/off
// combination of the two.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

}  // namespace

X11Keys::X11Keys() {
  GdkDisplay* display = gdk_display_get_default();
  // On Wayland, or with no display, display_ stays null, and every method then returns false or
  // does nothing.
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  display_ = gdk_x11_display_get_xdisplay(display);
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  // Only whether XTest is there is kept; the event, error and version numbers are not used.
  xtest_ = XTestQueryExtension(xDisplay(display_), &event, &error, &major, &minor);
}

X11Keys::~X11Keys() {
  // Grabs still held are undone on the server, and the filter is removed only if grab() ever
  // installed it.
  for (const auto& grab : grabs_) release(grab);
  if (filtering_) gdk_window_remove_filter(nullptr, filter, this);
}

bool X11Keys::synthesize(unsigned virtualKey, bool keyUp) {
  if (!display_ || !xtest_) return false;
  unsigned keyval = keyvalOf(virtualKey);
  KeyCode code = keyval ? XKeysymToKeycode(xDisplay(display_), keyval) : 0;
  if (!code) return false;
  // The third argument is whether the key is pressed, so a key-up passes False. The flush sends
  // the event at once rather than with later traffic.
  XTestFakeKeyEvent(xDisplay(display_), code, keyUp ? False : True, CurrentTime);
  XFlush(xDisplay(display_));
  return true;
}

bool X11Keys::isDown(unsigned virtualKey) {
  if (!display_) return false;
  char keys[32];
  // The 32 bytes hold one bit per keycode, 0 to 255. For example, keycode 50 is bit 50 % 8 = 2 of
  // byte 50 / 8 = 6.
  XQueryKeymap(xDisplay(display_), keys);
  auto pressed = [&](unsigned keysym) {
    KeyCode code = XKeysymToKeycode(xDisplay(display_), keysym);
    return code && (keys[code / 8] & (1 << (code % 8)));
  };
  switch (virtualKey) {
    // The generic Shift, Control and Alt virtual keys count as down when either the left or the
    // right key is.
    case win::VK_SHIFT: return pressed(XK_Shift_L) || pressed(XK_Shift_R);
    case win::VK_CONTROL: return pressed(XK_Control_L) || pressed(XK_Control_R);
    case win::VK_MENU: return pressed(XK_Alt_L) || pressed(XK_Alt_R);
    default: {
      unsigned keyval = keyvalOf(virtualKey);
      return keyval && pressed(keyval);
    }
  }
}

bool X11Keys::grab(HotKeyTarget& target, int id, unsigned modifiers, unsigned virtualKey) {
  if (!display_) return false;
  unsigned keyval = keyvalOf(virtualKey);
  KeyCode code = keyval ? XKeysymToKeycode(xDisplay(display_), keyval) : 0;
  if (!code) return false;
  Grab grab{&target, id, code, x11Modifiers(modifiers)};
  GdkDisplay* display = gdk_display_get_default();
  ::Window root = DefaultRootWindow(xDisplay(display_));
  // The error trap plus XSync collect any error from these grabs before pop, for example when
  // another client already holds the key.
  gdk_x11_display_error_trap_push(display);
  for (unsigned lock : kLockVariants) {
    XGrabKey(xDisplay(display_), code, grab.modifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
  }
  XSync(xDisplay(display_), False);
  if (gdk_x11_display_error_trap_pop(display) != 0) {
    // Undoes whichever lock variants did succeed, so a failed grab leaves nothing behind.
    release(grab);
    return false;
  }
  grabs_.push_back(grab);
  // One GDK filter serves every grab, so it is added only with the first one.
  if (!filtering_) {
    gdk_window_add_filter(nullptr, filter, this);
    filtering_ = true;
  }
  return true;
}

void X11Keys::release(const Grab& grab) {
  GdkDisplay* display = gdk_display_get_default();
  ::Window root = DefaultRootWindow(xDisplay(display_));
  gdk_x11_display_error_trap_push(display);
  for (unsigned lock : kLockVariants) XUngrabKey(xDisplay(display_), grab.keycode, grab.modifiers | lock, root);
  XSync(xDisplay(display_), False);
  // Errors are dropped: some variants may never have been grabbed, as when release() undoes a
  // failed grab.
  gdk_x11_display_error_trap_pop_ignored(display);
}

void X11Keys::ungrab(HotKeyTarget& target, int id) {
  // Only the first entry for this target and id is released and removed.
  auto found = std::find_if(grabs_.begin(), grabs_.end(),
                            [&](const Grab& g) { return g.target == &target && g.id == id; });
  if (found == grabs_.end()) return;
  release(*found);
  grabs_.erase(found);
}

void X11Keys::ungrabAll(HotKeyTarget& target) {
  for (auto it = grabs_.begin(); it != grabs_.end();) {
    if (it->target == &target) {
      release(*it);
      // erase() returns the next entry, so the loop goes on without skipping or invalidating
      // anything.
      it = grabs_.erase(it);
    } else {
      ++it;
    }
  }
}

GdkFilterReturn X11Keys::filter(GdkXEvent* raw, GdkEvent*, gpointer self) {
  auto* keys = static_cast<X11Keys*>(self);
  auto* event = static_cast<XEvent*>(raw);
  if (event->type != KeyPress) return GDK_FILTER_CONTINUE;
  // The lock bits are cleared, so a key pressed with Caps Lock or Num Lock on still matches the
  // modifiers grabbed.
  unsigned state = event->xkey.state & ~(LockMask | Mod2Mask);
  for (const auto& grab : keys->grabs_) {
    if (grab.keycode == event->xkey.keycode && grab.modifiers == state) {
      // The target and id are copied out first: the handler may re-enter and ungrab, and erasing
      // from grabs_ would leave `grab` dangling.
      HotKeyTarget* target = grab.target;
      int id = grab.id;
      guarded([&] { target->onHotKey(id); });
      // The matched press is consumed, so GDK does not deliver it as an ordinary key event.
      return GDK_FILTER_REMOVE;
    }
  }
  return GDK_FILTER_CONTINUE;
}

}  // namespace ztk::desktop
