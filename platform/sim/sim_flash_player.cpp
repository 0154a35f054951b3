// The Flash control of the simulated desktop; sim_flash_player.h lists what it
// implements and what it leaves out.
#include "platform/sim/sim_flash_player.h"

#include <utility>

#include "platform/text.h"
#include "platform/win_constants.h"

namespace ztk::sim {

namespace {
// Gives the transcript word for a mouse message, or nullptr for any other message, which receive
// then ignores.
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

std::u16string SimFlashPlayer::callFunction(const std::u16string& request) {
  // The request is written before the check, so a call that throws still appears.
  world_.transcript().line("movie " + Transcript::quote(utf16ToUtf8(request)));
  if (!alive_ || movie_.empty()) throw FlashError("no movie is loaded");
  // std::exchange empties the queue before the events run, so an event queued by one of them waits
  // for the following call.
  const auto events = std::exchange(duringCall_, {});
  for (const auto& event : events) event();
  return {};
}

void SimFlashPlayer::receive(const InputMessage& message) {
  // After destroy, messages are dropped without a transcript line.
  if (!alive_) return;
  using namespace win;
  const unsigned m = message.message;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP) {
    // The system-key variants are written the same as the plain ones, with wParam in decimal.
    const bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    world_.transcript().line(std::string("player key ") + (down ? "down " : "up ") +
                             std::to_string(message.wParam));
  } else if (const char* action = mouseAction(m)) {
    world_.transcript().line(std::string("player mouse ") + action + " " + std::to_string(message.x) + " " +
                             std::to_string(message.y));
  }
}

void SimFlashPlayer::destroy() {
  // A second destroy does nothing, and focus moves only if it was on the control.
  if (!alive_) return;
  alive_ = false;
  if (world_.focus() == Focus::Flash) world_.setFocus(Focus::Main);
}

}  // namespace ztk::sim
