// Measurements of the screen and the taskbar that the display decisions use,
// and the Flash control's placement in the client area.
#pragma once

#include <cstdint>

#include "platform/desktop.h"

namespace ztk {

// The primary screen in pixels.
Size getScreenSize(Desktop& desktop);
// The taskbar's height when it is always on top and does not hide itself,
// else 0. A taskbar docked at a side counts with its full height.
std::int32_t getTaskbarHeight(Desktop& desktop);
bool isSmallScreenHeight(std::uint16_t screenHeight);
// Horizontal pixels per inch; 0 when the screen cannot be queried.
std::int32_t getScreenDpi(Desktop& desktop);

// Restores the design client area on screens narrower than 1366 and centres
// the Flash control horizontally in the client area.
void setupFlashPosition(Window& window, std::uint16_t screenWidth);
void checkPositions(Window& window);

}  // namespace ztk
