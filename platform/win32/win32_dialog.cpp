// Dialogs of the Windows backend. The modal results are the system's own IDOK,
// IDCANCEL, IDYES and IDNO, which the shell's constants copy.
//
//
// Implements: MessageBoxW (Ok or Yes/No, no icon or the question icon); the
// laid-out dialog as a window of our own class with STATIC and BUTTON
// children at their exact pixel positions in a client area of the layout's
// size, single border or none, centred on the primary screen, in the
// layout's font; a label's colour (WM_CTLCOLORSTATIC) and hand cursor; a
// label with a link is clickable (SS_NOTIFY: a plain STATIC lets clicks fall
// through to the window behind it); Tab moves in tab order; Enter presses the
// focused button and Escape does nothing, since the dialog has neither a
// default nor a cancel button.
// Does not implement: Delphi's exact dialog units (positions are pixels, as
// the layout gives them).
#include "platform/win32/win32_dialog.h"

#include <algorithm>
#include <vector>

#include "platform/win32/win32_callback_guard.h"
#include "platform/win32/win32_strings.h"

namespace ztk::win32 {

int runMessageBox(HWND owner, const std::string& caption, const std::string& text, MessageButtons buttons,
                  MessageIcon icon) {
  UINT type = buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
  if (icon == MessageIcon::Question) type |= MB_ICONQUESTION;
  if (!owner) type |= MB_TASKMODAL | MB_SETFOREGROUND;
  const int answer = ::MessageBoxW(owner, wide(text).c_str(), wide(caption).c_str(), type);
  // A handler run by the box's own loop may have ended the program.
  ExitLatch::rethrowPendingExit();
  if (buttons == MessageButtons::YesNo) return answer == IDYES ? IDYES : IDNO;
  return IDOK;
}

namespace {

constexpr wchar_t kDialogClass[] = L"ZtkDialog";
constexpr int kFirstControlId = 100;

class Win32Dialog : public ModalDialog {
 public:
  Win32Dialog(const DialogLayout& layout, DialogEvents& events) : layout_(layout), events_(events) {
    registerClass();
    const DWORD style = layout.singleBorder ? (WS_POPUP | WS_CAPTION | WS_SYSMENU) : WS_POPUP;
    RECT outer{0, 0, layout.client.width, layout.client.height};
    ::AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    int left = CW_USEDEFAULT;
    int top = CW_USEDEFAULT;
    if (layout.centredOnScreen) {
      left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
      top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    hwnd_ = ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kDialogClass,
                              wide(layout.caption).c_str(), style, left, top, width, height, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), this);
    if (!hwnd_) return;
    font_ = createFont(layout);
    for (std::size_t index = 0; index < layout.controls.size(); ++index) createControl(index);
  }

  ~Win32Dialog() override {
    if (hwnd_) ::DestroyWindow(hwnd_);
    if (font_) ::DeleteObject(font_);
  }

