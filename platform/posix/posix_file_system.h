// The file system of the Linux desktop: POSIX calls on absolute paths.
// Implements every operation of the port; files are replaced atomically.
// Below the save folder every level is opened without following links, and
// each failed save or deletion is reported in one line.
#pragma once

#include <functional>
#include <string>

#include "platform/file_system.h"
#include "platform/posix/beneath.h"

namespace ztk {

struct PosixFileSystemOptions {
  // Receives one line for each save or deletion that failed, with the name
  // and the system's reason.
  std::function<void(const std::string& line)> report;
  // Runs after a new file's bytes are on disk and before they replace the
  // old file; tests throw from it to see the old file survive.
  std::function<void()> beforeRename;
  posix::Resolver resolver = posix::Resolver::Kernel;
};

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(PosixFileSystemOptions options = {});

  // UTF-8: the locale's character set on every Linux system we run on.
  AnsiEncoding ansiEncoding() const override { return AnsiEncoding::Utf8; }

  bool fileExists(const std::string& path) override;
  bool folderExists(const std::string& path) override;
  bool createFolder(const std::string& path) override;
  void writeFile(const std::string& path, std::string_view bytes) override;
  bool deleteFile(const std::string& path) override;
  std::optional<std::string> readFile(const std::string& path) override;
  void openSaveFolder(const std::string& folder) override;

 private:
  struct Place;
  Place locate(const std::string& path) const;
  // The path as a report names it: relative to the save folder when below it.
  std::string shownName(const std::string& path) const;
  [[noreturn]] void failSave(const std::string& path, int error) const;

  PosixFileSystemOptions options_;
  // Without a trailing '/'; empty until the shell names it.
  std::string saveFolder_;
};

}  // namespace ztk
