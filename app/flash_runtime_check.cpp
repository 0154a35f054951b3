#include "app/flash_runtime_check.h"

namespace ztk {

namespace {
// The registry value is read into a buffer of this size; a longer path does
// not fit and leaves the version unknown.
constexpr std::size_t kServerPathBuffer = 260;
constexpr std::uint32_t kMinimumMajor = 10;
}  // namespace

std::uint32_t FlashVersionQuery(RuntimeRegistry& registry) {
  const std::optional<std::string> path = registry.flashServerPath(kServerPathBuffer);
  if (!path) return 0;
  const std::optional<FileVersion> version = registry.fileVersion(*path);
  if (!version) return 0;
  std::uint32_t packed = 0;  // unsigned arithmetic wraps modulo 2^32
  for (std::uint16_t part : *version) packed = packed * 256u + part;
  return packed;
}

bool FlashRuntimeCheck(RuntimeRegistry& registry) {
  if (!registry.createFlashInstance()) return false;
  return (FlashVersionQuery(registry) >> 24) >= kMinimumMajor;
}

}  // namespace ztk
