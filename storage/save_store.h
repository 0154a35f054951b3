// The save-file store: the movie's text files below the save folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace ztk {

class SaveStore {
 public:
  // `saveFolder` is absolute and ends in '/'; an empty folder means the shell
  // could not name one, and then every write is refused. The file system
  // learns the folder here, once the shell has created it at start.
  SaveStore(FileSystem& files, std::string saveFolder);

  const std::string& saveFolder() const { return saveFolder_; }

  // The absolute path of a name relative to the save folder ('/' and '\' both
  // separate levels); nullopt when the name would leave the save folder.
  std::optional<std::string> pathFor(std::string_view name) const;

  // Stores `text` under `name`: lines split at CR LF, CR or LF, each written
  // with CR LF in the ANSI code page. Creates one missing folder level.
  // Throws FileError when the file cannot be written or the name is refused.
  void writeSaveFile(std::string_view name, std::u16string_view text);
  // Never reports a failure.
  void deleteSaveFile(std::string_view name);
  // Writes `defaultText` as one line when no file exists under `name`.
  void ensureSaveFile(std::string_view name, std::u16string_view defaultText);
  // The file's lines, each followed by CR LF; the encoding is chosen by its
  // byte-order mark, the ANSI code page without one. Throws FileError when
  // the file cannot be read.
  std::u16string readSaveFile(std::string_view name);

 private:
  // pathFor, or FileError when the name is refused.
  std::string requirePath(std::string_view name) const;

  FileSystem& files_;
  std::string saveFolder_;
};

}  // namespace ztk
