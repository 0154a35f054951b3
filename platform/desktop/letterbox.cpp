// Letterbox geometry. Edges are rounded from the exact scaled position of each
// emulated edge, never from a rounded width, so a control placed beside
// another or at the screen's edge meets it exactly.
#include "platform/desktop/letterbox.h"

#include <algorithm>
#include <cmath>

namespace ztk::desktop {

// The scale is the smaller of the two ratios, so the emulated screen fills one dimension and is
// centred in the other; zero sizes are clamped to 1 so neither division is by zero. For example,
// 1024 x 768 on 1920 x 1080 gives scale 1.40625, offsetX 240 and offsetY 0.
Letterbox::Letterbox(Size emulated, Size output) : emulated_(emulated) {
  emulated_.width = std::max(emulated_.width, 1);
  emulated_.height = std::max(emulated_.height, 1);
  scale_ = std::min(static_cast<double>(std::max(output.width, 1)) / emulated_.width,
                    static_cast<double>(std::max(output.height, 1)) / emulated_.height);
  offsetX_ = (output.width - emulated_.width * scale_) / 2;
  offsetY_ = (output.height - emulated_.height * scale_) / 2;
}

int Letterbox::outputX(int emulatedX) const {
  // Rounds the exact scaled position of the edge. Both outputX and outputY keep the offset as a
  // double, so no rounding error builds up across neighbouring controls.
  return static_cast<int>(std::lround(offsetX_ + emulatedX * scale_));
}

int Letterbox::outputY(int emulatedY) const {
  return static_cast<int>(std::lround(offsetY_ + emulatedY * scale_));
}

Rect Letterbox::toOutput(const Rect& emulated) const {
  const int left = outputX(emulated.left);
  const int top = outputY(emulated.top);
  return {left, top, outputX(emulated.left + emulated.width) - left,
          outputY(emulated.top + emulated.height) - top};
}

// No offset is applied because the point is relative to the control. Flooring picks the emulated
// pixel under the corner: real x 1 at 1.40625 is emulated 0, and real x 3 at scale 0.5 is emulated
// 6.
Point Letterbox::toEmulated(Point inControl) const {
  return {static_cast<int>(std::floor(inControl.x / scale_)),
          static_cast<int>(std::floor(inControl.y / scale_))};
}

std::vector<DisplayMode> emulatedModes(Size output) {
  static constexpr Size usual[] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},
                                   {1280, 800},  {1280, 960},  {1280, 1024}, {1366, 768},  {1440, 900},
                                   {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200},
                                   {2560, 1440}, {2560, 1600}, {3840, 2160}};
  std::vector<Size> sizes;
  for (Size size : usual) {
    const bool fits = size.width <= output.width && size.height <= output.height;
    if (fits || size == Size{1024, 768}) sizes.push_back(size);
  }
  // The find avoids listing the output twice when it is already a usual size. A zero output adds
  // nothing, leaving 1024 x 768 alone.
  if (output.width > 0 && output.height > 0 && std::find(sizes.begin(), sizes.end(), output) == sizes.end()) {
    sizes.push_back(output);
  }
  std::sort(sizes.begin(), sizes.end(),
            [](Size a, Size b) { return a.width != b.width ? a.width < b.width : a.height < b.height; });
  std::vector<DisplayMode> modes;
  for (Size size : sizes) {
    for (int bits : {16, 32}) modes.push_back({size.width, size.height, bits});
  }
  return modes;
}

}  // namespace ztk::desktop
