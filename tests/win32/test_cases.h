// The little harness of the Windows tests run under Wine, where GoogleTest
// is not built: named cases, each printing the checks it failed.
#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace ztk::wintest {

inline int failedChecks = 0;

inline void check(bool ok, const std::string& what) {
  if (ok) return;
  ++failedChecks;
  std::printf("  failed: %s\n", what.c_str());
}

struct Case {
  const char* name;
  std::function<void()> run;
};

// The exit status: the number of failed cases.
inline int runCases(const std::vector<Case>& cases) {
  int failedCases = 0;
  for (const Case& c : cases) {
    const int before = failedChecks;
    try {
      c.run();
    } catch (const std::exception& error) {
      check(false, std::string("unexpected exception: ") + error.what());
    }
    if (failedChecks != before) {
      ++failedCases;
      std::printf("FAILED %s\n", c.name);
    }
  }
  std::printf("%d of %zu cases failed\n", failedCases, cases.size());
  std::fflush(stdout);
  return failedCases;
}

}  // namespace ztk::wintest
