// Window messages of the keyboard and the mouse in the form the shell's
// filters read them.
#pragma once

#include <windows.h>

#include "platform/flash_player.h"

namespace ztk::win32 {

bool isKeyMessage(UINT message);
bool isMouseMessage(UINT message);
// The message with the MOD_* keys held now and, for a key-down, whether it
// is an auto-repeat.
InputMessage inputMessageOf(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ztk::win32
