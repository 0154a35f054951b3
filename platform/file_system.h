// File-system port: what the shell needs of the disk. Paths use '/' and are
// absolute; a backend maps them to its own form.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ztk {

// A file operation the system refused or that failed half-way.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The system's ANSI code page, in which save files are written.
enum class AnsiEncoding { Windows1252, Utf8 };

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual AnsiEncoding ansiEncoding() const = 0;

  // True for a file; false for a folder or nothing.
  virtual bool fileExists(const std::string& path) = 0;
  virtual bool folderExists(const std::string& path) = 0;
  // Creates exactly one folder level; false when it could not be created.
  virtual bool createFolder(const std::string& path) = 0;
  // Replaces the whole file: either the new bytes are all there, or the old
  // file is left as it was and FileError is thrown.
  virtual void writeFile(const std::string& path, std::string_view bytes) = 0;
  // False when nothing was deleted (missing file, refused deletion).
  virtual bool deleteFile(const std::string& path) = 0;
  // The file's bytes; nullopt when it is missing or cannot be read.
  virtual std::optional<std::string> readFile(const std::string& path) = 0;

  // Names the save folder (absolute, ending in '/') at start. From then on
  // nothing below it is reached through a symbolic link or the like, and
  // whatever unfinished replacements an interrupted run left in it is cleared
  // away. The folder itself may lie behind links, and need not exist yet.
  virtual void openSaveFolder(const std::string& folder) = 0;
};

}  // namespace ztk
