// GDK input events in the form the shell's filter reads: Windows key messages
// (WM_SYSKEY* while Alt is held) with MOD_* modifiers and auto-repeat, and
// mouse messages with MK_* key flags and client coordinates.
#pragma once

#include <gdk/gdk.h>

#include <optional>
#include <set>

#include "platform/flash_player.h"

namespace ztk::desktop {

unsigned modifiersOf(unsigned gdkState);

// `down` holds the virtual keys pressed and not yet released; it is updated.
InputMessage keyMessage(const GdkEventKey* event, unsigned virtualKey, std::set<unsigned>& down);

// nullopt for buttons Windows has no message for, and for triple clicks.
std::optional<InputMessage> buttonMessage(const GdkEventButton* event);
InputMessage motionMessage(const GdkEventMotion* event);
InputMessage scrollMessage(const GdkEventScroll* event);

}  // namespace ztk::desktop
