// Main window of the Windows backend.
//
// Implements: caption, border (single or none, the outer size kept), the
// stay-on-top style and the topmost band, bottom of the z-order, position,
// client and outer size, centring on the primary screen, window state,
// show/hide/destroy, foreground and focus (the window hands its focus on to
// the Flash control, as a form does to its active control), the placement,
// window timers (SetTimer with WM_TIMER: no TIMERPROC), the hidden trace
// (OutputDebugString); events: close box and Alt+F4 (WM_CLOSE; the window is
// never destroyed by the system), activation, system commands (their default
// processing only when the shell asks for it), keys while the window itself
// has the focus, the right button on the window, hot keys registered on it,
// timers and display changes.
// Does not implement: the owner's taskbar button (the application's window
// is never shown; the main window carries WS_EX_APPWINDOW).
#include "platform/win32/win32_window.h"

#include <algorithm>

#include "platform/win32/win32_callback_guard.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_strings.h"

namespace ztk::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"ZtkMainWindow";
// The size the form was designed at; the shell sets the game's own size
// before it shows the window.
constexpr Size kInitialClient{775, 562};

void registerClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), kWindowClass, &wc)) return;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
  wc.hIcon = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
  wc.lpszClassName = kWindowClass;
  ::RegisterClassExW(&wc);
}

}  // namespace

Win32Window::Win32Window(HWND owner, WindowEvents& events, FlashPlayerEvents& flashEvents) : events_(events) {
  registerClass();
  RECT outer{0, 0, kInitialClient.width, kInitialClient.height};
  ::AdjustWindowRectEx(&outer, style(), FALSE, WS_EX_APPWINDOW);
  hwnd_ = ::CreateWindowExW(WS_EX_APPWINDOW, kWindowClass, L"", style(), 0, 0, outer.right - outer.left,
                            outer.bottom - outer.top, owner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (hwnd_) {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Window::windowProc));
  }
  player_ = std::make_unique<Win32FlashPlayer>(hwnd_, flashEvents);
  player_->setBounds({0, 0, kInitialClient.width, kInitialClient.height});
}

Win32Window::~Win32Window() {
  destroy();
}

DWORD Win32Window::style() const {
  const DWORD common = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (border_ == BorderStyle::None) return common | WS_POPUP;
  return common | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
}

std::string Win32Window::caption() const {
  return caption_;
}

void Win32Window::setCaption(const std::string& caption) {
  caption_ = caption;
  if (hwnd_) ::SetWindowTextW(hwnd_, wide(caption).c_str());
}

BorderStyle Win32Window::border() const {
  return border_;
}

void Win32Window::setBorder(BorderStyle border) {
  if (border == border_ || !hwnd_) {
    border_ = border;
    return;
  }
  // The outer rectangle stays where it is; the client area follows the frame.
  RECT outer;
  ::GetWindowRect(hwnd_, &outer);
  border_ = border;
  const DWORD visible = ::GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE;
  ::SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(style() | visible));
  ::SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

FormStyle Win32Window::formStyle() const {
  return formStyle_;
}

void Win32Window::setFormStyle(FormStyle style) {
  formStyle_ = style;
  setTopmost(style == FormStyle::StayOnTop);
}

