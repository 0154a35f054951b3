// The Windows display device, run under Wine on a virtual desktop by
// tests/win32/run-media-tests (Wine sets display modes only there).
//
//   ztk-win32-display-device-test WIDTHxHEIGHT
//
// WIDTHxHEIGHT is the desktop's own mode, which every case must leave behind.
// The exit status is the number of failed cases.
#include <ddraw.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "display/dx_draw.h"
#include "platform/win32/win32_display_device.h"
#include "tests/win32/test_cases.h"

namespace {

using ztk::DisplayError;
using ztk::DisplayMode;
using ztk::Win32DisplayDevice;
using ztk::wintest::check;

// What the game asks for when it takes the screen.
constexpr unsigned kExclusive =
    DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX | DDSCL_NOWINDOWCHANGES | DDSCL_ALLOWREBOOT;

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Set from the command line in main; every case compares the screen against it.
Size desktop;
// Filled by windowProcedure with each WM_DISPLAYCHANGE size. It is never cleared automatically, so
// a case clears it before waiting for a particular change.
std::vector<Size> displayChanges;

std::string text(Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}
// Prints a mode as width x height x bits, for example "1024x768x32".
std::string text(const DisplayMode& mode) {
  return text(Size{mode.width, mode.height}) + "x" + std::to_string(mode.bitsPerPixel);
}

// The primary screen's size as the system reports it now, read fresh on each call.
Size screen() {
  return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // For this message lParam carries the new width in its low word and the height in its high word.
  if (message == WM_DISPLAYCHANGE) displayChanges.push_back({LOWORD(lParam), HIWORD(lParam)});
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void pumpMessages() {
  MSG message;
  // Drains this thread's queue without blocking; windowProcedure sees messages only when they are
  // dispatched here.
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Wine tells the windows of a mode change from its desktop process, so the
// message may come a little after the call that changed the mode.
bool displayChangeArrives(Size size) {
  // 500 rounds of 10 ms allow about five seconds. Any recorded size counts, including one that
  // arrived before the call.
  for (int round = 0; round < 500; ++round) {
    pumpMessages();
    for (const Size& seen : displayChanges) {
      if (seen == size) return true;
    }
    ::Sleep(10);
  }
  return false;
}

class TestWindow {
 public:
  TestWindow() {
    // The class is registered in main, so a TestWindow made before main registers it would fail
    // the check below.
    handle_ = ::CreateWindowExW(0, L"ztk-display-test", L"display test", WS_POPUP | WS_VISIBLE, 0, 0, 640,
                                480, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    check(handle_ != nullptr, "the test window created");
    pumpMessages();
  }
  ~TestWindow() { destroy(); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND handle() const { return handle_; }
  // Nulling the handle makes a second call, such as the destructor's after an explicit destroy, do
  // nothing. Pumping delivers the messages that destruction posts.
  void destroy() {
    if (handle_) ::DestroyWindow(handle_);
    handle_ = nullptr;
    pumpMessages();
  }

 private:
  HWND handle_ = nullptr;
};

// Only DisplayError counts; any other exception propagates out of the case.
bool throwsDisplayError(Win32DisplayDevice& device, unsigned flags) {
  try {
    device.setCooperativeLevel(flags);
  } catch (const DisplayError&) {
    return true;
  }
  return false;
}

// Every case leaves the desktop as it found it; one that does not would
// spoil the cases after it, so this is checked after each.
void desktopIsBack(const std::string& after) {
  pumpMessages();
  check(screen() == desktop,
        "the desktop's " + text(desktop) + " back after " + after + ", not " + text(screen()));
}

void enterAndLeave(const DisplayMode& mode) {
  TestWindow window;
  // The device asks for the window through this callback. window is declared first, so it outlives
  // the device.
  Win32DisplayDevice device([&window] { return window.handle(); });
  device.setCooperativeLevel(kExclusive);
  // Cleared after the cooperative level is set, so only the mode change below can satisfy the
  // wait.
  displayChanges.clear();
  check(device.setDisplayMode(mode), text(mode) + " set");
  const Size wanted{mode.width, mode.height};
  check(screen() == wanted,
        "the screen measures " + text(wanted) + " while it is set, not " + text(screen()));
  check(displayChangeArrives(wanted), "WM_DISPLAYCHANGE for " + text(wanted));
  // Cleared again, so the desktop's size must come from release, not from an earlier message.
  displayChanges.clear();
  device.release();
  check(displayChangeArrives(desktop), "WM_DISPLAYCHANGE for the desktop's " + text(desktop) + " on release");
  desktopIsBack("release from " + text(mode));
}

const std::vector<ztk::wintest::Case> kCases = {
    {"no window to attach to",
     [] {
       Win32DisplayDevice device([] { return HWND(nullptr); });
       check(throwsDisplayError(device, kExclusive), "DisplayError for the exclusive level");
       check(throwsDisplayError(device, DDSCL_NORMAL), "DisplayError for the normal level");
       // A null callback gives the device no way to find a window at all.
       Win32DisplayDevice unnamed(nullptr);
       check(throwsDisplayError(unnamed, kExclusive), "DisplayError without a way to find the window");
     }},
    {"a window that is gone",
     [] {
       TestWindow window;
       const HWND handle = window.handle();
       window.destroy();
       // The handle was taken before destroy, so the callback returns a handle to a window that no
       // longer exists.
       Win32DisplayDevice device([handle] { return handle; });
       check(throwsDisplayError(device, kExclusive), "DisplayError for the exclusive level");
     }},
    {"the modes listed",
     [] {
       TestWindow window;
       Win32DisplayDevice device([&window] { return window.handle(); });
       device.setCooperativeLevel(kExclusive);
       const std::vector<DisplayMode> modes = device.enumDisplayModes();
       bool design = false;
       bool repeated = false;
       // Compares each mode with every earlier one, so any duplicate is found, at a cost of
       // n*(n-1)/2 comparisons.
       for (std::size_t i = 0; i < modes.size(); ++i) {
         design = design || modes[i] == DisplayMode{1024, 768, 32};
         for (std::size_t j = 0; j < i; ++j) repeated = repeated || modes[i] == modes[j];
       }
       std::printf("  %zu modes listed\n", modes.size());
       check(design, "1024x768x32 among the modes");
       check(!repeated, "each mode listed once");
       device.release();
       desktopIsBack("listing the modes");
     }},
    {"entering and leaving full screen, for each size and depth",
     [] {
       for (const DisplayMode& mode :
            {DisplayMode{1024, 768, 32}, DisplayMode{1024, 768, 16}, DisplayMode{800, 600, 32}}) {
         enterAndLeave(mode);
       }
     }},
    {"one device through two switches",
     [] {
       TestWindow window;
       Win32DisplayDevice device([&window] { return window.handle(); });
       for (int round = 1; round <= 2; ++round) {
         // The level is set again in each round, so a released device must accept being set up
         // again.
         device.setCooperativeLevel(kExclusive);
         check(device.setDisplayMode({1024, 768, 32}), "1024x768x32 set in round " + std::to_string(round));
         check(screen() == Size{1024, 768}, "the screen switched in round " + std::to_string(round));
         device.release();
         desktopIsBack("round " + std::to_string(round));
       }
     }},
    {"modes the adapter does not have",
     [] {
       TestWindow window;
       Win32DisplayDevice device([&window] { return window.handle(); });
       device.setCooperativeLevel(kExclusive);
       // An odd size, an unsupported depth, a size beyond the desktop, a zero size and a negative
       // width must each be refused without leaving the desktop's mode.
       for (const DisplayMode& mode :
            {DisplayMode{1023, 767, 32}, DisplayMode{1024, 768, 24}, DisplayMode{2560, 2048, 32},
             DisplayMode{0, 0, 32}, DisplayMode{-1024, 768, 32}}) {
         check(!device.setDisplayMode(mode), text(mode) + " refused");
         check(screen() == desktop, "the desktop's mode kept after " + text(mode));
       }
       device.release();
       desktopIsBack("the refused modes");
     }},
    {"normal cooperation leaves the mode alone",
     [] {
       TestWindow window;
       Win32DisplayDevice device([&window] { return window.handle(); });
       device.setCooperativeLevel(DDSCL_NORMAL);
       check(screen() == desktop, "the desktop's mode under normal cooperation");
       device.release();
       // The second release must be harmless.
       device.release();
       desktopIsBack("a release twice over");
     }},
    {"the window destroyed while the mode is set",
     [] {
       TestWindow window;
       Win32DisplayDevice device([&window] { return window.handle(); });
       device.setCooperativeLevel(kExclusive);
       check(device.setDisplayMode({1024, 768, 32}), "1024x768x32 set");
       // The window goes first, so release must restore the desktop without it.
       window.destroy();
       device.release();
       desktopIsBack("release without the window");
     }},
    {"the device going while the mode is set",
     [] {
       TestWindow window;
       {
         // The device ends with this block without a release call, so its destructor alone has to
         // restore the desktop.
         Win32DisplayDevice device([&window] { return window.handle(); });
         device.setCooperativeLevel(kExclusive);
         check(device.setDisplayMode({1024, 768, 32}), "1024x768x32 set");
       }
       desktopIsBack("the device's end");
     }},
    {"the shell's display surface over the device",
     [] {
       TestWindow window;
       Win32DisplayDevice device([&window] { return window.handle(); });
       // The surface drives the device: full-screen and hardware options with 1024x768x32 make
       // Initialize switch modes.
       ztk::TDXDraw surface(device);
       surface.Options |= ztk::TDXDraw::doFullScreen | ztk::TDXDraw::doHardware;
       surface.Display.setBitCount(32);
       surface.Display.Width = 1024;
       surface.Display.Height = 768;
       check(surface.Initialize(), "initialised at 1024x768x32");
       check(screen() == Size{1024, 768}, "the screen switched, not " + text(screen()));
       surface.Display.Width = 1023;
       surface.Display.Height = 767;
       // The failed second Initialize still leaves the surface initialised, and the screen back at
       // the desktop's mode.
       check(!surface.Initialize(), "a size the adapter lacks: false");
       check(surface.initialized(), "the device kept all the same");
       check(screen() == desktop, "at the desktop's mode");
       surface.Finalize();
       desktopIsBack("finalising");
     }},
};

}  // namespace

int main(int argc, char** argv) {
  // The argument must parse as two integers around an 'x', as in "1280x1024"; otherwise the exit
  // status is 2.
  if (argc != 2 || std::sscanf(argv[1], "%dx%d", &desktop.width, &desktop.height) != 2) {
    std::fprintf(stderr, "usage: ztk-win32-display-device-test WIDTHxHEIGHT\n");
    return 2;
  }
  // Every TestWindow uses this class, so windowProcedure sees their WM_DISPLAYCHANGE messages.
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"ztk-display-test";
  ::RegisterClassW(&windowClass);
  // Every case compares against desktop, so a screen of another size stops the run before any
  // case.
  if (screen() != desktop) {
    std::printf("the desktop measures %s, not %s: no virtual desktop of that size\n", text(screen()).c_str(),
                text(desktop).c_str());
    return 1;
  }
  // The exit status is the number of failed cases.
  return ztk::wintest::runCases(kCases);
}
