// The main window's client area: a GtkFixed as large as it is asked to be,
// whatever its children.
#pragma once

#include <gtk/gtk.h>

namespace ztk::desktop {

// A GtkFixed would grow to hold a child that reaches past it, and the window
// with it; a window's client area clips its children instead. A Flash
// control placed wider than the client area (the shell centres it, left
// edge negative) is cut at the edges, and one laid out past a full-screen
// output cannot hold the window larger than the output. The web view also
// asks to stay as large as its page was last laid out, which would keep the
// window at its full-screen size after it leaves full screen. The client
// area's size is its size request alone.
GtkFixed* newClientArea();

}  // namespace ztk::desktop
