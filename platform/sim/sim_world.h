// The simulated desktop's shared state: what more than one port reads or
// changes. The primary screen and its display mode, the foreground window and
// the keyboard focus, the main window, the answers queued for modal boxes,
// the system-wide hot keys and the virtual clock. Every port of the sim holds
// a reference to one world, so that a box taking the foreground, a mode
// switch resizing the screen or a timer tick is seen alike by all of them.
// Not a port itself; the scenario runner and the tests drive the desktop
// through it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/display_device.h"
#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/sim/transcript.h"

namespace ztk::sim {

class SimWindow;

enum class Foreground { Main, Box, Other };
enum class Focus { None, Main, Flash };
// How the user answers a modal box or dialog; `Close` is the title bar's
// close box, `Link` a click on the warning dialog's link label.
enum class Answer { Ok, Cancel, Yes, No, Close, Link };

const char* answerName(Answer answer);

class SimWorld {
 public:
  SimWorld(Transcript& transcript, Size screen);

  Transcript& transcript() { return transcript_; }

  // The primary screen and the adapter's display mode: the desktop's own, or
  // the one that exclusive use of the display set.
  Size screen() const { return screen_; }
  DisplayMode desktopMode() const { return desktopMode_; }
  DisplayMode currentMode() const { return mode_; }
  // The adapter runs in `mode` from now on and the screen takes its size; the
  // main window hears of the change. Setting the mode in use changes nothing.
  void switchMode(const DisplayMode& mode);
  // The display settings change: `size` at 32 bits becomes the desktop's own
  // mode and the one in use.
  void changeScreen(Size size);

  Foreground foreground() const { return foreground_; }
  // Changes the foreground and, with it, the keyboard focus; the main window
  // hears of it when it gains or loses the foreground, and only then.
  void setForeground(Foreground foreground);
  Focus focus() const { return focus_; }
  void setFocus(Focus focus) { focus_ = focus; }

  SimWindow* mainWindow() { return window_; }
  // The main window, while its handle exists.
  SimWindow* liveMainWindow();
  void setMainWindow(SimWindow* window) { window_ = window; }
  // The main window is gone: the foreground and the focus leave it.
  void forgetMainWindow(SimWindow* window);

  void queueAnswer(Answer answer) { answers_.push_back(answer); }
  // The next queued answer, or nullopt when the box takes its first button.
  std::optional<Answer> takeAnswer();

  // System-wide hot keys. A key combination is held by one registration, and
  // a window's id by one key; false when either is taken or there is no key.
  bool addHotKey(HotKeyTarget& target, int id, unsigned modifiers, unsigned vk);
  void removeHotKey(HotKeyTarget& target, int id);
  // A window's registrations end with its handle.
  void dropHotKeysOf(HotKeyTarget& target);
  // A hot key pressed anywhere; false when no registration holds it.
  bool pressHotKey(unsigned modifiers, unsigned vk);

  // The virtual clock, in milliseconds since start.
  std::uint64_t now() const { return now_; }
  // Advances the clock; the main window's timers tick as they fall due.
  void advance(std::uint64_t ms);

 private:
  struct HotKey {
    HotKeyTarget* target;
    int id;
    unsigned modifiers;
    unsigned vk;
  };
  void announceDisplayChange();

  Transcript& transcript_;
  Size screen_;
  DisplayMode desktopMode_;
  DisplayMode mode_;
  Foreground foreground_ = Foreground::Other;
  Focus focus_ = Focus::None;
  SimWindow* window_ = nullptr;
  std::deque<Answer> answers_;
  std::vector<HotKey> hotKeys_;
  std::uint64_t now_ = 0;
};

}  // namespace ztk::sim
