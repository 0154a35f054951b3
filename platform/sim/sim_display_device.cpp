// The display device of the simulated desktop; sim_display_device.h lists what
// it implements and what it leaves out.
#include "platform/sim/sim_display_device.h"

#include <algorithm>
#include <string>

#include "platform/win_constants.h"

namespace ztk::sim {

namespace {
// Formats a mode for the transcript as "width height bits", for example "1024 768 32".
std::string modeText(const DisplayMode& m) {
  return std::to_string(m.width) + " " + std::to_string(m.height) + " " + std::to_string(m.bitsPerPixel);
}
}  // namespace

SimDisplayDevice::SimDisplayDevice(SimWorld& world, std::optional<std::vector<DisplayMode>> modes)
    : world_(world) {
  // A scenario list is used as given, even when it is empty.
  if (modes) {
    modes_ = std::move(*modes);
    return;
  }
  const DisplayMode own = world_.desktopMode();
  const DisplayMode common{1024, 768, 32};
  modes_ = {own};
  // A desktop of 1920x1080 at 32 bits gives two modes, and a desktop that is already 1024x768 at
  // 32 gives one.
  if (!(own == common)) modes_.push_back(common);
}

void SimDisplayDevice::setCooperativeLevel(unsigned flags) {
  // The request is written before the check, so a refused request still appears, and exclusive_
  // keeps its old value when this throws.
  world_.transcript().line("display level " + Transcript::hex(flags));
  if (!world_.liveMainWindow()) throw DisplayError("no window to attach to");
  exclusive_ = (flags & win::DDSCL_EXCLUSIVE) != 0;
}

bool SimDisplayDevice::setDisplayMode(const DisplayMode& mode) {
  // Only an exact match with a listed mode is accepted, whatever exclusive_ says.
  const bool ok = std::find(modes_.begin(), modes_.end(), mode) != modes_.end();
  world_.transcript().line("display mode " + modeText(mode) + (ok ? " ok" : " refused"));
  if (ok) world_.switchMode(mode);
  return ok;
}

std::vector<DisplayMode> SimDisplayDevice::enumDisplayModes() {
  world_.transcript().line("display enum");
  return modes_;
}

void SimDisplayDevice::release() {
  world_.transcript().line("display release");
  exclusive_ = false;
  // The desktop's own mode is set back even when no mode was ever changed.
  world_.switchMode(world_.desktopMode());
}

}  // namespace ztk::sim
