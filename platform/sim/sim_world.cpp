// The simulated desktop's shared state; sim_world.h says what it holds and
// why.
#include "platform/sim/sim_world.h"

#include <algorithm>

#include "platform/sim/sim_window.h"

namespace ztk::sim {

const char* answerName(Answer answer) {
  switch (answer) {
    case Answer::Ok: return "ok";
    case Answer::Cancel: return "cancel";
    case Answer::Yes: return "yes";
    case Answer::No: return "no";
    case Answer::Close: return "close";
    case Answer::Link: return "link";
  }
  // Reached only for a value outside the enumerators, such as one made by a cast.
  return "ok";
}

SimWorld::SimWorld(Transcript& transcript, Size screen)
    : transcript_(transcript), screen_(screen), desktopMode_{screen.width, screen.height, 32},
      mode_(desktopMode_) {}

void SimWorld::announceDisplayChange() {
  if (SimWindow* window = liveMainWindow()) window->events().onDisplayChange();
}

void SimWorld::switchMode(const DisplayMode& mode) {
  // An equal mode returns before the screen changes, so the main window hears nothing.
  if (mode == mode_) return;
  mode_ = mode;
  screen_ = {mode.width, mode.height};
  announceDisplayChange();
}

void SimWorld::changeScreen(Size size) {
  // Unlike switchMode this always announces, even for the size already in use, and it drops any
  // mode that exclusive use had set.
  screen_ = size;
  desktopMode_ = {size.width, size.height, 32};
  mode_ = desktopMode_;
  announceDisplayChange();
}

void SimWorld::setForeground(Foreground foreground) {
  // Setting the current foreground again changes neither the focus nor the activation.
  if (foreground == foreground_) return;
  const Foreground old = foreground_;
  foreground_ = foreground;
  if (foreground == Foreground::Main) {
    // Gaining the foreground puts the focus on the Flash control while it lives; any other
    // foreground removes the focus entirely.
    focus_ = window_ && window_->flash().alive() ? Focus::Flash : Focus::Main;
  } else {
    focus_ = Focus::None;
  }
  // A change between Box and Other leaves the main window out.
  if (old == Foreground::Main || foreground == Foreground::Main) {
    if (SimWindow* window = liveMainWindow()) window->events().onActivate();
  }
}

// A destroyed window stays in window_ until its destructor forgets it; this filters it out.
SimWindow* SimWorld::liveMainWindow() { return window_ && window_->alive() ? window_ : nullptr; }

void SimWorld::forgetMainWindow(SimWindow* window) {
  if (window_ != window) return;
  window_ = nullptr;
  // A box in the foreground keeps it.
  if (foreground_ == Foreground::Main) foreground_ = Foreground::Other;
  focus_ = Focus::None;
}

std::optional<Answer> SimWorld::takeAnswer() {
  if (answers_.empty()) return std::nullopt;
  const Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

bool SimWorld::addHotKey(HotKeyTarget& target, int id, unsigned modifiers, unsigned vk) {
  const bool taken = std::any_of(hotKeys_.begin(), hotKeys_.end(), [&](const HotKey& h) {
    // Example: while one window holds Ctrl+F1, another window's Ctrl+F1 is refused, and so is the
    // first window's reuse of the same id for another key.
    return (h.modifiers == modifiers && h.vk == vk) || (h.target == &target && h.id == id);
  });
  if (taken || vk == 0) return false;
  hotKeys_.push_back({&target, id, modifiers, vk});
  return true;
}

void SimWorld::removeHotKey(HotKeyTarget& target, int id) {
  std::erase_if(hotKeys_, [&](const HotKey& h) { return h.target == &target && h.id == id; });
}

void SimWorld::dropHotKeysOf(HotKeyTarget& target) {
  std::erase_if(hotKeys_, [&](const HotKey& h) { return h.target == &target; });
}

bool SimWorld::pressHotKey(unsigned modifiers, unsigned vk) {
  // addHotKey admits each combination once, so the first match is the only one.
  for (const HotKey& h : hotKeys_) {
    if (h.modifiers == modifiers && h.vk == vk) {
      h.target->onHotKey(h.id);
      return true;
    }
  }
  return false;
}

void SimWorld::advance(std::uint64_t ms) {
  const std::uint64_t until = now_ + ms;
  // The window and its next tick are looked up again after each tick, because a handler can stop
  // or start timers or destroy the window. Example: one 100 ms timer started at 0 with
  // advance(250) ticks at 100 and 200, and the clock then rests at 250.
  while (SimWindow* window = liveMainWindow()) {
    const auto tick = window->nextTick(until);
    if (!tick) break;
    now_ = tick->first;
    window->tickDone(tick->second);
    window->events().onTimer(tick->second);
  }
  // The clock reaches `until` even when no window or timer is left.
  now_ = until;
}

}  // namespace ztk::sim
