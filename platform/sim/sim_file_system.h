// The simulated desktop's file system: in memory, Windows-like paths
// ("C:/Users/player"), names compared without regard to ASCII letter case,
// '/' and '\' both separating levels. Writes, deletions and folder creations
// go to the transcript; reads and the setup helpers print nothing. A path
// that is not writable (setWritable) refuses changes, as a read-only folder
// does.
// Does not implement: drives other than C:, links, attributes and times, and
// limits on the length of a path or the size of a file.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/sim/transcript.h"

namespace ztk::sim {

class SimFileSystem : public FileSystem {
 public:
  // Starts with the drive "C:" and nothing on it.
  explicit SimFileSystem(Transcript& transcript);

  AnsiEncoding ansiEncoding() const override { return AnsiEncoding::Windows1252; }

  bool fileExists(const std::string& path) override;
  bool folderExists(const std::string& path) override;
  bool createFolder(const std::string& path) override;
  void writeFile(const std::string& path, std::string_view bytes) override;
  bool deleteFile(const std::string& path) override;
  std::optional<std::string> readFile(const std::string& path) override;
  // The simulated disk has no links, and a write here cannot stop half-way,
  // so there is nothing to keep out and nothing left to clear away.
  void openSaveFolder(const std::string&) override {}

  // Setup for scenarios and tests. Both create the folders on the way and
  // throw std::invalid_argument for a path that cannot hold them.
  void addFile(const std::string& path, std::string bytes);
  void addFolder(const std::string& path);
  // A file's bytes; nullopt when no file stands there.
  std::optional<std::string> fileBytes(const std::string& path) const;
  // A path that is not writable cannot be created, written or deleted, and
  // neither can anything directly inside it.
  void setWritable(const std::string& path, bool writable);

 private:
  // A path taken apart: `shown` is its normalised spelling for the
  // transcript, `key` the case-folded form that names the entry.
  struct Parsed {
    std::string shown;
    std::string key;
    std::string parentKey;
    std::vector<std::string> ancestorKeys;  // the drive first, the parent last
    bool valid = false;       // absolute, and every name part allowed
    bool isRoot = false;      // the drive itself
    bool endsInSeparator = false;
  };
  struct Entry {
    bool folder = false;
    std::string bytes;
  };

  static Parsed parse(const std::string& path);
  bool isFolderKey(const std::string& key) const;
  const Entry* entryAt(const Parsed& parsed) const;
  bool mayChange(const Parsed& parsed) const;
  void report(const std::string& what, const Parsed& parsed, bool ok, const std::string& extra = {});
  void addFolders(const Parsed& parsed, const std::string& path);

  Transcript& transcript_;
  std::map<std::string, Entry> entries_;
  std::set<std::string> readOnly_;
};

}  // namespace ztk::sim
