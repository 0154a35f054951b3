// Desktop port of the Windows program.
//
// Implements: arguments and executable path (given by the composition
// root); the primary screen's size, LOGPIXELSX, the monitor count; the
// taskbar as the "Shell_TrayWnd" window and its ABM_GETSTATE bits; the
// special folders through SHGetFolderPathW; opening an address with
// ShellExecuteW's "open" verb; MessageBoxW and laid-out dialogs
// (win32_dialog); keybd_event, GetKeyState and RegisterHotKey; the
// application object: its hidden owner window (WS_EX_TOOLWINDOW on request)
// and title, the message loop with the application's message filter, the
// process exit.
// Does not implement: the application window's own taskbar button (it is
// never shown; the main window carries the button).
#include "platform/win32/win32_desktop.h"

#include <shellapi.h>
#include <shlobj.h>

#include <stdexcept>

#include "platform/win32/win32_callback_guard.h"
#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_strings.h"
#include "platform/win32/win32_window.h"

namespace ztk::win32 {

namespace {

constexpr wchar_t kApplicationClass[] = L"ZtkApplication";
constexpr wchar_t kHotKeyClass[] = L"ZtkHotKeys";

// Registers a class at most once per module: if GetClassInfoExW already finds the name, the first
// registration stands and `procedure` is ignored. The icon is the executable's resource with id 1.
void registerClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name, &wc)) return;
  wc.lpfnWndProc = procedure;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hIcon = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
  wc.lpszClassName = name;
  ::RegisterClassExW(&wc);
}

// Hot keys of targets other than the main window arrive here.
LRESULT CALLBACK hotKeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOTKEY) {
    // The target was stored in GWLP_USERDATA by hotKeyWindowOf, and wParam carries the id given to
    // RegisterHotKey; guarded keeps the handler's exceptions from unwinding into the system's
    // dispatch.
    if (auto* target = reinterpret_cast<HotKeyTarget*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      guarded([&] { target->onHotKey(static_cast<int>(wParam)); });
    }
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

Win32Desktop::Win32Desktop(std::vector<std::string> arguments, std::string executablePath)
    : arguments_(std::move(arguments)), executablePath_(std::move(executablePath)) {}

// Destroys the hidden hot-key windows and the application window if it was made; the main window
// is owned by whoever holds createMainWindow's result, not by this object.
Win32Desktop::~Win32Desktop() {
  for (auto& [target, hwnd] : hotKeyWindows_) ::DestroyWindow(hwnd);
  if (application_) ::DestroyWindow(application_);
}

std::vector<std::string> Win32Desktop::arguments() {
  return arguments_;
}

std::string Win32Desktop::executablePath() {
  return executablePath_;
}

Size Win32Desktop::screenSize() {
  // The primary monitor's size in pixels, not the whole virtual desktop spanning every monitor.
  return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

std::optional<int> Win32Desktop::screenDpi() {
  HDC screen = ::GetDC(nullptr);
  if (!screen) return std::nullopt;
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  // A missing screen DC or a non-positive answer gives no value instead of a guess.
  return dpi > 0 ? std::optional<int>(dpi) : std::nullopt;
}

int Win32Desktop::monitorCount() {
  return ::GetSystemMetrics(SM_CMONITORS);
}

std::optional<Rect> Win32Desktop::taskbarRect() {
  HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", nullptr);
  RECT r;
  if (!taskbar || !::GetWindowRect(taskbar, &r)) return std::nullopt;
  // The RECT's corners become left, top, width and height: a taskbar from (0,1040) to (1920,1080)
  // gives {0, 1040, 1920, 40}.
  return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

unsigned Win32Desktop::taskbarState() {
  APPBARDATA data{};
  data.cbSize = sizeof data;
  // For ABM_GETSTATE only cbSize needs filling; the answer is the auto-hide and always-on-top
  // bits.
  return static_cast<unsigned>(::SHAppBarMessage(ABM_GETSTATE, &data));
}

std::optional<std::string> Win32Desktop::specialFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  // Asks for the folder's current location; a failing HRESULT gives no value.
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return std::nullopt;
  return shellPath(path);
}

void Win32Desktop::openAddress(const std::string& address) {
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success with a value above 32; anything up to 32 is an error code, which
  // becomes an exception.
  if (result <= 32) throw std::runtime_error("cannot open " + address);
}

int Win32Desktop::messageBox(const std::string& caption, const std::string& text, MessageButtons buttons,
                             MessageIcon icon) {
  // The box has the main window as owner only while that window is shown; with no owner,
  // runMessageBox makes it task-modal and brings it to the foreground.
  HWND owner = mainWindow_ && mainWindow_->visible() ? mainWindow_->handle() : nullptr;
  return runMessageBox(owner, caption, text, buttons, icon);
}

std::unique_ptr<ModalDialog> Win32Desktop::createDialog(const DialogLayout& layout, DialogEvents& events) {
  return makeDialog(layout, events);
}

// The scan code is looked up from the virtual key so the synthesized event carries both; `flags`
// go to keybd_event unchanged.
void Win32Desktop::synthesizeKey(unsigned vk, unsigned flags) {
  ::keybd_event(static_cast<BYTE>(vk), static_cast<BYTE>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), flags, 0);
}

// The key's state as of the message being handled, which is what a filter
// deciding about that message must see.
bool Win32Desktop::keyIsDown(unsigned vk) {
  // The high bit of the SHORT marks a key that is down, which makes it negative.
  return ::GetKeyState(static_cast<int>(vk)) < 0;
}

HWND Win32Desktop::hotKeyWindowOf(HotKeyTarget& target) {
  if (mainWindow_ && &target == &mainWindow_->hotKeyTarget()) return mainWindow_->handle();
  // Hidden windows are keyed by the target's address and kept until this object is destroyed, so
  // each target gets at most one.
  if (auto found = hotKeyWindows_.find(&target); found != hotKeyWindows_.end()) return found->second;
  registerClass(kHotKeyClass, hotKeyProc);
  // A message-only window (HWND_MESSAGE parent) receives WM_HOTKEY without ever being shown.
  HWND hwnd = ::CreateWindowExW(0, kHotKeyClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  // A failed creation is not cached, so the next call tries again; registerHotKey then returns
  // false.
  if (!hwnd) return nullptr;
  ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&target));
  hotKeyWindows_[&target] = hwnd;
  return hwnd;
}

