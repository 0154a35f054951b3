// Where an emulated display mode lands on the real output: scaled to fill as
// much of it as it can with its own aspect, centred, bars on the rest.
#pragma once

#include <vector>

#include "platform/display_device.h"
#include "platform/geometry.h"

namespace ztk::desktop {

class Letterbox {
 public:
  // `emulated` is the mode the game believes in; `output` the real area
  // that shows it, in the same pixels as the window's.
  Letterbox(Size emulated, Size output);

  // The real rectangle that shows `emulated`, a rectangle of the emulated
  // screen; neighbouring rectangles share their edges, with no gap.
  Rect toOutput(const Rect& emulated) const;
  // A point of a control shown through `toOutput`, relative to that control,
  // back in the control's emulated pixels: the emulated pixel under the real
  // pixel's top left corner, so the last real pixel of a control scaled up
  // is still its last emulated one.
  Point toEmulated(Point inControl) const;
  // The part of the output the emulated screen covers.
  Rect content() const { return toOutput({0, 0, emulated_.width, emulated_.height}); }
  double scale() const { return scale_; }

 private:
  int outputX(int emulatedX) const;
  int outputY(int emulatedY) const;

  Size emulated_;
  double scale_;
  double offsetX_;
  double offsetY_;
};

// The modes a scaling device offers on an output this size, smallest first:
// the usual sizes that fit it, the output's own size, and the game's
// 1024 x 768 always (on a smaller output it is scaled down, which beats a
// game that cannot be played); each at 16 and 32 bits per pixel, as an
// adapter lists them.
std::vector<DisplayMode> emulatedModes(Size output);

}  // namespace ztk::desktop