  int showModal() override {
    if (!hwnd_) return IDCANCEL;
    ended_ = false;
    result_ = 0;
    ::ShowWindow(hwnd_, SW_SHOWNORMAL);
    ::SetForegroundWindow(hwnd_);
    if (HWND first = firstInTabOrder()) ::SetFocus(first);
    MSG msg;
    while (!ended_) {
      const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        // The quit belongs to whoever runs the loop outside ours.
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got < 0) break;
      if (filterKey(msg)) continue;
      if (::IsDialogMessageW(hwnd_, &msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::ShowWindow(hwnd_, SW_HIDE);
    ExitLatch::rethrowPendingExit();
    return ended_ ? result_ : IDCANCEL;
  }

  void endModal(int result) override {
    result_ = result;
    ended_ = true;
  }

 private:
  static void registerClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), kDialogClass, &wc)) return;
    wc.lpfnWndProc = &Win32Dialog::windowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kDialogClass;
    ::RegisterClassExW(&wc);
  }

  static HFONT createFont(const DialogLayout& layout) {
    if (layout.fontName.empty() || layout.fontPoints <= 0) return nullptr;
    HDC screen = ::GetDC(nullptr);
    const int height = -::MulDiv(layout.fontPoints, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         wide(layout.fontName).c_str());
  }

  void createControl(std::size_t index) {
    const DialogControl& control = layout_.controls[index];
    const bool label = control.kind == DialogControl::Kind::Label;
    DWORD style = WS_CHILD | (control.visible ? WS_VISIBLE : 0);
    if (label) {
      style |= control.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
      // Without SS_NOTIFY a click on a STATIC goes to the window behind it.
      if (!control.link.empty()) style |= SS_NOTIFY;
    } else {
      style |= BS_PUSHBUTTON | WS_TABSTOP;
    }
    HWND child = ::CreateWindowExW(0, label ? L"STATIC" : L"BUTTON", wide(control.text).c_str(), style,
                                   control.bounds.left, control.bounds.top, control.bounds.width,
                                   control.bounds.height, hwnd_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index)),
                                   ::GetModuleHandleW(nullptr), nullptr);
    if (font_) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    children_.push_back(child);
  }

  // The children in tab order, for Tab and for the first focus; the z-order
  // the dialog manager walks is the creation order, so it is set here.
  HWND firstInTabOrder() {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < children_.size(); ++i) {
      if (layout_.controls[i].kind == DialogControl::Kind::Button) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
      return layout_.controls[a].tabOrder < layout_.controls[b].tabOrder;
    });
    HWND previous = HWND_TOP;
    HWND first = nullptr;
    for (std::size_t i : order) {
      ::SetWindowPos(children_[i], previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      previous = children_[i];
      if (!first && ::IsWindowVisible(children_[i])) first = children_[i];
    }
    return first;
  }

  // Enter presses the focused button; Escape is nobody's.
  bool filterKey(const MSG& msg) {
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR;
    if (!key || (msg.hwnd != hwnd_ && !::IsChild(hwnd_, msg.hwnd))) return false;
    const bool enter = msg.message == WM_CHAR ? msg.wParam == L'\r' : msg.wParam == VK_RETURN;
    const bool escape = msg.message == WM_CHAR ? msg.wParam == 0x1B : msg.wParam == VK_ESCAPE;
    if (!enter && !escape) return false;
    if (enter && msg.message == WM_KEYDOWN) {
      const auto focused = std::find(children_.begin(), children_.end(), ::GetFocus());
      if (focused != children_.end() &&
          layout_.controls[focused - children_.begin()].kind == DialogControl::Kind::Button) {
        guarded([&] { events_.onClick(static_cast<std::size_t>(focused - children_.begin())); });
      }
    }
    return true;
  }

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_COMMAND: {
        const int index = LOWORD(wParam) - kFirstControlId;
        if (index >= 0 && static_cast<std::size_t>(index) < children_.size() &&
            HIWORD(wParam) == BN_CLICKED) {
          guarded([&] { events_.onClick(static_cast<std::size_t>(index)); });
        }
        return 0;
      }
      case WM_CLOSE: guarded([&] { events_.onCloseBox(); }); return 0;
      case WM_CTLCOLORSTATIC: {
        const DialogControl* control = controlOf(reinterpret_cast<HWND>(lParam));
        HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        if (control && control->colour) {
          const std::uint32_t rgb = *control->colour;
          ::SetTextColor(dc, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        }
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
      }
      case WM_SETCURSOR: {
        const DialogControl* control = controlOf(reinterpret_cast<HWND>(wParam));
        if (control && control->handCursor) {
          ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
          return TRUE;
        }
        break;
      }
      default: break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
  }

  const DialogControl* controlOf(HWND child) const {
    const auto found = std::find(children_.begin(), children_.end(), child);
    return found == children_.end() ? nullptr : &layout_.controls[found - children_.begin()];
  }

  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      auto* self = static_cast<Win32Dialog*>(create->lpCreateParams);
      self->hwnd_ = hwnd;
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Dialog*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || message == WM_NCDESTROY) {
      if (self) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
  }

  DialogLayout layout_;
  DialogEvents& events_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<HWND> children_;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace

std::unique_ptr<ModalDialog> makeDialog(const DialogLayout& layout, DialogEvents& events) {
  return std::make_unique<Win32Dialog>(layout, events);
}

}  // namespace ztk::win32
