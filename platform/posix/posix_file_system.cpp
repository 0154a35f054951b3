#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/posix/temp_files.h"
#include "platform/posix/unique_fd.h"
#include "platform/text.h"

namespace ztk {

using posix::UniqueFd;

namespace {

std::string errnoText(int error) {
  return std::generic_category().message(error);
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

void syncFolder(int folder) {
  // The rename has happened by now, so the new file is in place whatever
  // this reports; some file systems cannot sync a folder at all.
  const UniqueFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}


bool isBelowOrAt(std::string_view path, std::string_view folder) {
  return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

// Where an operation lands: an open folder and a name in it. Below the save
// folder (`strict`) the folder was reached without links, and nothing acts
// through a link at the name either: a link there is no save file.
struct PosixFileSystem::Place {
  UniqueFd folder;
  std::string name;
  // The path ended in '/', so only a folder can stand there.
  bool folderOnly = false;
  bool strict = false;
  int error = 0;

  int statFlags() const { return strict ? AT_SYMLINK_NOFOLLOW : 0; }
  // lstat or stat of the name, as `strict` says; false with errno set.
  bool stat(struct stat& info) const {
    return ::fstatat(folder.get(), name.c_str(), &info, statFlags()) == 0;
  }
};

PosixFileSystem::PosixFileSystem(PosixFileSystemOptions options) : options_(std::move(options)) {}

PosixFileSystem::Place PosixFileSystem::locate(const std::string& path) const {
  Place place;
  // The system reads a path only up to its first NUL: a name holding one
  // would quietly stand for another file, so no operation takes it.
  if (path.find('\0') != std::string::npos) {
    place.error = EINVAL;
    return place;
  }
  std::string_view trimmed = path;
  while (trimmed.size() > 1 && trimmed.ends_with('/')) {
    trimmed.remove_suffix(1);
    place.folderOnly = true;
  }
  std::string_view parent = ".";
  place.name = trimmed;
  if (const std::size_t slash = trimmed.rfind('/'); slash != std::string_view::npos) {
    parent = slash == 0 ? "/" : trimmed.substr(0, slash);
    place.name = trimmed.substr(slash + 1);
  }

  if (!saveFolder_.empty() && isBelowOrAt(parent, saveFolder_)) {
    place.strict = true;
    if (place.name == "..") {
      place.error = EXDEV;
      return place;
    }
    // Links may lead to the save folder itself; from there on none counts.
    const UniqueFd root(::open(saveFolder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (root) {
      const std::string_view below = parent.substr(saveFolder_.size());
      place.folder = posix::openFolderBeneath(root.get(), below, options_.resolver);
    }
  } else {
    place.folder = UniqueFd(::open(std::string(parent).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
  if (!place.folder) place.error = errno;
  return place;
}

std::string PosixFileSystem::shownName(const std::string& path) const {
  if (!saveFolder_.empty() && path.size() > saveFolder_.size() + 1 && isBelowOrAt(path, saveFolder_)) {
    return quotedForLog(std::string_view(path).substr(saveFolder_.size() + 1));
  }
  return quotedForLog(path);
}

void PosixFileSystem::failSave(const std::string& path, int error) const {
  const std::string line = "cannot save " + shownName(path) + ": " + errnoText(error);
  if (options_.report) options_.report(line);
  throw FileError(line);
}

bool PosixFileSystem::fileExists(const std::string& path) {
  const Place place = locate(path);
  struct stat info {};
  return place.folder && !place.folderOnly && place.stat(info) && S_ISREG(info.st_mode);
}

bool PosixFileSystem::folderExists(const std::string& path) {
  const Place place = locate(path);
  struct stat info {};
  return place.folder && place.stat(info) && S_ISDIR(info.st_mode);
}

bool PosixFileSystem::createFolder(const std::string& path) {
  // mkdirat never follows a link that stands at the name.
  const Place place = locate(path);
  return place.folder && ::mkdirat(place.folder.get(), place.name.c_str(), 0755) == 0;
}

void PosixFileSystem::writeFile(const std::string& path, std::string_view bytes) {
  const Place place = locate(path);
  if (!place.folder) failSave(path, place.error);
  if (place.folderOnly || place.name.empty() || place.name == "." || place.name == "..") {
    failSave(path, EISDIR);
  }
  // The next start would sweep such a file away as debris of ours.
  if (place.strict && isTempName(place.name)) failSave(path, EINVAL);

  // A replaced file keeps its permissions; a new one gets the usual ones,
  // narrowed by the umask.
  mode_t mode = 0644;
  bool replacing = false;
  struct stat old {};
  if (place.stat(old)) {
    if (S_ISLNK(old.st_mode)) failSave(path, ELOOP);
    // rename would refuse too, but only once the new bytes were written.
    if (S_ISDIR(old.st_mode)) failSave(path, EISDIR);
    replacing = S_ISREG(old.st_mode);
    if (replacing) mode = old.st_mode & 07777;
  }

  posix::TempFile temp(place.folder.get(), mode);
  if (!temp.ok()) failSave(path, errno);
  if (replacing && ::fchmod(temp.fd(), mode) != 0) failSave(path, errno);
  if (!writeAll(temp.fd(), bytes)) failSave(path, errno);
  if (::fsync(temp.fd()) != 0) failSave(path, errno);
  if (options_.beforeRename) options_.beforeRename();
  // The file stays open, and locked, until it has its name: a sweep by a
  // second copy of the game starting now leaves it alone. Once fsync has
  // succeeded, closing it can lose nothing.
  if (!temp.renameTo(place.name)) failSave(path, errno);
  syncFolder(place.folder.get());
}

bool PosixFileSystem::deleteFile(const std::string& path) {
  const Place place = locate(path);
  int error = place.error;
  if (place.folder) {
    struct stat info {};
    if (place.folderOnly) {
      error = EISDIR;
    } else if (place.strict && place.stat(info) && S_ISLNK(info.st_mode)) {
      error = ELOOP;
    } else if (::unlinkat(place.folder.get(), place.name.c_str(), 0) == 0) {
      return true;  // unlinkat without AT_REMOVEDIR never removes a folder
    } else {
      error = errno;
    }
  }
  // A deletion that finds nothing leaves what the movie asked for; any
  // other failure is worth a line.
  if (error != ENOENT && options_.report) {
    options_.report("cannot delete " + shownName(path) + ": " + errnoText(error));
  }
  return false;
}

std::optional<std::string> PosixFileSystem::readFile(const std::string& path) {
  const Place place = locate(path);
  if (!place.folder || place.folderOnly) return std::nullopt;
  // O_NONBLOCK: a pipe planted under the name must not hang the game.
  const UniqueFd fd(::openat(place.folder.get(), place.name.c_str(),
                             O_RDONLY | O_NONBLOCK | O_CLOEXEC | (place.strict ? O_NOFOLLOW : 0)));
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

void PosixFileSystem::openSaveFolder(const std::string& folder) {
  saveFolder_ = folder;
  while (saveFolder_.size() > 1 && saveFolder_.ends_with('/')) saveFolder_.pop_back();
  const UniqueFd root(::open(saveFolder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (root) posix::sweepTempFiles(root.get());
}

}  // namespace ztk
