// Shared by the fuzz targets: reading fuzz bytes as the movie's strings.
#pragma once

#include <string>
#include <string_view>

namespace ztk::fuzz {

// Pairs of bytes as little-endian UTF-16 code units, so that lone
// surrogates and every other unit reach the code under test.
inline std::u16string asUtf16Units(std::string_view bytes) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return units;
}

}  // namespace ztk::fuzz
