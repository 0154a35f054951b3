/*
 * Classifies window messages as key or mouse by the system's ranges and packs one into an
 * InputMessage: pointer coordinates for mouse messages, Alt, Ctrl and Shift from GetKeyState, and
 * the auto-repeat flag for key-downs.
 */
#include "platform/win32/win32_input.h"

#include <windowsx.h>

namespace ztk::win32 {

bool isKeyMessage(UINT message) {
  return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

bool isMouseMessage(UINT message) {
  return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

InputMessage inputMessageOf(UINT message, WPARAM wParam, LPARAM lParam) {
  InputMessage input;
  input.message = message;
  input.wParam = static_cast<unsigned>(wParam);
  if (isMouseMessage(message)) {
    input.x = GET_X_LPARAM(lParam);
    input.y = GET_Y_LPARAM(lParam);
  }
  // The state as of this message, not of the keyboard now: GetKeyState.
  if (::GetKeyState(VK_MENU) < 0) input.modifiers |= MOD_ALT;
  if (::GetKeyState(VK_CONTROL) < 0) input.modifiers |= MOD_CONTROL;
  if (::GetKeyState(VK_SHIFT) < 0) input.modifiers |= MOD_SHIFT;
  const bool keyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  // Bit 30 of lParam is set when the key was already down, so a held key's repeated WM_KEYDOWN
  // reports repeat.
  input.repeat = keyDown && (lParam & (1L << 30)) != 0;
  return input;
}

}  // namespace ztk::win32
