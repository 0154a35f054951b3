// The display device of the simulated desktop: one adapter with a fixed list
// of modes.
//
// Implements: the exclusive and normal cooperative levels, which need a live
// main window; setting a mode from the list, which resizes the world's screen
// and tells the main window; listing the modes; release, which gives the
// desktop its own mode back. Every request goes to the transcript.
// Does not implement: a mode switch that depends on the cooperative level
// (any listed mode is set, exclusive or not), and a mode list that follows
// the screen (it stays the one of start).
#pragma once

#include <optional>
#include <vector>

#include "platform/display_device.h"
#include "platform/sim/sim_world.h"

namespace ztk::sim {

class SimDisplayDevice : public DisplayDevice {
 public:
  // `modes` as the scenario sets them; without, the desktop's own mode and
  // 1024x768, at 32 bits.
  SimDisplayDevice(SimWorld& world, std::optional<std::vector<DisplayMode>> modes);

  void setCooperativeLevel(unsigned flags) override;
  bool setDisplayMode(const DisplayMode& mode) override;
  std::vector<DisplayMode> enumDisplayModes() override;
  void release() override;

  bool exclusive() const { return exclusive_; }

 private:
  SimWorld& world_;
  std::vector<DisplayMode> modes_;
  bool exclusive_ = false;
};

}  // namespace ztk::sim
