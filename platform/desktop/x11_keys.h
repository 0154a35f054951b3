// Keys at the X server: synthesised key events (XTest), the keyboard's state,
// and system-wide hot keys (key grabs on the root window).
#pragma once

#include <gdk/gdk.h>

#include <vector>

#include "platform/events.h"

namespace ztk::desktop {

class X11Keys {
 public:
  X11Keys();
  ~X11Keys();
  X11Keys(const X11Keys&) = delete;
  X11Keys& operator=(const X11Keys&) = delete;

  // False without an X display or without XTest.
  bool synthesize(unsigned virtualKey, bool keyUp);
  bool isDown(unsigned virtualKey);
  // MOD_* modifiers; false when the key is grabbed by someone else.
  bool grab(HotKeyTarget& target, int id, unsigned modifiers, unsigned virtualKey);
  void ungrab(HotKeyTarget& target, int id);
  void ungrabAll(HotKeyTarget& target);

 private:
  struct Grab {
    HotKeyTarget* target;
    int id;
    unsigned keycode;
    unsigned modifiers;
  };
  static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer self);
  void release(const Grab& grab);

  void* display_ = nullptr;
  bool xtest_ = false;
  std::vector<Grab> grabs_;
  bool filtering_ = false;
};

}  // namespace ztk::desktop
