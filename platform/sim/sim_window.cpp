/*
 * Simulates the main window and its Flash control without drawing anything: geometry, state,
 * visibility and timers live in fields, and what a real window would make visible becomes lines of
 * the desktop's transcript. SimWindow passes foreground and focus changes to the shared SimDesktop
 * and calls back into WindowEvents on show and on close requests. The runner steps the timers by
 * calling nextTick and then tickDone for each due tick. SimFlash logs the calls and input that
 * reach the player and runs events queued with duringNextCall inside the next call. destroy ends
 * the handle, but the desktop forgets the window only in the destructor.
 */
#include "platform/sim/sim_window.h"

#include <algorithm>
#include <utility>

#include "platform/sim/sim_desktop.h"
#include "platform/text.h"
#include "platform/win_constants.h"

namespace ztk::sim {

namespace {
// Short transcript names for the mouse messages; nullptr for anything else, which is how deliver
// tells mouse input from the rest.
const char* mouseAction(unsigned message) {
  using namespace win;
  switch (message) {
    case WM_MOUSEMOVE: return "move";
    case WM_LBUTTONDOWN: return "ldown";
    case WM_LBUTTONUP: return "lup";
    case WM_LBUTTONDBLCLK: return "ldbl";
    case WM_RBUTTONDOWN: return "rdown";
    case WM_RBUTTONUP: return "rup";
    case WM_RBUTTONDBLCLK: return "rdbl";
    case WM_MBUTTONDOWN: return "mdown";
    case WM_MBUTTONUP: return "mup";
    case WM_MOUSEWHEEL: return "wheel";
    default: return nullptr;
  }
}
}  // namespace

std::u16string SimFlash::callFunction(const std::u16string& request) {
  // The request is logged before the checks, so a call that throws still leaves its line.
  desktop_.transcript().line("movie " + Transcript::quote(utf16ToUtf8(request)));
  if (!alive_ || movie_.empty()) throw FlashError("no movie is loaded");
  // Taking the whole queue out first means events queued while these run wait for the next call; a
  // call that throws above leaves the queue untouched.
  const auto events = std::exchange(duringCall_, {});
  for (const auto& event : events) event();
  return {};
}

void SimFlash::deliver(const InputMessage& message) {
  if (!alive_) return;
  using namespace win;
  const unsigned m = message.message;
  // System key messages are logged like plain ones, with the key code from wParam; messages that
  // are neither key nor mouse input leave no line.
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP) {
    const bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    desktop_.transcript().line(std::string("player key ") + (down ? "down " : "up ") +
                               std::to_string(message.wParam));
  } else if (const char* action = mouseAction(m)) {
    desktop_.transcript().line(std::string("player mouse ") + action + " " + std::to_string(message.x) +
                               " " + std::to_string(message.y));
  }
}

void SimFlash::destroy() {
  if (!alive_) return;
  alive_ = false;
  // Focus on the dead control falls back to the window itself; focus held elsewhere stays where it
  // is.
  if (desktop_.focus() == Focus::Flash) desktop_.setFocus(Focus::Main);
}

SimWindow::SimWindow(SimDesktop& desktop, WindowEvents& events, FlashPlayerEvents& flashEvents)
    : desktop_(desktop), events_(events), flashEvents_(flashEvents), flash_(desktop) {}

// Dropping hot keys here as well as in destroy covers a window that is deleted without being
// destroyed first.
SimWindow::~SimWindow() {
  desktop_.dropHotKeysOf(events_);
  desktop_.forgetMainWindow(this);
}

// A single border adds 3+3 pixels across and 29+3 down; any other style has no frame, so the outer
// and client sizes are the same.
Size SimWindow::frame() const { return border_ == BorderStyle::Single ? Size{6, 32} : Size{0, 0}; }

Size SimWindow::outerSize() const {
  const Size f = frame();
  return {client_.width + f.width, client_.height + f.height};
}

void SimWindow::setBorder(BorderStyle border) {
  // Changing the border re-creates the window with its outer size kept.
  const Size outer = outerSize();
  border_ = border;
  const Size f = frame();
  // Example: going from Single to no border with a 775 by 562 client keeps the outer 781 by 594,
  // which becomes the new client size.
  client_ = {outer.width - f.width, outer.height - f.height};
}

void SimWindow::setFormStyle(FormStyle style) {
  style_ = style;
  // Leaving StayOnTop also clears topmost, even if setTopmost had set it on its own.
  topmost_ = style == FormStyle::StayOnTop;
}

void SimWindow::setTopmost(bool topmost) {
  // Either way the window goes to the top of its band.
  topmost_ = topmost;
  onTop_ = true;
}

void SimWindow::centreOnScreen() {
  const Size screen = desktop_.screenSize();
  const Size outer = outerSize();
  // Integer halves leave an odd pixel to the right and bottom: a 1024 by 768 screen and a 781 by
  // 594 window give (121, 87); a window larger than the screen gets a negative position.
  position_ = {(screen.width - outer.width) / 2, (screen.height - outer.height) / 2};
}

