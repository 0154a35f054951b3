// Whether a Flash player new enough for the game is installed.
#pragma once

#include <cstdint>

#include "platform/runtime_registry.h"

namespace ztk {

// The registered player's file version packed as
// (((major * 256 + minor) * 256 + build) * 256 + release) modulo 2^32;
// 0 when it cannot be found.
std::uint32_t FlashVersionQuery(RuntimeRegistry& registry);

// True when a player can be created and its major version is 10 or later.
bool FlashRuntimeCheck(RuntimeRegistry& registry);

}  // namespace ztk
