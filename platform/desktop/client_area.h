// The main window's client area: a GtkFixed whose natural size is its minimum.
#pragma once

#include <gtk/gtk.h>

namespace ztk::desktop {

// The web view asks to stay as large as its page was last laid out, which is
// as large as the view was: a fixed-size window around it would never shrink
// again after full screen. The client area asks for what its children were
// sized to, and no more.
GtkFixed* newClientArea();

}  // namespace ztk::desktop
