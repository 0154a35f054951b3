// What the display decisions remember. The full-screen switch owns it; the
// simulated desktop shows it in its state lines.
#pragma once

#include <cstdint>

namespace ztk {

struct DisplayState {
  std::int32_t screenDpi = 0;
  // Screen size as recorded for the display decisions; 16-bit like the
  // fields they replace, so that comparisons behave the same.
  std::uint16_t screenWidth = 0;
  std::uint16_t screenHeight = 0;
  bool isFullScreen = false;
  bool screenTooSmall = false;
  bool startFullScreen = false;
  std::int32_t windowedClientWidth = 1024;
  std::int32_t windowedClientHeight = 768;
  std::int32_t fullScreenWidth = 1024;
  std::int32_t fullScreenHeight = 768;
  std::int32_t savedLeft = 0;
  std::int32_t savedTop = 0;
};

}  // namespace ztk
