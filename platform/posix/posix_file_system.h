// The file system of the Linux desktop: plain POSIX calls on absolute paths.
// Implements every operation of the port; files are replaced atomically.
#pragma once

#include <functional>

#include "platform/file_system.h"

namespace ztk {

class PosixFileSystem : public FileSystem {
 public:
  // `beforeRename` runs after a new file's bytes are on disk and before they
  // replace the old file; tests throw from it to see the old file survive.
  explicit PosixFileSystem(std::function<void()> beforeRename = {});

  // UTF-8: the locale's character set on every Linux system we run on.
  AnsiEncoding ansiEncoding() const override { return AnsiEncoding::Utf8; }

  bool fileExists(const std::string& path) override;
  bool folderExists(const std::string& path) override;
  bool createFolder(const std::string& path) override;
  void writeFile(const std::string& path, std::string_view bytes) override;
  bool deleteFile(const std::string& path) override;
  std::optional<std::string> readFile(const std::string& path) override;

 private:
  std::function<void()> beforeRename_;
};

}  // namespace ztk
