// Numeric values the shell compares exactly: window messages, system-command
// words, virtual keys, hot-key modifiers and display-layer flags. They keep the
// values the game and its movie were built around, whatever the backend.
#pragma once

#include <cstdint>

namespace ztk::win {

// Window messages.
inline constexpr unsigned WM_ACTIVATE = 0x0006;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_DISPLAYCHANGE = 0x007E;
inline constexpr unsigned WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr unsigned WM_NCRBUTTONUP = 0x00A5;
inline constexpr unsigned WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_SYSKEYDOWN = 0x0104;
inline constexpr unsigned WM_SYSKEYUP = 0x0105;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
inline constexpr unsigned WM_MENUCOMMAND = 0x0126;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
inline constexpr unsigned WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
inline constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
inline constexpr unsigned WM_MOUSEWHEEL = 0x020A;
inline constexpr unsigned WM_HOTKEY = 0x0312;

// System-command words (wParam of WM_SYSCOMMAND).
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_MAXIMIZE = 0xF030;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_RESTORE = 0xF120;
inline constexpr unsigned SC_SCREENSAVE = 0xF140;

// Virtual keys.
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;
inline constexpr unsigned VK_MENU = 0x12;
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_APPS = 0x5D;

// Mouse-message key flags (wParam of the mouse messages).
inline constexpr unsigned MK_LBUTTON = 0x0001;
inline constexpr unsigned MK_RBUTTON = 0x0002;
inline constexpr unsigned MK_SHIFT = 0x0004;
inline constexpr unsigned MK_CONTROL = 0x0008;
inline constexpr unsigned MK_MBUTTON = 0x0010;

// Hot-key modifiers.
inline constexpr unsigned MOD_ALT = 0x0001;
inline constexpr unsigned MOD_CONTROL = 0x0002;
inline constexpr unsigned MOD_SHIFT = 0x0004;

// Synthesised key events.
inline constexpr unsigned KEYEVENTF_KEYUP = 0x0002;

// SetWindowPos flags used to change only the z-order band.
inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned SWP_NOACTIVATE = 0x0010;
inline constexpr unsigned SWP_BAND_ONLY = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;  // 0x0013

// Extended window styles.
inline constexpr unsigned WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr unsigned WS_EX_APPWINDOW = 0x00040000;

// Taskbar state bits (ABM_GETSTATE).
inline constexpr unsigned ABS_AUTOHIDE = 0x1;
inline constexpr unsigned ABS_ALWAYSONTOP = 0x2;

// Special folders.
inline constexpr int CSIDL_APPDATA = 26;
inline constexpr int CSIDL_COMMON_APPDATA = 35;

// Display-layer cooperative levels.
inline constexpr unsigned DDSCL_FULLSCREEN = 0x0001;
inline constexpr unsigned DDSCL_ALLOWREBOOT = 0x0002;
inline constexpr unsigned DDSCL_NOWINDOWCHANGES = 0x0004;
inline constexpr unsigned DDSCL_NORMAL = 0x0008;
inline constexpr unsigned DDSCL_EXCLUSIVE = 0x0010;
inline constexpr unsigned DDSCL_ALLOWMODEX = 0x0040;

// Modal results of dialogs and message boxes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

}  // namespace ztk::win
