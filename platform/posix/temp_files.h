// The temporary file a replacement writes before renaming it over its
// target.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/posix/unique_fd.h"

namespace ztk::posix {

// Ours are this prefix and six letters or digits. Short, so that a target
// of any length the file system takes can be replaced (the target's own name
// with something added would pass NAME_MAX).
inline constexpr std::string_view kTempPrefix = ".ztk-tmp-";

// A new temporary file in a folder. It is removed again unless it has been
// renamed over its target, so a failure anywhere leaves no debris.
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

}  // namespace ztk::posix