void Win32Window::setTopmost(bool topmost) {
  if (hwnd_) {
    ::SetWindowPos(hwnd_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Win32Window::sendToBottom() {
  if (hwnd_) ::SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

Point Win32Window::position() const {
  RECT outer{};
  if (hwnd_) ::GetWindowRect(hwnd_, &outer);
  return {outer.left, outer.top};
}

void Win32Window::setPosition(Point position) {
  if (hwnd_) {
    ::SetWindowPos(hwnd_, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Win32Window::setLeft(int left) {
  setPosition({left, position().y});
}

void Win32Window::setTop(int top) {
  setPosition({position().x, top});
}

Size Win32Window::clientSize() const {
  RECT client{};
  if (hwnd_) ::GetClientRect(hwnd_, &client);
  return {client.right - client.left, client.bottom - client.top};
}

void Win32Window::resizeClient(Size client) {
  if (!hwnd_) return;
  RECT outer{0, 0, client.width, client.height};
  ::AdjustWindowRectEx(&outer, style(), FALSE, static_cast<DWORD>(::GetWindowLongW(hwnd_, GWL_EXSTYLE)));
  ::SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::setClientWidth(int width) {
  resizeClient({width, clientSize().height});
}

void Win32Window::setClientHeight(int height) {
  resizeClient({clientSize().width, height});
}

Size Win32Window::outerSize() const {
  RECT outer{};
  if (hwnd_) ::GetWindowRect(hwnd_, &outer);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void Win32Window::centreOnScreen() {
  const Size outer = outerSize();
  setPosition({(::GetSystemMetrics(SM_CXSCREEN) - outer.width) / 2,
               (::GetSystemMetrics(SM_CYSCREEN) - outer.height) / 2});
}

void Win32Window::repaint() {
  if (!hwnd_) return;
  ::InvalidateRect(hwnd_, nullptr, TRUE);
  ::UpdateWindow(hwnd_);
}

WindowState Win32Window::state() const {
  if (!hwnd_) return WindowState::Normal;
  if (!::IsWindowVisible(hwnd_)) return hiddenState_;
  if (::IsIconic(hwnd_)) return WindowState::Minimized;
  if (::IsZoomed(hwnd_)) return WindowState::Maximized;
  return WindowState::Normal;
}

void Win32Window::setState(WindowState state) {
  if (!hwnd_) return;
  if (!::IsWindowVisible(hwnd_)) {
    hiddenState_ = state;
    return;
  }
  if (state == this->state()) return;
  switch (state) {
    case WindowState::Minimized: ::ShowWindow(hwnd_, SW_MINIMIZE); break;
    case WindowState::Maximized: ::ShowWindow(hwnd_, SW_MAXIMIZE); break;
    case WindowState::Normal: ::ShowWindow(hwnd_, SW_RESTORE); break;
  }
}

bool Win32Window::visible() const {
  return hwnd_ && ::IsWindowVisible(hwnd_);
}

void Win32Window::show() {
  if (!hwnd_) return;
  // The shell lays the window out in its show handler, before it appears.
  events_.onShow();
  if (!hwnd_ || visible()) return;
  const int command = hiddenState_ == WindowState::Minimized   ? SW_SHOWMINIMIZED
                      : hiddenState_ == WindowState::Maximized ? SW_SHOWMAXIMIZED
                                                               : SW_SHOWNORMAL;
  ::ShowWindow(hwnd_, command);
  ::UpdateWindow(hwnd_);
}

void Win32Window::hide() {
  if (!hwnd_) return;
  hiddenState_ = state();
  ::ShowWindow(hwnd_, SW_HIDE);
}

void Win32Window::destroy() {
  if (!hwnd_) return;
  for (int id : timers_) ::KillTimer(hwnd_, static_cast<UINT_PTR>(id));
  timers_.clear();
  player_->destroy();
  HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  ::DestroyWindow(hwnd);
  auto handlers = std::move(destroyedHandlers_);
  for (auto& handler : handlers) handler();
}

bool Win32Window::isForeground() const {
  return hwnd_ && ::GetForegroundWindow() == hwnd_;
}

void Win32Window::setFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

void Win32Window::sendSetFocus() {
  if (hwnd_) ::SendMessageW(hwnd_, WM_SETFOCUS, 0, 0);
}

void Win32Window::bringApplicationToFront() {
  if (hwnd_ && visible()) ::SetForegroundWindow(hwnd_);
}

void Win32Window::restoreApplication() {
  if (hwnd_ && ::IsIconic(hwnd_)) ::ShowWindow(hwnd_, SW_RESTORE);
}

void Win32Window::defaultSysCommand(unsigned command) {
  if (hwnd_) ::DefWindowProcW(hwnd_, WM_SYSCOMMAND, command, sysCommandParam_);
}

std::optional<WindowPlacement> Win32Window::placement() const {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!hwnd_ || !::GetWindowPlacement(hwnd_, &wp)) return std::nullopt;
  const RECT& r = wp.rcNormalPosition;
  WindowPlacement placement{{r.left, r.top, r.right - r.left, r.bottom - r.top}, WindowState::Normal};
  if (wp.showCmd == SW_SHOWMINIMIZED) placement.state = WindowState::Minimized;
  if (wp.showCmd == SW_SHOWMAXIMIZED) placement.state = WindowState::Maximized;
  return placement;
}

void Win32Window::setPlacement(const WindowPlacement& placement) {
  if (!hwnd_) return;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  ::GetWindowPlacement(hwnd_, &wp);
  const Rect& r = placement.normalBounds;
  wp.rcNormalPosition = {r.left, r.top, r.left + r.width, r.top + r.height};
  wp.flags = 0;
  if (visible()) {
    wp.showCmd = placement.state == WindowState::Minimized   ? SW_SHOWMINIMIZED
                 : placement.state == WindowState::Maximized ? SW_SHOWMAXIMIZED
                                                             : SW_SHOWNORMAL;
  } else {
    wp.showCmd = SW_HIDE;
    hiddenState_ = placement.state;
  }
  ::SetWindowPlacement(hwnd_, &wp);
}

void Win32Window::startTimer(int id, unsigned intervalMs, std::string_view) {
  if (!hwnd_ || timers_.contains(id)) return;
  if (::SetTimer(hwnd_, static_cast<UINT_PTR>(id), intervalMs, nullptr)) timers_.insert(id);
}

void Win32Window::stopTimer(int id) {
  if (timers_.erase(id) && hwnd_) ::KillTimer(hwnd_, static_cast<UINT_PTR>(id));
}

bool Win32Window::timerRunning(int id) const {
  return timers_.contains(id);
}

// Never shown; a debugger or DebugView shows them to whoever investigates.
void Win32Window::appendTrace(const std::string& line) {
  ::OutputDebugStringW(wide("ztk trace " + line + "\n").c_str());
}

void Win32Window::setPanelCaption(const std::string& text) {
  ::OutputDebugStringW(wide("ztk panel " + text + "\n").c_str());
}

FlashPlayer& Win32Window::flashPlayer() {
  return *player_;
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The shell decides whether and when the window goes.
      guarded([&] { events_.onCloseRequest(); });
      return 0;
    case WM_ACTIVATE: {
      // As a form does: an activated window hands the focus to its control.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && !player_->focus()) ::SetFocus(hwnd_);
      guarded([&] { events_.onActivate(); });
      return 0;
    }
    case WM_SETFOCUS: player_->focus(); return 0;
    case WM_SYSCOMMAND: {
      const LPARAM outer = sysCommandParam_;
      sysCommandParam_ = lParam;
      guarded([&] { events_.onSysCommand(static_cast<unsigned>(wParam)); });
      sysCommandParam_ = outer;
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
      const InputMessage input = inputMessageOf(message, wParam, lParam);
      guarded([&] { events_.onKey(input); });
      // Alt+F4 and the system menu's keys still work.
      if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) break;
      return 0;
    }
    case WM_RBUTTONDOWN: guarded([&] { events_.onRightButtonDown(); }); return 0;
    case WM_HOTKEY: guarded([&] { events_.onHotKey(static_cast<int>(wParam)); }); return 0;
    case WM_TIMER:
      if (timers_.contains(static_cast<int>(wParam))) {
        guarded([&] { events_.onTimer(static_cast<int>(wParam)); });
      }
      return 0;
    case WM_DISPLAYCHANGE: guarded([&] { events_.onDisplayChange(); }); break;
    default: break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Win32Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || self->hwnd_ != hwnd) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

}  // namespace ztk::win32
