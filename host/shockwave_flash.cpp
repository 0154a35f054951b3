#include "host/shockwave_flash.h"

#include <cstdint>

#include "platform/win_constants.h"

namespace ztk {

std::u16string TShockwaveFlash::CallFunction(const std::u16string& request) {
  if (request.empty() || player_ == nullptr) return {};
  try {
    return player_->callFunction(request);
  } catch (const std::exception&) {
    // A movie that is not loaded or has not registered the function is not
    // the caller's problem.
    return {};
  }
}

void TShockwaveFlashEx::onFlashCall(const std::u16string& request) {
  if (OnFlashCall) OnFlashCall(request);
}

void TShockwaveFlashEx::onMovieUnplayable() {
  if (OnMovieUnplayable) OnMovieUnplayable();
}

InputDecision TShockwaveFlashEx::onPlayerInput(const InputMessage& message) {
  using namespace win;
  const unsigned msg = message.message;
  if (msg == WM_KEYDOWN && (message.wParam == VK_SHIFT || message.wParam == VK_APPS)) {
    return InputDecision::Swallow;
  }
  if (msg == WM_RBUTTONDOWN) {
    // The player's own context menu must never open over the game.
    if (OnRightClick) OnRightClick();
    return InputDecision::Swallow;
  }
  if (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) {
    const ShiftState shift{message.wParam, altHeld && altHeld()};
    const int x = static_cast<std::int16_t>(message.x);
    const int y = static_cast<std::int16_t>(message.y);
    switch (msg) {
      case WM_MOUSEMOVE:
        if (OnMouseMove) OnMouseMove(shift, x, y);
        break;
      case WM_LBUTTONDOWN:
        if (OnMouseDown) OnMouseDown(MouseButton::Left, shift, x, y);
        clickPending = true;
        break;
      case WM_LBUTTONUP:
        if (OnMouseUp) OnMouseUp(MouseButton::Left, shift, x, y);
        if (clickPending && OnClick) OnClick();
        clickPending = false;
        break;
      default:
        // The right-button release would open the control's own pop-up
        // menu; this control has none.
        break;
    }
    if (LockMouseClick && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP ||
                           msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONUP)) {
      return InputDecision::Swallow;
    }
  }
  const bool keyDown = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
  const bool keyUp = msg == WM_KEYUP || msg == WM_SYSKEYUP;
  if ((keyDown || keyUp) && keyPreview) keyPreview(message);
  return InputDecision::PassOn;
}

}  // namespace ztk
