// Median and 90th percentile of a set of durations, and the CPU time a call
// cost the host and its processes, printed as one JSON object per
// measurement so that bench/desktop/run can read it.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ztk::bench {

// User and system time of a process and all its descendants, in
// microseconds (clock ticks, so measure a few hundred milliseconds at once).
// A call's wall time on a machine doing other work swings by a fifth from
// run to run; the CPU time it costs moves far less.
inline double treeCpuMicroseconds(long pid = static_cast<long>(getpid())) {
  double total = 0;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  if (auto close = text.rfind(')'); close != std::string::npos) {
    // After the name come the state (field 3) up to cmajflt (field 13), then
    // utime and stime.
    std::istringstream fields(text.substr(close + 2));
    std::string skipped;
    for (int field = 3; field <= 13; ++field) fields >> skipped;
    double user = 0, system = 0;
    if (fields >> user >> system) total += (user + system) * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // Any thread may have started a child (WebKit starts its processes from
  // more than one).
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream children(task.path() / "children");
    for (long child; children >> child;) total += treeCpuMicroseconds(child);
  }
  return total;
}

inline void printStats(const char* host, const char* what, std::vector<double> microseconds,
                       double cpuMicrosecondsPerCall) {
  if (microseconds.empty()) {
    std::printf("{\"host\":\"%s\",\"what\":\"%s\",\"n\":0}\n", host, what);
    return;
  }
  std::sort(microseconds.begin(), microseconds.end());
  auto at = [&](double q) { return microseconds[static_cast<std::size_t>(q * (microseconds.size() - 1))]; };
  std::printf(
      "{\"host\":\"%s\",\"what\":\"%s\",\"n\":%zu,\"median_us\":%.1f,\"p90_us\":%.1f,\"cpu_us\":%.1f}\n",
      host, what, microseconds.size(), at(0.5), at(0.9), cpuMicrosecondsPerCall);
  std::fflush(stdout);
}

}  // namespace ztk::bench
