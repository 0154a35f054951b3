// The temporary file a replacement writes before renaming it over its
// target, and the sweep for those that an interrupted run left behind.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/posix/unique_fd.h"
#include "platform/temp_names.h"

namespace ztk::posix {

// A new temporary file in a folder. It holds an exclusive lock from its
// creation until it is closed, which tells the sweep of a second copy of
// the game that it is still being written. It is removed again unless it
// has been renamed over its target.
class TempFile {
 public:
  // `folder` must stay open while this lives. Fails with errno set; see ok().
  TempFile(int folder, mode_t mode);
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  bool ok() const { return static_cast<bool>(fd_); }
  int fd() const { return fd_.get(); }
  // False with errno set when the rename failed.
  bool renameTo(const std::string& target);

 private:
  int folder_;
  std::string name_;
  UniqueFd fd_;
  bool renamed_ = false;
};

// Removes our temporary files from `folder` and the folders below it. Links
// are never followed, and anything that is not a plain file, or is locked by
// a writer still running, stays.
void sweepTempFiles(int folder);

}  // namespace ztk::posix
