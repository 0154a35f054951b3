// The Windows program's desktop and main window as the shell drives them,
// run under Wine on a virtual desktop by tests/win32/run-gui-tests (no Flash
// control is registered: the window's player stays empty).
//
//   ztk-win32-window-test
//
// Each case prints its failed checks; the exit status is the number of
// failed cases.
#include <shlobj.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/process_exit.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_window.h"
#include "tests/win32/test_cases.h"

namespace {

using ztk::wintest::check;

// What the window told the shell.
struct RecordedEvents : ztk::WindowEvents, ztk::FlashPlayerEvents {
  // Counters and lists record every call so the checks can compare exact sequences; the other
  // events are ignored.
  void onShow() override { ++shows; }
  void onCloseRequest() override { ++closeRequests; }
  void onActivate() override {}
  void onSysCommand(unsigned command) override { sysCommands.push_back(command); }
  void onKey(const ztk::InputMessage&) override {}
  void onRightButtonDown() override {}
  // Records the tick first, then runs the case's hook, which may stop the timer or end the message
  // loop from inside the tick.
  void onTimer(int id) override {
    timers.push_back(id);
    if (onTimerDo) onTimerDo(id);
  }
  void onDisplayChange() override {}
  // Same pattern as onTimer: record, then let the case react.
  void onHotKey(int id) override {
    hotKeys.push_back(id);
    if (onHotKeyDo) onHotKeyDo(id);
  }
  void onFlashCall(const std::u16string&) override {}
  // Every input to the player is passed on untouched.
  ztk::InputDecision onPlayerInput(const ztk::InputMessage&) override { return ztk::InputDecision::PassOn; }
  void onMovieUnplayable() override { ++unplayable; }

