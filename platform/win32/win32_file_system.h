// The file system of the Windows program: the wide-character Win32 calls on
// absolute paths, converted from the shell's '/' and UTF-8.
// Implements every operation of the port; files are replaced atomically.
// Below the save folder no level may be a reparse point (a symbolic link or
// a junction), and each failed save or deletion is reported in one line.
// Not done: names Windows treats specially (devices such as "CON", streams
// after ':', trailing dots and spaces) are passed on as they are.
#pragma once

#include <functional>
#include <string>

#include "platform/file_system.h"

namespace ztk {

struct Win32FileSystemOptions {
  // Receives one line for each save or deletion that failed, with the name
  // and the system's reason.
  std::function<void(const std::string& line)> report;
};

class Win32FileSystem : public FileSystem {
 public:
  explicit Win32FileSystem(Win32FileSystemOptions options = {});

  // Windows 10 and later can make UTF-8 the ANSI code page; every other
  // Western system uses Windows-1252.
  AnsiEncoding ansiEncoding() const override;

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
  [[noreturn]] void failSave(const std::string& path, unsigned long error) const;

  Win32FileSystemOptions options_;
  // Without a trailing '/'; empty until the shell names it.
  std::string saveFolder_;
};

}  // namespace ztk
