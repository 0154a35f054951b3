// The transcript of a simulated run; see transcript.h.
#include "platform/sim/transcript.h"

#include <cstdio>
#include <ostream>

namespace ztk::sim {

void Transcript::line(std::string_view text) {
  if (muted_) return;
  out_ << text << '\n';
  // Flushing each line keeps the output complete up to the last effect if the run stops abruptly.
  out_.flush();
}

std::string Transcript::quote(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    // The unsigned copy makes bytes above 0x7F compare as large values rather than negative ones.
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (b < 0x20 || b > 0x7E) {
          // Five bytes hold the four characters of \xhh and the terminator.
          char buf[5];
          std::snprintf(buf, sizeof buf, "\\x%02x", b);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string Transcript::hex(unsigned value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", value);
  return buf;
}

}  // namespace ztk::sim
