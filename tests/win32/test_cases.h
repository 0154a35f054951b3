// The little harness the Windows tests under Wine share, GoogleTest not
// being built for MinGW here: named cases that count failed checks, each
// printed, and an exit status that is the number of failed cases.
#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace wintest {

struct Case {
  const char* name;
  std::function<void()> run;
};

inline int failedChecks = 0;

inline void check(bool ok, const std::string& what) {
  if (ok) return;
  ++failedChecks;
  std::printf("  failed: %s\n", what.c_str());
}

inline int runCases(const char* suite, const std::vector<Case>& cases) {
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
  std::printf("%s: %d of %zu cases failed\n", suite, failedCases, cases.size());
  std::fflush(stdout);
  return failedCases;
}

}  // namespace wintest
