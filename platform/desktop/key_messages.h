// GDK key and pointer state in the form the shell's filter reads: Windows key
// messages (WM_SYSKEY* while Alt is held), MOD_* modifiers, auto-repeat.
#pragma once

#include <gdk/gdk.h>

#include <set>

#include "platform/flash_player.h"

namespace ztk::desktop {

unsigned modifiersOf(unsigned gdkState);

// `down` holds the virtual keys pressed and not yet released; it is updated.
InputMessage keyMessage(const GdkEventKey* event, unsigned virtualKey, std::set<unsigned>& down);

}  // namespace ztk::desktop
