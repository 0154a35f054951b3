// Reaching a folder below another without passing through a symbolic link:
// the kernel's openat2 where it has it, otherwise a walk one level at a time.
#pragma once

#include <string_view>

#include "platform/posix/unique_fd.h"

namespace ztk::posix {

enum class Resolver {
  // openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS; a kernel older than
  // 5.6, or a sandbox that filters the call, gets the walk instead.
  Kernel,
  // openat with O_NOFOLLOW on every level.
  Walk,
};

// Opens the folder `relative` below the folder `base` as an O_PATH
// descriptor; an empty `relative` opens `base` again. Empty and "." levels
// are skipped. On failure the descriptor is empty and errno says why: ELOOP
// when a level is a symbolic link, EXDEV for "..", and whatever the system
// says for a missing level or one that is not a folder.
UniqueFd openFolderBeneath(int base, std::string_view relative, Resolver resolver);

}  // namespace ztk::posix
