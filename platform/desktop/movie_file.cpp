#include "platform/desktop/movie_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ztk::desktop {

namespace {

// A movie starts with its signature (FWS uncompressed, CWS zlib, ZWS LZMA),
// a version byte and the length of the whole movie once uncompressed.
constexpr std::size_t kHeaderSize = 8;

std::uint32_t littleEndian32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

std::optional<std::string> movieHeaderProblem(std::string_view head, std::uint64_t size) {
  if (size == 0) return "the file is empty";
  const std::string_view signature = head.substr(0, 3);
  // A file shorter than a signature is judged by what it has of one.
  const auto startsAs = [&](std::string_view known) { return known.starts_with(signature); };
  if (!startsAs("FWS") && !startsAs("CWS") && !startsAs("ZWS")) {
    return "the file is not a Flash movie (it does not start with FWS, CWS or ZWS)";
  }
  if (size < kHeaderSize || head.size() < kHeaderSize) {
    return "the file ends inside the movie's header (" + std::to_string(size) + " bytes)";
  }
  // Only an uncompressed movie's length can be checked against the file.
  const std::uint32_t declared = littleEndian32(head.substr(4, 4));
  if (signature == "FWS" && declared > size) {
    return "the file is cut short (" + std::to_string(size) + " of the " + std::to_string(declared) +
           " bytes its header announces)";
  }
  return std::nullopt;
}

std::optional<std::string> movieFileProblem(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  char head[kHeaderSize];
  ssize_t got = -1;
  if (::fstat(fd, &info) == 0) got = ::read(fd, head, sizeof head);
  ::close(fd);
  if (got < 0) return std::nullopt;
  return movieHeaderProblem(std::string_view(head, static_cast<std::size_t>(got)),
                            static_cast<std::uint64_t>(info.st_size));
}

}  // namespace ztk::desktop
