// The Flash control of the simulated desktop.
//
// Implements: the movie path and scale mode, kept for `state`; CallFunction,
// which writes every invoke message it is handed to the transcript and takes
// it only once a movie is set; input messages passed on to the player, as
// `player key` and `player mouse` lines; bounds; destruction, which moves the
// keyboard focus from the control to the main window.
// Does not implement: a movie. Nothing is loaded or played, the player never
// answers a call with a value and never calls out by itself: the scenario's
// `call`, `request` and `movie-unplayable` events stand for the movie.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/flash_player.h"
#include "platform/sim/sim_world.h"

namespace ztk::sim {

class SimFlashPlayer : public FlashPlayer {
 public:
  explicit SimFlashPlayer(SimWorld& world) : world_(world) {}

  void setMovie(const std::string& path) override { movie_ = path; }
  void setScaleMode(int mode) override { scale_ = mode; }
  std::u16string callFunction(const std::u16string& request) override;
  Rect bounds() const override { return bounds_; }
  void setBounds(const Rect& bounds) override { bounds_ = bounds; }
  void destroy() override;
  bool alive() const override { return alive_; }

  // The player itself takes a message the control's filter passed on.
  void receive(const InputMessage& message);

  const std::string& movie() const { return movie_; }
  std::optional<int> scale() const { return scale_; }
  // Runs `event` inside the next call that reaches the movie, before the
  // call returns: a real player waits for the movie in an event loop of its
  // own, and whatever the desktop delivers meanwhile is handled then.
  void duringNextCall(std::function<void()> event) { duringCall_.push_back(std::move(event)); }

 private:
  SimWorld& world_;
  std::vector<std::function<void()>> duringCall_;
  bool alive_ = true;
  std::string movie_;
  std::optional<int> scale_;
  Rect bounds_{0, 0, 775, 562};
};

}  // namespace ztk::sim
