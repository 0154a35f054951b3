#include "platform/posix/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace ztk::posix {

namespace {

void removeIfLeftover(int folder, const std::string& name) {
  UniqueFd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  // A writer holds its lock until its file has been renamed away; a killed
  // one has lost it.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  ::unlinkat(folder, name.c_str(), 0);
}

void sweep(int folderFd, int depthLeft) {
  // The folder is read through a descriptor of its own: closedir closes it.
  const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* listing = ::fdopendir(listFd);
  if (!listing) {
    ::close(listFd);
    return;
  }
  // Collected first: the folder changes under a listing while we remove.
  std::vector<std::string> leftovers;
  std::vector<std::string> folders;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (isTempName(name)) {
      leftovers.emplace_back(name);
    } else if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) {
      folders.emplace_back(name);
    }
  }
  ::closedir(listing);

  for (const std::string& name : leftovers) removeIfLeftover(folderFd, name);
  if (depthLeft == 0) return;
  for (const std::string& name : folders) {
    const UniqueFd below(::openat(folderFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (below) sweep(below.get(), depthLeft - 1);
  }
}

}  // namespace


TempFile::TempFile(int folder, mode_t mode) : folder_(folder) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name_ = newTempName();
    fd_ = UniqueFd(
        ::openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd_) {
      if (errno == EEXIST) continue;
      return;
    }
    struct stat info {};
    if (::flock(fd_.get(), LOCK_EX) != 0 || ::fstat(fd_.get(), &info) != 0) {
      const int error = errno;
      fd_.reset();
      ::unlinkat(folder_, name_.c_str(), 0);
      errno = error;
      return;
    }
    // A sweep that got to the new file before our lock has removed it by the
    // time the lock is ours: start again under another name.
    if (info.st_nlink > 0) return;
    fd_.reset();
  }
  errno = EEXIST;
}

TempFile::~TempFile() {
  if (fd_ && !renamed_) ::unlinkat(folder_, name_.c_str(), 0);
}

bool TempFile::renameTo(const std::string& target) {
  renamed_ = ::renameat(folder_, name_.c_str(), folder_, target.c_str()) == 0;
  return renamed_;
}

void sweepTempFiles(int folder) {
  sweep(folder, kTempSweepDepth);
}

}  // namespace ztk::posix
