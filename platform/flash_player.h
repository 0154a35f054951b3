// Flash-player port: the player that runs the movie, hosted as a child
// control of the main window. Every input message meant for the player goes
// to FlashPlayerEvents::onPlayerInput first; the player gets it only when the
// shell's filter answers that it passes on.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/geometry.h"

namespace ztk {

// An input message in the form the filter reads it: for keys `wParam` is the
// virtual key; for mouse messages it is the MK_* key flags and x, y are client
// coordinates of the control.
// `modifiers` holds the MOD_* bits held with a key; `repeat` marks an
// auto-repeated key-down.
struct InputMessage {
  unsigned message = 0;
  unsigned wParam = 0;
  int x = 0;
  int y = 0;
  unsigned modifiers = 0;
  bool repeat = false;
};

// The control filter's answer about one input message.
enum class InputDecision { PassOn, Swallow };

// A failed call into the player (movie not loaded, function not registered).
class FlashError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FlashPlayer {
 public:
  virtual ~FlashPlayer() = default;

  // The movie's full path; loading starts at once.
  virtual void setMovie(const std::string& path) = 0;
  // 0: show the whole movie, keeping its aspect ratio.
  virtual void setScaleMode(int mode) = 0;
  // Hands an invoke message to the movie and returns its answer; synchronous.
  // Throws FlashError when the movie does not take it.
  virtual std::u16string callFunction(const std::u16string& request) = 0;
  virtual Rect bounds() const = 0;
  virtual void setBounds(const Rect& bounds) = 0;

  // Destroys the control; the movie stops. Later calls do nothing.
  virtual void destroy() = 0;
  virtual bool alive() const = 0;
};

class FlashPlayerEvents {
 public:
  virtual ~FlashPlayerEvents() = default;
  // The movie called out through ExternalInterface; `request` is the invoke
  // XML exactly as the player delivers it.
  virtual void onFlashCall(const std::u16string& request) = 0;
  // An input message for the player, before the player sees it; the player
  // sees it only when the answer is PassOn.
  virtual InputDecision onPlayerInput(const InputMessage& message) = 0;
  // The movie cannot be played: it did not load, or the player gave up on it
  // after crashing. It will answer nothing from now on.
  virtual void onMovieUnplayable() = 0;
};

}  // namespace ztk
