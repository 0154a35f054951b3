#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

namespace ztk {

namespace {

std::string errnoText(int error) { return std::generic_category().message(error); }

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  throw FileError(what + " " + path + ": " + errnoText(error));
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

constexpr std::string_view kTempLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Short, so that a target of any length the file system takes can be
// replaced: the target's own name with something added would pass NAME_MAX.
std::string newTempName() {
  // Only uniqueness matters, and O_EXCL guards it: two copies of the game
  // drawing the same name just draw again.
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kTempLetters.size() - 1);
  std::string name = ".ztk-tmp-";
  for (int i = 0; i < 6; ++i) name += kTempLetters[pick(engine)];
  return name;
}

// The temporary file beside the target. It is removed again unless it has
// been renamed over the target, so a failure anywhere leaves no debris.
class TempFile {
 public:
  TempFile(const std::string& folder, const std::string& name, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = folder + "/" + newTempName();
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) fail("cannot create a temporary file for", folder + "/" + name, errno);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }

  int fd() const { return fd_; }
  // Closes the file; false (errno set) when its bytes may not all be there.
  bool close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }
  bool renameTo(const std::string& target) {
    renamed_ = ::rename(path_.c_str(), target.c_str()) == 0;
    return renamed_;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool renamed_ = false;
};

void syncFolder(const std::string& folder) {
  // The rename has happened by now, so the new file is in place whatever
  // this reports; some file systems cannot sync a folder at all.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The system reads a path only up to its first NUL: a name holding one
// would quietly stand for another file, so no operation takes it.
bool unrepresentable(const std::string& path) { return path.find('\0') != std::string::npos; }

}  // namespace

PosixFileSystem::PosixFileSystem(std::function<void()> beforeRename)
    : beforeRename_(std::move(beforeRename)) {}

bool PosixFileSystem::fileExists(const std::string& path) {
  if (unrepresentable(path)) return false;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixFileSystem::folderExists(const std::string& path) {
  if (unrepresentable(path)) return false;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PosixFileSystem::createFolder(const std::string& path) {
  return !unrepresentable(path) && ::mkdir(path.c_str(), 0755) == 0;
}

void PosixFileSystem::writeFile(const std::string& path, std::string_view bytes) {
  if (unrepresentable(path)) fail("cannot write", path, EINVAL);
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) fail("cannot write", path, EISDIR);
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);

  // A replaced file keeps its permissions; a new one gets the usual ones,
  // narrowed by the umask.
  mode_t mode = 0644;
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing) mode = old.st_mode & 07777;

  TempFile temp(folder, name, mode);
  if (replacing && ::fchmod(temp.fd(), mode) != 0) fail("cannot set the permissions of", path, errno);
  if (!writeAll(temp.fd(), bytes)) fail("cannot write", path, errno);
  if (::fsync(temp.fd()) != 0) fail("cannot flush", path, errno);
  if (!temp.close()) fail("cannot write", path, errno);
  if (beforeRename_) beforeRename_();
  // rename refuses to put a file where a folder stands, so no check first.
  if (!temp.renameTo(path)) fail("cannot replace", path, errno);
  syncFolder(folder);
}

bool PosixFileSystem::deleteFile(const std::string& path) {
  // unlink never removes a folder.
  return !unrepresentable(path) && ::unlink(path.c_str()) == 0;
}

std::optional<std::string> PosixFileSystem::readFile(const std::string& path) {
  if (unrepresentable(path)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ::close(fd);
      if (got < 0) return std::nullopt;
      return bytes;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace ztk
