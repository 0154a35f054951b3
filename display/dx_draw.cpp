#include "display/dx_draw.h"

#include "platform/win_constants.h"

namespace ztk {

void TDXDraw::TDXDrawDisplay::setBitCount(int bits) {
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    throw std::invalid_argument("Display requires 8, 16, 24 or 32 bits");
  }
  bitCount_ = bits;
}

TDXDraw::~TDXDraw() {
  try {
    Finalize();
  } catch (const std::exception&) {
    // The surface goes with the window; a device that will not let go has
    // nobody left to tell.
  }
}

void TDXDraw::Finalize() {
  if (!initialized_) return;
  initialized_ = false;
  device_.release();
}

unsigned TDXDraw::cooperativeLevel() const {
  if (!(Options & doFullScreen)) return win::DDSCL_NORMAL;
  unsigned level = win::DDSCL_FULLSCREEN | win::DDSCL_EXCLUSIVE | win::DDSCL_ALLOWMODEX;
  if (Options & doNoWindowChange) level |= win::DDSCL_NOWINDOWCHANGES;
  if (Options & doAllowReboot) level |= win::DDSCL_ALLOWREBOOT;
  return level;
}

bool TDXDraw::Initialize() {
  Finalize();
  device_.setCooperativeLevel(cooperativeLevel());
  initialized_ = true;
  if (!(Options & doFullScreen)) return true;

  const DisplayMode wanted{Display.Width, Display.Height, Display.BitCount()};
  if (device_.setDisplayMode(wanted)) return true;
  // The adapter may offer the size only at another depth; anything above
  // 8 bits per pixel is good enough for the movie.
  for (const DisplayMode& mode : device_.enumDisplayModes()) {
    if (mode.width == wanted.width && mode.height == wanted.height && mode.bitsPerPixel > 8) {
      if (device_.setDisplayMode(mode)) return true;
    }
  }
  return false;
}

}  // namespace ztk
