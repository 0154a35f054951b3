#include "platform/desktop/window_caption.h"

#include "platform/text.h"

namespace ztk::desktop {

std::string windowSystemCaption(std::string_view caption) {
  // A character is at most 4 bytes, and a replaced one takes no fewer bytes
  // than it had: whatever lies beyond this prefix could never fit.
  const std::u32string points = utf8ToUtf32(caption.substr(0, kMaxCaptionBytes + 4));
  std::string out;
  for (char32_t point : points) {
    std::string bytes;
    encodeUtf8(point, [&bytes](char byte) { bytes += byte; });
    if (out.size() + bytes.size() > kMaxCaptionBytes) break;
    out += bytes;
  }
  return out;
}

}  // namespace ztk::desktop
