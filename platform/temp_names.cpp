/*
 * Makes and recognises temporary-file names: kTempPrefix followed by six characters drawn from the
 * 62 ASCII letters and digits.
 */
#include "platform/temp_names.h"

#include <random>

namespace ztk {

namespace {
constexpr std::string_view kTempLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTempSuffixLength = 6;
}  // namespace

bool isTempName(std::string_view name) {
  // The exact length check rejects a longer name that only starts with the prefix.
  if (!name.starts_with(kTempPrefix) || name.size() != kTempPrefix.size() + kTempSuffixLength) return false;
  name.remove_prefix(kTempPrefix.size());
  return name.find_first_not_of(kTempLetters) == std::string_view::npos;
}

std::string newTempName() {
  // One engine, seeded once from random_device, serves every call.
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kTempLetters.size() - 1);
  std::string name(kTempPrefix);
  for (std::size_t i = 0; i < kTempSuffixLength; ++i) name += kTempLetters[pick(engine)];
  return name;
}

}  // namespace ztk
