// The size the game is laid out for: the windowed client area and the
// full-screen display mode.
#pragma once

namespace ztk {

inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;
// Below this screen width the window keeps exactly the design client area.
inline constexpr int kLayoutWidthLimit = 1366;

}  // namespace ztk
