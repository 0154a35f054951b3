// Median and 90th percentile of a set of durations, printed as one JSON
// object per measurement so that bench/desktop/run can read it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ztk::bench {

inline void printStats(const char* host, const char* what, std::vector<double> microseconds) {
  if (microseconds.empty()) {
    std::printf("{\"host\":\"%s\",\"what\":\"%s\",\"n\":0}\n", host, what);
    return;
  }
  std::sort(microseconds.begin(), microseconds.end());
  auto at = [&](double q) { return microseconds[static_cast<std::size_t>(q * (microseconds.size() - 1))]; };
  std::printf("{\"host\":\"%s\",\"what\":\"%s\",\"n\":%zu,\"median_us\":%.1f,\"p90_us\":%.1f}\n", host,
              what, microseconds.size(), at(0.5), at(0.9));
  std::fflush(stdout);
}

}  // namespace ztk::bench