  int shows = 0;
  int closeRequests = 0;
  int unplayable = 0;
  std::vector<unsigned> sysCommands;
  std::vector<int> timers;
  std::vector<int> hotKeys;
  std::function<void(int)> onTimerDo;
  std::function<void(int)> onHotKeyDo;
};

// A second hot-key owner, to show that another target is refused while `events` holds a key.
struct OtherTarget : ztk::HotKeyTarget {
  void onHotKey(int) override {}
};

// Each case builds its own Fixture. events is declared before window, so it exists when
// createMainWindow takes it and is destroyed only after the window, members being destroyed in
// reverse order.
struct Fixture {
  ztk::win32::Win32Desktop desktop{{"useCheats"}, "C:/ZTK/ztk.exe"};
  RecordedEvents events;
  std::unique_ptr<ztk::Window> window = desktop.createMainWindow(events, events);
  // The raw handle, for sending Win32 messages straight to the window.
  HWND hwnd() const { return desktop.mainWindow(); }
};

// The frame's outer rectangle in screen coordinates.
RECT outerRect(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

const std::vector<ztk::wintest::Case> kCases = {
    {"measurements of the desktop",
     [] {
       Fixture f;
       // The size the virtual desktop is expected to have when the cases run.
       check(f.desktop.screenSize() == ztk::Size{1280, 1024}, "the virtual desktop's size");
       check(f.desktop.screenDpi() == 96, "96 pixels per inch");
       check(f.desktop.monitorCount() == 1, "one monitor");
       const std::optional<std::string> appData = f.desktop.specialFolder(CSIDL_APPDATA);
       // Folders come back with forward slashes, starting with a drive "C:/".
       check(appData && appData->starts_with("C:/") && appData->ends_with("/AppData/Roaming"),
             "per-user application data in the shell's form: " + appData.value_or("(none)"));
       const std::optional<std::string> common = f.desktop.specialFolder(CSIDL_COMMON_APPDATA);
       check(common == "C:/ProgramData", "all users' application data: " + common.value_or("(none)"));
       check(f.desktop.arguments() == std::vector<std::string>{"useCheats"}, "the arguments given");
     }},
    {"client size, border and position",
     [] {
       Fixture f;
       f.window->setClientWidth(1024);
       f.window->setClientHeight(768);
       check(f.window->clientSize() == ztk::Size{1024, 768}, "the client area set");
       const ztk::Size framed = f.window->outerSize();
       // The frame adds to the client size on both axes; `framed` is then compared with the
       // borderless window.
       check(framed.width > 1024 && framed.height > 768, "a single border adds a frame");
       f.window->setLeft(40);
       f.window->setTop(30);
       check(f.window->position() == ztk::Point{40, 30}, "the outer position set");
       f.window->setBorder(ztk::BorderStyle::None);
       // Removing the border keeps the outer rectangle, so the client area grows to fill the old
       // frame.
       check(f.window->outerSize() == framed, "no border keeps the outer size");
       check(f.window->clientSize() == framed, "and the client area fills it");
       check(f.window->position() == ztk::Point{40, 30}, "and the position");
       check((::GetWindowLongW(f.hwnd(), GWL_STYLE) & WS_CAPTION) == 0, "no caption without a border");
     }},
    {"placement round trip",
     [] {
       Fixture f;
       f.window->show();
       // The rectangle is left, top, width, height: the window should span 100 to 100+700=800
       // across and 80 to 80+500=580 down.
       const ztk::WindowPlacement wanted{{100, 80, 700, 500}, ztk::WindowState::Normal};
       f.window->setPlacement(wanted);
       check(f.window->placement() == wanted, "the placement set comes back");
       const RECT r = outerRect(f.hwnd());
       check(r.left == 100 && r.top == 80 && r.right == 800 && r.bottom == 580, "and the window is there");
     }},
    {"show raises onShow; the close box only asks",
     [] {
       Fixture f;
       f.window->show();
       check(f.events.shows == 1 && f.window->visible(), "shown once, and visible");
       ::SendMessageW(f.hwnd(), WM_CLOSE, 0, 0);
       check(f.events.closeRequests == 1, "the close box is a request");
       check(::IsWindow(f.hwnd()) && f.window->visible(), "and the window stays");
     }},
    {"system commands run their default only when asked",
     [] {
       Fixture f;
       f.window->show();
       ::SendMessageW(f.hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
       check(f.events.sysCommands == std::vector<unsigned>{SC_MINIMIZE}, "SC_MINIMIZE reported");
       check(f.window->state() == ztk::WindowState::Normal, "and not carried out by itself");
       f.window->defaultSysCommand(SC_MINIMIZE);
       check(f.window->state() == ztk::WindowState::Minimized, "the default processing minimises");
     }},
    {"timers tick through the message loop until stopped",
     [] {
       Fixture f;
       f.window->startTimer(7, 10, "Timer7");
       check(f.window->timerRunning(7), "running once started");
       // Stopping on the first tick, before leaving the loop, makes exactly one tick the expected
       // result.
       f.events.onTimerDo = [&](int) {
         f.window->stopTimer(7);
         f.desktop.quitMessageLoop();
       };
       f.desktop.runMessageLoop();
       check(f.events.timers == std::vector<int>{7}, "one tick of timer 7");
       check(!f.window->timerRunning(7), "stopped");
     }},
    {"the message filter holds back what it marks handled",
     [] {
       Fixture f;
       // The filter returns true for hot key 5, marking it handled, so it never reaches onHotKey;
       // hot key 6 passes and its hook ends the loop.
       f.desktop.setMessageFilter(
           [](unsigned message, unsigned wParam) { return message == WM_HOTKEY && wParam == 5; });
       f.events.onHotKeyDo = [&](int) { f.desktop.quitMessageLoop(); };
       ::PostMessageW(f.hwnd(), WM_HOTKEY, 5, 0);
       ::PostMessageW(f.hwnd(), WM_HOTKEY, 6, 0);
       f.desktop.runMessageLoop();
       check(f.events.hotKeys == std::vector<int>{6}, "only the message the filter let through");
     }},
    {"an exit inside a handler ends the message loop with its code",
     [] {
       Fixture f;
       // The exit is raised from inside the timer handler; the case expects it to come out of
       // runMessageLoop as ProcessExit.
       f.events.onTimerDo = [&](int) { f.desktop.exitProcess(3); };
       f.window->startTimer(1, 10, "Timer1");
       std::optional<int> code;
       try {
         f.desktop.runMessageLoop();
       } catch (const ztk::ProcessExit& exit) {
         code = exit.code;
       }
       check(code == 3, "the loop ends in the exit with code 3");
     }},
    {"hot keys belong to one window while it exists",
     [] {
       // Declared before the Fixture, so it outlives the desktop that might still refer to it.
       OtherTarget other;
       Fixture f;
       check(f.desktop.registerHotKey(f.events, 93, 0, VK_APPS), "the Applications key registered");
       check(!f.desktop.registerHotKey(other, 93, 0, VK_APPS), "nobody else gets it meanwhile");
       // Destroying the window frees its hot keys.
       f.window->destroy();
       check(f.desktop.registerHotKey(other, 93, 0, VK_APPS), "free once the window has gone");
       // Releases the key so later cases find VK_APPS free.
       f.desktop.unregisterHotKey(other, 93);
     }},
    {"the application's window owns the main window",
     [] {
       Fixture f;
       f.desktop.setApplicationTitle("ZTK");
       f.desktop.setOwnerToolWindow(true);
       HWND owner = ::GetWindow(f.hwnd(), GW_OWNER);
       wchar_t title[16] = {};
       ::GetWindowTextW(owner, title, 16);
       check(owner && std::wstring(title) == L"ZTK", "an owner titled with the application's title");
       check((::GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0, "a tool window");
       // WS_EX_APPWINDOW keeps a taskbar button on the main window even though it has an owner.
       check((::GetWindowLongW(f.hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0,
             "the main window has the taskbar button");
       // Switching back must clear the tool-window style on the same owner window.
       f.desktop.setOwnerToolWindow(false);
       check((::GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0, "no tool window any more");
     }},
    {"without a Flash control the movie is reported unplayable",
     [] {
       Fixture f;
       f.window->flashPlayer().setMovie("C:/ZTK/data");
       check(f.events.unplayable == 1, "reported once");
       check(!f.window->flashPlayer().alive(), "no player");
       bool threw = false;
       try {
         // With no player, a call into the movie is expected to throw FlashError, not return an
         // empty answer.
         f.window->flashPlayer().callFunction(u"<invoke name=\"x\"/>");
       } catch (const ztk::FlashError&) {
         threw = true;
       }
       check(threw, "a call into the missing movie fails as FlashError");
     }},
};

}  // namespace

// OLE is initialised once on this thread, and every case runs one after another on it; the exit
// status is the count of failed cases.
int main() {
  ::OleInitialize(nullptr);
  const int failed = ztk::wintest::runCases(kCases);
  ::OleUninitialize();
  return failed;
}
