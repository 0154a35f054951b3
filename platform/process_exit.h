// Ending the process from anywhere in the shell.
#pragma once

namespace ztk {

// Thrown by Desktop::exitProcess and caught only by the process entry and the
// backends' outermost frames. It deliberately does not derive from
// std::exception, so that the shell's error guards, which drop every
// std::exception, let it pass: an exit is not an error.
struct ProcessExit {
  int code = 0;
};

}  // namespace ztk
