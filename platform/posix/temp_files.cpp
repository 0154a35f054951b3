#include "platform/posix/temp_files.h"

#include <fcntl.h>

#include <cerrno>
#include <random>

namespace ztk::posix {

namespace {

constexpr std::string_view kTempLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTempSuffixLength = 6;

std::string newTempName() {
  // Only uniqueness matters, and O_EXCL guards it: two copies of the game
  // drawing the same name just draw again.
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kTempLetters.size() - 1);
  std::string name(kTempPrefix);
  for (std::size_t i = 0; i < kTempSuffixLength; ++i) name += kTempLetters[pick(engine)];
  return name;
}

}  // namespace

TempFile::TempFile(int folder, mode_t mode) : folder_(folder) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name_ = newTempName();
    fd_ = UniqueFd(::openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd_ || errno != EEXIST) return;
  }
}

TempFile::~TempFile() {
  if (fd_ && !renamed_) ::unlinkat(folder_, name_.c_str(), 0);
}

bool TempFile::renameTo(const std::string& target) {
  renamed_ = ::renameat(folder_, name_.c_str(), folder_, target.c_str()) == 0;
  return renamed_;
}

}  // namespace ztk::posix
