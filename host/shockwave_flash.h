// The Flash control as the main window uses it: the host wrapper over the
// player, and the filter in front of the player that keeps right clicks,
// Shift and the Applications key away from it.
#pragma once

#include <functional>
#include <string>

#include "platform/flash_player.h"

namespace ztk {

enum class MouseButton { Left, Right, Middle };

// Shift state of a mouse event: MK_SHIFT/MK_CONTROL and button bits of the
// message, plus Alt read from the keyboard.
struct ShiftState {
  unsigned keyFlags = 0;
  bool alt = false;
};

class TShockwaveFlash {
 public:
  virtual ~TShockwaveFlash() = default;

  void attach(FlashPlayer& player) { player_ = &player; }
  FlashPlayer& player() { return *player_; }

  void setMovie(const std::string& path) { player_->setMovie(path); }
  void setScaleMode(int mode) { player_->setScaleMode(mode); }
  // Never raises: a failed call gives an empty answer. An empty request
  // calls nothing.
  std::u16string CallFunction(const std::u16string& request);

  std::function<void(const std::u16string& request)> OnFlashCall;

 protected:
  FlashPlayer* player_ = nullptr;
};

class TShockwaveFlashEx : public TShockwaveFlash, public FlashPlayerEvents {
 public:
  using MouseEvent = std::function<void(MouseButton, ShiftState, int x, int y)>;

  MouseEvent OnMouseDown;
  MouseEvent OnMouseUp;
  std::function<void(ShiftState, int x, int y)> OnMouseMove;
  std::function<void()> OnClick;
  std::function<void()> OnRightClick;
  std::function<void()> OnMovieUnplayable;
  bool LockMouseClick = false;

  // The parent form's key preview, which sees every key before the player.
  std::function<void(const InputMessage&)> keyPreview;
  // Whether Alt is held, for the shift state of mouse events.
  std::function<bool()> altHeld;

  void onFlashCall(const std::u16string& request) override;
  // The filter: decides what reaches the player.
  InputDecision onPlayerInput(const InputMessage& message) override;
  void onMovieUnplayable() override;

 private:
  bool clickPending = false;
};

}  // namespace ztk