void SimWindow::setState(WindowState state) {
  const WindowState old = state_;
  state_ = state;
  // Minimizing hands the foreground away only if the window held it; it comes back only on leaving
  // Minimized while visible, so Normal to Maximized leaves the foreground alone.
  if (state == WindowState::Minimized && desktop_.foreground() == Foreground::Main) {
    desktop_.setForeground(Foreground::Other);
  } else if (old == WindowState::Minimized && state != WindowState::Minimized && visible_) {
    desktop_.setForeground(Foreground::Main);
  }
}

void SimWindow::show() {
  if (!alive_) return;
  visible_ = true;
  // onShow runs after visible_ is set but before the window takes the foreground.
  events_.onShow();
  onTop_ = true;
  desktop_.setForeground(Foreground::Main);
}

void SimWindow::hide() {
  visible_ = false;
  // A box or another window holding the foreground keeps it.
  if (desktop_.foreground() == Foreground::Main) desktop_.setForeground(Foreground::Other);
}

void SimWindow::destroy() {
  if (!alive_) return;
  // hide runs while alive_ is still true; clearing the timers leaves the runner no more ticks, and
  // the Flash control's destroy moves the focus off it.
  hide();
  alive_ = false;
  timers_.clear();
  flash_.destroy();
  desktop_.dropHotKeysOf(events_);
}

bool SimWindow::isForeground() const { return desktop_.foreground() == Foreground::Main; }

void SimWindow::setFocus() {
  // The window hands the focus on to its active control, the Flash control.
  if (desktop_.foreground() != Foreground::Main) return;
  desktop_.setFocus(flash_.alive() ? Focus::Flash : Focus::Main);
}

void SimWindow::bringApplicationToFront() {
  onTop_ = true;
  // Raising always happens; the foreground follows only for a visible window that is not
  // minimized.
  if (visible_ && state_ != WindowState::Minimized) desktop_.setForeground(Foreground::Main);
}

void SimWindow::restoreApplication() {
  if (state_ == WindowState::Minimized) setState(WindowState::Normal);
}

void SimWindow::defaultSysCommand(unsigned command) {
  // The system ignores the low four bits of the command word.
  switch (command & 0xFFF0) {
    case win::SC_MINIMIZE: setState(WindowState::Minimized); break;
    case win::SC_RESTORE: setState(WindowState::Normal); break;
    // A close only asks the handler and destroys nothing; unlisted commands do nothing.
    case win::SC_CLOSE: events_.onCloseRequest(); break;
    case win::SC_SCREENSAVE: desktop_.transcript().line("screensaver start"); break;
    default: break;
  }
}

std::optional<WindowPlacement> SimWindow::placement() const {
  if (!alive_) return std::nullopt;
  const Size outer = outerSize();
  // The bounds carry the outer size, not the client size.
  return WindowPlacement{{position_.x, position_.y, outer.width, outer.height}, state_};
}

void SimWindow::setPlacement(const WindowPlacement& placement) {
  position_ = {placement.normalBounds.left, placement.normalBounds.top};
  const Size f = frame();
  // The bounds are outer, so the current border's frame comes off; setState goes last because it
  // may move the foreground.
  client_ = {placement.normalBounds.width - f.width, placement.normalBounds.height - f.height};
  setState(placement.state);
}

void SimWindow::startTimer(int id, unsigned intervalMs, std::string_view name) {
  // Starting a running id again is ignored and keeps the first interval and due time; the first
  // tick falls one interval after now.
  if (!alive_ || timerRunning(id)) return;
  timers_.push_back({id, std::string(name), intervalMs, desktop_.now() + intervalMs});
}

void SimWindow::stopTimer(int id) {
  std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

bool SimWindow::timerRunning(int id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

std::optional<std::pair<std::uint64_t, int>> SimWindow::nextTick(std::uint64_t until) const {
  std::optional<std::pair<std::uint64_t, int>> best;
  // Timers are kept in start order, so the first of equal times wins.
  for (const Timer& t : timers_) {
    // Only ticks due by `until` count; when none is due the result is nullopt.
    if (t.next <= until && (!best || t.next < best->first)) best = {{t.next, t.id}};
  }
  return best;
}

void SimWindow::tickDone(int id) {
  for (Timer& t : timers_) {
    // Adding to the due time rather than to now keeps the ticks on their grid: interval 100
    // started at 0 ticks at 100, 200, 300.
    if (t.id == id) t.next += t.interval;
  }
}

std::vector<std::string> SimWindow::runningTimerNames() const {
  std::vector<std::string> names;
  for (const Timer& t : timers_) names.push_back(t.name);
  return names;
}

void SimWindow::appendTrace(const std::string& line) {
  // Quoting keeps a line break in the text from splitting the transcript line.
  desktop_.transcript().line("trace " + Transcript::quote(line));
}

void SimWindow::setPanelCaption(const std::string& text) {
  desktop_.transcript().line("panel " + Transcript::quote(text));
}

}  // namespace ztk::sim
