#include "platform/posix/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <cerrno>
#include <string>
#include <vector>

namespace ztk::posix {

namespace {

// The levels of a relative path. A ".." is refused before anything is
// opened: both ways of resolving must agree, and a "..", even one that would
// come back down, is never what a save-file name means.
bool levelsOf(std::string_view relative, std::vector<std::string_view>& levels) {
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view level = relative.substr(start, end - start);
    if (level == "..") return false;
    if (!level.empty() && level != ".") levels.push_back(level);
    start = end + 1;
  }
  return true;
}

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

UniqueFd walk(int base, const std::vector<std::string_view>& levels) {
  UniqueFd current(::openat(base, ".", kFolderFlags));
  for (const std::string_view level : levels) {
    if (!current) return current;
    const std::string name(level);
    UniqueFd next(::openat(current.get(), name.c_str(), kFolderFlags | O_NOFOLLOW));
    if (!next && errno == ENOTDIR) {
      // O_DIRECTORY wins over O_NOFOLLOW here; say "link", as openat2 does.
      struct stat info {};
      if (::fstatat(current.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        errno = ELOOP;
      } else {
        errno = ENOTDIR;
      }
    }
    current = std::move(next);
  }
  return current;
}

}  // namespace

UniqueFd openFolderBeneath(int base, std::string_view relative, Resolver resolver) {
  std::vector<std::string_view> levels;
  if (!levelsOf(relative, levels)) {
    errno = EXDEV;
    return UniqueFd();
  }
  if (resolver == Resolver::Kernel) {
    std::string joined = ".";
    for (const std::string_view level : levels) (joined += '/') += level;
    open_how how{};
    how.flags = kFolderFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    const long fd = ::syscall(SYS_openat2, base, joined.c_str(), &how, sizeof how);
    if (fd >= 0) return UniqueFd(static_cast<int>(fd));
    // ENOSYS: a kernel without the call; EPERM: a seccomp filter that does
    // not know it. Nothing else makes openat2 refuse these flags.
    if (errno != ENOSYS && errno != EPERM) return UniqueFd();
  }
  return walk(base, levels);
}

}  // namespace ztk::posix
