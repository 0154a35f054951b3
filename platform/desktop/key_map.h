// GDK key values and Windows virtual keys, both ways. The shell and the movie
// were built around virtual keys; the desktop speaks X key symbols.
#pragma once

namespace ztk::desktop {

// 0 when the key has no virtual key we know.
unsigned virtualKeyOf(unsigned gdkKeyval);
// The key symbol to press for a virtual key; 0 when there is none.
unsigned keyvalOf(unsigned virtualKey);

}  // namespace ztk::desktop