bool Win32Desktop::registerHotKey(HotKeyTarget& target, int id, unsigned modifiers, unsigned vk) {
  HWND hwnd = hotKeyWindowOf(target);
  // False when there is no window or the system refuses, for example when the combination is
  // already registered.
  return hwnd && ::RegisterHotKey(hwnd, id, modifiers, vk);
}

void Win32Desktop::unregisterHotKey(HotKeyTarget& target, int id) {
  if (HWND hwnd = hotKeyWindowOf(target)) ::UnregisterHotKey(hwnd, id);
}

HWND Win32Desktop::applicationWindow() {
  if (application_) return application_;
  // The class answers everything through DefWindowProcW; the window is zero-sized, is never shown
  // here, and takes the title set so far.
  registerClass(kApplicationClass, DefWindowProcW);
  application_ = ::CreateWindowExW(0, kApplicationClass, wide(title_).c_str(),
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr,
                                   nullptr, ::GetModuleHandleW(nullptr), nullptr);
  return application_;
}

std::string Win32Desktop::applicationTitle() {
  return title_;
}

void Win32Desktop::setApplicationTitle(const std::string& title) {
  title_ = title;
  // Setting a title makes the application window if there is none yet, so the caption always
  // follows title_.
  if (HWND hwnd = applicationWindow()) ::SetWindowTextW(hwnd, wide(title).c_str());
}

void Win32Desktop::setOwnerToolWindow(bool on) {
  HWND hwnd = applicationWindow();
  if (!hwnd) return;
  LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  // Only the WS_EX_TOOLWINDOW bit changes; every other extended style is kept.
  style = on ? (style | WS_EX_TOOLWINDOW) : (style & ~static_cast<LONG_PTR>(WS_EX_TOOLWINDOW));
  ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style);
}

void Win32Desktop::setMessageFilter(std::function<bool(unsigned, unsigned)> filter) {
  messageFilter_ = std::move(filter);
}

std::unique_ptr<Window> Win32Desktop::createMainWindow(WindowEvents& events, FlashPlayerEvents& flashEvents) {
  auto window = std::make_unique<Win32Window>(applicationWindow(), events, flashEvents);
  Win32Window* raw = window.get();
  mainWindow_ = raw;
  // Clears mainWindow_ only if it still points at this window, so destroying an earlier window
  // does not forget a later one.
  raw->onDestroyed([this, raw] {
    if (mainWindow_ == raw) mainWindow_ = nullptr;
  });
  return window;
}

HWND Win32Desktop::mainWindow() const {
  return mainWindow_ ? mainWindow_->handle() : nullptr;
}

void Win32Desktop::runMessageLoop() {
  MSG msg;
  // Stops on WM_QUIT, on GetMessageW's error result of -1, or on an exit latched by a callback
  // before the next wait.
  while (!ExitLatch::pending() && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    bool handled = false;
    if (messageFilter_) {
      guarded([&] { handled = messageFilter_(msg.message, static_cast<unsigned>(msg.wParam)); });
    }
    // A filter answering true swallows the message before translation and dispatch; an exception
    // in it counts as not handled, or latches an exit.
    if (handled) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  // Carries a latched exit up as ProcessExit; a plain WM_QUIT returns normally.
  ExitLatch::rethrowPendingExit();
}

// Posts WM_QUIT with code 0 without latching anything, so runMessageLoop returns instead of
// throwing.
void Win32Desktop::quitMessageLoop() {
  ::PostQuitMessage(0);
}

// Throws instead of ending the process, so frames unwind up to the process entry; inside a guarded
// callback the throw is latched and rethrown once the loop ends.
void Win32Desktop::exitProcess(int code) {
  throw ProcessExit{code};
}

}  // namespace ztk::win32
