// The caption a window is given on the X server. A window's title travels
// there as a property in one request, and a request longer than the server
// takes (16 MiB at most, 256 KiB without BIG-REQUESTS) is answered with
// BadLength, which ends a GTK program on the spot. A caption comes from the
// configuration file, which may hold anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ztk::desktop {

// More than a title bar or a task list ever shows, and far below any limit.
inline constexpr std::size_t kMaxCaptionBytes = 4096;

// `caption` as valid UTF-8 (each maximal invalid sequence becomes U+FFFD, as
// GTK wants UTF-8) of at most kMaxCaptionBytes bytes, cut before the first
// character that would not fit whole.
std::string windowSystemCaption(std::string_view caption);

}  // namespace ztk::desktop
