// Display-device port: exclusive use of the screen and its display modes.
#pragma once

#include <stdexcept>
#include <vector>

namespace ztk {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// The device cannot be used at all (no window to attach to, no device).
class DisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DisplayDevice {
 public:
  virtual ~DisplayDevice() = default;

  // Takes the main window into exclusive or normal cooperation; flags are the
  // DDSCL_* values of win_constants.h. Throws DisplayError when impossible.
  virtual void setCooperativeLevel(unsigned flags) = 0;
  // False when the device refuses the mode.
  virtual bool setDisplayMode(const DisplayMode& mode) = 0;
  virtual std::vector<DisplayMode> enumDisplayModes() = 0;
  // Leaves exclusive mode; the desktop gets its own display mode back.
  virtual void release() = 0;
};

}  // namespace ztk
